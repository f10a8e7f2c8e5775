#pragma once
// The merge table's part of the play scene, built in code: two rows of six slots in front of the tower top, each
// with a trigger volume, the drag surface on its own layer, the shared merge effect and the merge table
// itself; and, on an overlay canvas (the tutorial hand is placed in screen pixels), the purchase button, the
// tutorial dialogs and hands. The level-flow scene builds both and hands in its drop button and HUD gold icon.
//
// Sizes: a resting ball's box (half size kBallRadius) lies inside its own slot's volume only, and resting
// neighbours' boxes keep kSlotSpacing - 2 * kBallRadius apart.
#include "platform/core/MathUtil.h"

#include <vector>

namespace engine {
class Canvas;
class ParticleSystem;
class PlayArea;
class Runtime;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine
class BallData_Asset;
class GameSetting;
class MergeManager;
class PurchaseManager;
class SlotInfo;
class Tutorial_Manager;

namespace scenes::merge {

// Twelve slots: a table of k slots freezes at balls of levels k, k-1, ..., 1 (no pair to merge, no slot to
// buy into), so its strength caps at 2^(k+1) - 2 hit points; with six that froze the climb near level 25,
// twelve carry a good player past level 200 (docs/balance.md).
inline constexpr int kSlotCount = 12;
inline constexpr int kSlotsPerRow = 6;
inline constexpr float kSlotSpacing = 0.46f;
inline constexpr float kBallRadius = 0.18f;          // a table ball's half size (the models fit radius 0.5)
inline constexpr float kBallScale = kBallRadius / 0.5f;
inline constexpr glm::vec3 kTableCentre{0.0f, 1.73f, -1.1f};  // over the drop line, at the drop height
inline constexpr glm::vec3 kSlotVolume{0.4f, 0.5f, 0.4f};  // full size of a slot's trigger volume (world): no deeper than the rows are apart

// The line under the top bar (canvas units below the top edge) where the menu's hint stands and the
// second tutorial's banner covers it.
inline constexpr float kHintLineY = -262.0f;

inline constexpr const char* kTableBallLayer = "TableBall";
inline constexpr const char* kTableSlotLayer = "TableSlot";
inline constexpr const char* kDragSurfaceLayer = "DragSurface";

// World position of slot `index`'s origin: the first row, then the second one nearer the camera.
glm::vec3 SlotPosition(int index);

struct MergeTableParts {
  MergeManager* manager = nullptr;
  std::vector<SlotInfo*> slots;
  engine::SceneObject* dragSurface = nullptr;
  engine::ParticleSystem* mergeParticles = nullptr;
  engine::PlayArea* playArea = nullptr;
};

// The table, wired to the run-long `data` and `setting`. The initial layout holds the ball kept from the first
// level in slot 0. The table fills on StaticEvents::PreStartGameEvent (or the first level's tutorial event).
MergeTableParts BuildMergeTable(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting);

struct MergeUiParts {
  engine::Canvas* canvas = nullptr;
  PurchaseManager* purchase = nullptr;
  engine::UIButton* purchaseButton = nullptr;
  engine::UIText* priceLabel = nullptr;
  engine::SceneObject* hintHand = nullptr;  // the purchase hint from level 3 on
  Tutorial_Manager* tutorial = nullptr;
  engine::SceneObject* tutorial1Dialog = nullptr;
  engine::UIButton* tutorial1Close = nullptr;
  engine::SceneObject* tutorial2Dialog = nullptr;
  engine::UIText* tutorialText = nullptr;
  engine::SceneObject* purchaseHand = nullptr;
  engine::SceneObject* mergeParent = nullptr;
  engine::SceneObject* mergeHand = nullptr;
  engine::SceneObject* mergeCollider = nullptr;
};

// Purchase button and tutorial on their own overlay canvas. `dropButton` and `hudGoldIcon` belong to the HUD
// (either may be null: the tutorial then has no drop button to hide, the purchase no icon to pulse).
MergeUiParts BuildMergeUi(engine::Runtime& rt, GameSetting& setting, MergeManager& table,
                          engine::UIButton* dropButton, engine::UIImage* hudGoldIcon);

}  // namespace scenes::merge
