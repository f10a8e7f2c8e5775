#pragma once
// The level number on a ball, table and falling forms alike: a flat label kept on the side of the ball that
// faces the camera, sized to the ball's model. It follows the ball's level as the game changes it (a merge,
// a demotion, a level lost through damage) and pops when it changes; a drop also flashes it red, so the
// player sees the ball lose a level even where the level change itself is silent.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Texture.h"

#include <functional>
#include <vector>

namespace engine {
class Camera;
class MeshFilter;
class SpriteRenderer;
}  // namespace engine
class BallController;
class Mergeable;

class BallNumber : public engine::Component {
  ENGINE_COMPONENT(BallNumber)
 public:
  engine::Ref<engine::SpriteRenderer> label;    // on a child of the ball this component is on
  engine::Ref<engine::MeshFilter> model;        // the ball's visible model: gives its size
  std::function<engine::SpritePtr(int)> spriteForLevel;
  float labelShare = 1.0f;  // label width over the model's outer diameter
  int fixedLevel = 0;       // shown when the ball has no level of its own (a showcase ball)

  // The level shown (0 before the first frame).
  int ShownLevel() const { return shown_; }
  // While a panel holds the screen no number is drawn: the dimmed play under it shows no digits through.
  static void HideAll(bool hidden) { hiddenByPanel_ = hidden; }
  static bool AllHidden() { return hiddenByPanel_; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  int CurrentLevel();
  // Centre and outer radius of the model in the world; false without a model.
  bool Extent(glm::vec3& centre, float& radius) const;
  // True when a ball nearer the camera covers the middle of this one: its number would clash with the
  // nearer ball's, so only the nearer one is shown.
  bool Covered(const glm::vec3& camera) const;
  // How far the model reaches from its centre at most (its farthest vertex), in the model's own units.
  float Reach(const engine::MeshFilter& mesh);
  void Place(float pop);

  static inline std::vector<BallNumber*> everyNumber_;
  static inline bool hiddenByPanel_ = false;

  engine::Camera* MainCamera();

  engine::Ref<engine::Camera> camera_;  // looked up once: a lookup makes a list
  engine::Ref<BallController> controller_;
  engine::Ref<Mergeable> mergeable_;
  const void* reachOf_ = nullptr;  // the mesh `reach_` was measured on
  float reach_ = 0.0f;
  int shown_ = 0;
  float popLeft_ = 0.0f;
  bool dropped_ = false;
};
