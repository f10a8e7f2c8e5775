#pragma once
// A ribbon that follows its object: a point is kept whenever the object has moved `minVertexDistance`
// since the last one, and points older than `time` seconds fall off the tail. The ribbon faces the
// camera; width and colour blend from the head (start) to the tail (end), times the material colour.
#include "platform/render/Renderer.h"

#include <vector>

namespace engine {

class TrailRenderer final : public Renderer {
  ENGINE_COMPONENT(TrailRenderer)
 public:
  float time = 5.0f;  // seconds a point lives
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1};
  glm::vec4 endColor{1};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  // Forgets every point (for an object moved far away in one step).
  void Clear() { points_->clear(); }
  int PositionCount() const { return int(points_->size()); }
  glm::vec3 GetPosition(int index) const;

  void OnEnable() override;
  bool NeedsAdvance() const override { return true; }
  void Advance(float dt) override;
  void Submit(FrameBuilder& frame) override;

 protected:
  MaterialPtr MakeDefaultMaterial() const override;

 private:
  struct Point {
    glm::vec3 position;
    double born;  // game time
  };
  double Now() const;

  NotCopied<std::vector<Point>> points_;  // oldest first
};

}  // namespace engine
