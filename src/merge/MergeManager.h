#pragma once
// The merge table: builds its balls from the saved layout, turns the pointer into picking, dragging and
// releasing, finds free slots and makes new balls. One per play scene.
//
// The layout (positionsData) is the table's one record of what lies where: every ball writes its moves,
// merges and death into it through this manager, and it is saved after each of them (and when the manager is
// disabled), so a ball that was paid for or merged survives a killed app.
#include "save/Position_Struct.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class ParticleSystem;
class PlayArea;
class SceneObject;
}  // namespace engine
class BallData_Asset;
class GameSetting;
class Mergeable;
class SlotInfo;

class MergeManager : public engine::Component {
  ENGINE_COMPONENT(MergeManager)
 public:
  // Where the tutorial's single ball of the first level is sent.
  static constexpr glm::vec3 kTutorialDropPoint{0.0f, 1.73f, -1.082f};

  BallData_Asset* ballData = nullptr;
  Position_Struct positionsData;                 // the layout; the scene gives the initial one
  std::vector<engine::Ref<SlotInfo>> positions;  // the slots, in slot-index order
  engine::Ref<engine::Camera> cam;               // obtained when the table is built
  engine::Ref<Mergeable> SelectedObject;         // the ball being held
  // The balls by the slot they were made in (an entry stays when its ball moves or merges).
  std::vector<engine::Ref<Mergeable>> BallList;
  GameSetting* gameSetting = nullptr;
  std::uint32_t layerMask = engine::Layers::kEverything;      // what the pick ray tests
  std::uint32_t GrabLayerMask = engine::Layers::kEverything;  // the drag surface
  int ballLayer = 0;                                           // the layer the table balls are put on
  std::vector<engine::Ref<engine::ParticleSystem>> MergeParticles;  // shared by all table balls
  engine::RaycastHit hit;
  bool AllowGetMouseDown = false;
  // The play field's pointer receiver; its press and release reach GetMouseButtonDown_ / GetMouseButtonUp_.
  engine::Ref<engine::PlayArea> playArea;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void CreateMergeTableBalls();
  void CreateTutorial1Ball();
  // A new ball of `level` resting in slot `index` (whose object is positions__); null when no model exists.
  engine::SceneObject* CreateBall(int level, engine::SceneObject* positions__, int index);

  void GetMouseButtonDown_();
  void GetMouseButtonUp_();
  void GetMouseBUtton();  // drag step, every frame while allowed

  // Lowest free slot index, or -1 when every slot holds a ball (hidden, sent-off balls hold theirs).
  int IsSlotAvailable() const;
  // A new level-1 ball in free slot `index`; false (nothing made) for -1, a bad or taken slot, or no model.
  bool BuyNewBalls(int index);

  // Every ball on the table, in slot order: what the drop sends to the tower.
  std::vector<Mergeable*> TableBalls() const;

  // Layout writes from the balls; an index outside the layout is logged and skipped.
  void SetLayoutEntry(int index, int level);
  void SaveLayout();
  int HighestLevel() const;

 private:
  SlotInfo* Slot(int index) const;
  Mergeable* MakeBallInSlot(int level, int index);
  void FitLayout();

  bool built_ = false;  // the layout was loaded (or the tutorial ball made): only then is it saved
  engine::Ref<engine::PlayArea> subscribedArea_;
};
