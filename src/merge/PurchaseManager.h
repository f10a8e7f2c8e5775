#pragma once
// The purchase button below the merge table: one tap buys a level-1 ball into the first free slot for the
// stored price, paid from the stored gold through the wallet's event. Shows the affordable or not-affordable
// look and the price, pulses the HUD gold icon on a purchase and, from level 3 on, can point a hint hand at
// itself.
#include "merge/ImageSprites.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class AudioSource;
class SceneObject;
class UIImage;
class UIText;
}  // namespace engine
class GameSetting;
class MergeManager;

class PurchaseManager : public engine::Component {
  ENGINE_COMPONENT(PurchaseManager)
 public:
  static inline const char* kFirstPrice = "10";
  static inline const char* kHintGold = "39";  // the hint hand shows from this much stored gold on
  static constexpr int kHintLevel = 3;

  engine::Ref<engine::UIImage> PurchaseButtonImage;
  engine::Ref<engine::UIImage> BallImage;
  engine::Ref<engine::UIImage> GoldImage;
  ImageSprites OnPurcahseSprite;   // the player can buy
  ImageSprites OffPurcahseSprite;  // the player cannot
  engine::Ref<engine::SceneObject> PuchaseTutorialHand;
  engine::Ref<engine::UIText> purcahseText;
  engine::Ref<engine::UIImage> CurrencyGoldImage;  // the HUD gold icon, pulsed on each purchase
  engine::Ref<MergeManager> mergeManager;
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> audioSource;

  void OnStart() override;
  void OnDisable() override;

  void BuyBtn();
  // total >= price; false (with a log line) when either is not an amount text.
  static bool CanBuy(const std::string& total, const std::string& price);
  void UpdatePrice();
  // The price as the wallet spends it: a whole number of decimal digits that fits 32 bits, else nothing.
  static std::optional<std::int32_t> PriceAsInt(const std::string& price);
};
