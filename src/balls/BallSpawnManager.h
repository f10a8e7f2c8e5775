#pragma once
// Turns merge-table balls into falling balls, keeps the list of falling balls alive in the level and reports
// the loss when the last one dies. It also watches the direction trigger on the balls' way down: each ball
// passing it is moved close to x = 0 and switched to its falling form (vertical motion only).
//
// Beyond the list's own rule, a drop that makes no ball within kEmptyDropSeconds of the start of play ends the
// level as lost, so a player with nothing to drop is never left waiting.
#include "balls/BallFormulas.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class SceneObject;
}
class BallController;
class GenericTriggerEnter;
class Mergeable;

class BallSpawnManager : public engine::Component, public BallValueFormulas {
  ENGINE_COMPONENT(BallSpawnManager)
 public:
  static constexpr float Speed = 0.15f;  // seconds a table ball glides to its drop point
  static constexpr float kLoseDelay = 0.75f;
  static constexpr float kEmptyDropSeconds = 1.0f;
  static constexpr float kCentreHalfWidth = 0.04f;
  static constexpr float kCentreMin = -0.04f, kCentreMax = 0.05f;
  static inline const char* kMarkedName = "BA";

  engine::Ref<BallController> BallTemplate;
  std::vector<engine::Ref<engine::SceneObject>> balls;  // alive, in order of creation
  engine::Ref<GenericTriggerEnter> BallDirectionCollider;
  // Sends a merge-table ball to the tower: it glides to `target` in `seconds`, then asks for its falling
  // ball (CreateBallEvent). The table stands above the balls, so the scene hands this in.
  std::function<void(Mergeable* ball, glm::vec3 target, float seconds)> sendTableBall;

  void SpawnBalls(Mergeable* obj, glm::vec3 pos_);

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

  bool IsTutorialLevel() const { return tutorial1Level; }

 private:
  void CreateBall(glm::vec3 pos, int l);
  void BallDeath(engine::SceneObject* obj);
  void Tutorial1Level();
  void TriggerEnter(engine::SceneObject* other);
  void GameStarted();
  engine::Routine EmptyDropWatch();

  bool tutorial1Level = false;
  int ballsMade_ = 0;
  engine::RoutineHandle emptyDropWatch_;
  engine::Ref<GenericTriggerEnter> subscribedTrigger_;
};
