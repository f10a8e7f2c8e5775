#pragma once
// The one-line hints of the play screen, each shown only while it applies: merge while two table balls
// share a level, buy while the gold pays for a ball and a slot is free, drop while there is something to
// drop and nothing else to do, turn the tower while balls are falling. None shows while a panel or a
// tutorial dialog holds the screen, or once the level is decided.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class UIText;
}
class BallSpawnManager;
class GameSetting;
class MergeManager;

enum class GameHint { None, Merge, Buy, Drop, Turn };

struct HintState {
  bool panelOpen = false;   // a dialog, the settings or a tutorial panel is up
  bool decided = false;     // won or lost
  bool dropped = false;     // the drop has been pressed
  int fallingBalls = 0;
  int tableBalls = 0;
  bool pair = false;        // two table balls of one level
  bool canBuy = false;      // the stored gold pays the stored price
  bool slotFree = false;
  bool buyButtonShown = false;
  bool buyHandShown = false;  // the purchase button's own pointing hand
  bool dropButtonShown = false;
};

GameHint ChooseHint(const HintState& s);
const char* HintText(GameHint hint);

class GameHints : public engine::Component {
  ENGINE_COMPONENT(GameHints)
 public:
  engine::Ref<engine::UIText> menuHint;   // the line under the top bar before the drop
  engine::Ref<engine::UIText> turnHint;   // the line at the bottom during the drop
  engine::Ref<MergeManager> table;
  engine::Ref<BallSpawnManager> spawner;
  engine::Ref<engine::SceneObject> purchaseButton;
  engine::Ref<engine::SceneObject> purchaseHand;
  engine::Ref<engine::SceneObject> dropButton;
  engine::Ref<engine::SceneObject> gamePlayOverlay;  // active once the drop is pressed
  std::vector<engine::Ref<engine::SceneObject>> panels;
  GameSetting* gameSetting = nullptr;

  GameHint Shown() const { return shown_; }
  HintState ReadState() const;
  void OnLateUpdate() override;

 private:
  GameHint shown_ = GameHint::None;
  bool first_ = true;
};
