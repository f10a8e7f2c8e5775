#pragma once
// The gold counter as the player sees it: it follows the wallet's balance, but a gain is counted up as
// its coins arrive (a golden slab's coin lands a quarter of a second after the hit; the level-complete
// burst's coins land one after another about a second after the dialog opens), and spending shows at once.
// The wallet writes its own label as always; this label is the one on the screen.
#include "platform/core/Component.h"

#include <string>

namespace engine {
class UIText;
}
class Currency_Manager;
class GameSetting;

class GoldCounter : public engine::Component {
  ENGINE_COMPONENT(GoldCounter)
 public:
  engine::Ref<engine::UIText> label;
  engine::Ref<Currency_Manager> wallet;
  GameSetting* gameSetting = nullptr;  // a won level's gain waits for the burst's coins
  float coinFlightSeconds = 0.25f;
  float burstDelaySeconds = 1.0f;
  float burstSeconds = 0.5f;

  const std::string& Shown() const { return shown_; }
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void Show(const std::string& amount);

  std::string shown_ = "0", from_ = "0", target_ = "0", text_;
  double difference_ = 0;  // target - from, when it is small enough to count
  double startAt_ = 0, endAt_ = 0;
};
