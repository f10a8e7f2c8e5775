#pragma once
// A sphere around `center` (object space). The object's largest scale axis scales the radius.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  glm::vec3 Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape Shape() const override;

 protected:
  void FitToMesh(const MeshPtr& mesh) override;

 private:
  glm::vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace engine
