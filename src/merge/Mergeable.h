#pragma once
// One merge-table ball: its level and slot, the merge with an equal ball, the return after a release and the
// send-off to the tower. The ball writes its moves, merges and death into the table's one layout through its
// manager (never into a copy of it).
//
// Life of a ball, one state at a time (the tag follows the state):
//   Resting   "Pick"  in its slot; absorbs an equal released ball that touches it
//   Held      "Un"    under the finger
//   Returning "Pick"  released: gliding back to where it was made; a free slot or an equal resting ball takes it
//   SentOff   "Un"    gliding to the tower, then hidden (its slot and layout entry stay)
//   Dead      "Un"    absorbed; out of play at once, destroyed at the end of the frame
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <vector>

namespace engine {
class AudioSource;
class BoxCollider;
class ParticleSystem;
class PhysicsBody;
class SceneObject;
}  // namespace engine
class BallData_Asset;
class GameSetting;
class MergeManager;
class SlotInfo;
struct Position_Struct;

class Mergeable : public engine::Component {
  ENGINE_COMPONENT(Mergeable)
 public:
  enum class BallState { Resting, Held, Returning, SentOff, Dead };
  static constexpr float kReturnSeconds = 0.5f;

  int Index = 0;                            // the slot the ball belongs to
  engine::Ref<MergeManager> mergeManager;   // owner of the shared layout
  BallData_Asset* ballData = nullptr;
  glm::vec3 originalPosition{0};            // where a release without a target sends the ball (its creation spot)
  int Level = 1;
  engine::Ref<SlotInfo> slotInfo;
  engine::Ref<engine::PhysicsBody> rigidbody;
  engine::Ref<engine::BoxCollider> collider;
  engine::Ref<engine::AudioSource> audioSource;
  GameSetting* gameSetting = nullptr;
  std::vector<engine::Ref<engine::ParticleSystem>> MergeParticles;  // the table's shared merge effect
  engine::RoutineHandle BackToOrginalPositionIdleCor;
  engine::RoutineHandle SpawnMyBallCor;

  BallState State() const { return state_; }
  // Held, returning or sent off: such a ball never absorbs another.
  bool picked() const { return state_ != BallState::Resting; }
  // The manager's layout, or null without a manager.
  Position_Struct* position_Struct() const;

  // Sends the ball to the tower: glides obj to pos in `time` seconds, then asks for a falling ball of `level`
  // there and hides obj.
  void SpawnMyBall(engine::SceneObject* obj, glm::vec3 pos, int level, float time);
  // Release without a target: back to originalPosition in 0.5 s, then Idle. Where another ball lies at that
  // spot now, the ball glides straight to its own slot instead.
  void BackToOrginalPosition();
  // Back to rest: "Pick", no tween on the ball.
  void Idle();
  // Absorbed: the layout entry empties, the slot frees, the ball leaves play now and is destroyed.
  void MakeMeDead();
  void EnableDisableMergeParticle(bool value);
  // Turns the ball into a free solid body under gravity (for the scene; the game does not call it).
  void MakeMeFall();
  // Picked up: held, tagged "Un".
  void MePicked();
  void SetOriginalPosition(glm::vec3 pos) { originalPosition = pos; }
  // Slot capture: the ball leaves its slot for `slot`, comes to rest and snaps onto it.
  void MoveToSlot(SlotInfo& slot);

  void OnTriggerStay(engine::Collider& other) override;
  void OnDisable() override;

 private:
  void SetState(BallState state);
  void MergeIt();
  void WriteLayout(int index, int level);
  void SnapTo(engine::SceneObject& slot);
  // The slot whose origin lies at `position`, or null.
  SlotInfo* SlotAt(glm::vec3 position) const;
  // No other ball lies in `slot`.
  bool FreeFor(const SlotInfo& slot) const;
  // Where a release without a target sends the ball (see BackToOrginalPosition).
  glm::vec3 ReturnTarget() const;
  void GlideTo(glm::vec3 target);
  engine::Routine ReturnToRest();
  engine::Routine SendOff(engine::SceneObject* obj, glm::vec3 pos, int level, float time);

  BallState state_ = BallState::Resting;
};
