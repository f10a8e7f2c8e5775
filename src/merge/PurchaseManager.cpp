#include "merge/PurchaseManager.h"

#include "save/CurrencyData.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.25f;

bool IsAmountText(const std::string& s) {
  return !s.empty() && s.size() <= CurrencyData::kMaxDigits &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SetSprite(const engine::Ref<engine::UIImage>& image, const engine::SpritePtr& sprite) {
  if (engine::UIImage* i = image.Get()) i->sprite = sprite;
}

}  // namespace

bool PurchaseManager::CanBuy(const std::string& total, const std::string& price) {
  if (!IsAmountText(total) || !IsAmountText(price)) {
    LOG_ERROR("purchase: gold \"{}\" or price \"{}\" is not an amount; nothing can be bought", total, price);
    return false;
  }
  return CurrencyData::GreateNumberCheck(CurrencyData::RemoveUnnecessaryZero(total),
                                         CurrencyData::RemoveUnnecessaryZero(price));
}

std::optional<std::int32_t> PurchaseManager::PriceAsInt(const std::string& price) {
  if (!IsAmountText(price)) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(price.data(), price.data() + price.size(), value);
  if (error != std::errc() || end != price.data() + price.size()) return std::nullopt;
  return value;
}

void PurchaseManager::OnStart() {
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!data) {
    LOG_ERROR("purchase button has no saved data; it stays as it is");
    return;
  }
  if (!data->HasKeyPrice()) data->SetPrice(kFirstPrice);
  UpdatePrice();
  if (data->GetLevelNumber() < kHintLevel) return;
  const std::string gold = data->GetGold();
  if (CanBuy(gold, data->GetPrice()) && CanBuy(gold, kHintGold))
    if (engine::SceneObject* hand = PuchaseTutorialHand.Get()) hand->SetActive(true);
}

void PurchaseManager::OnDisable() {
  if (engine::UIImage* gold = GoldImage.Get()) engine::tween::PauseTweensOf(gold->GetTransform());
}

void PurchaseManager::UpdatePrice() {
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!data) return;
  const std::string price = data->GetPrice();
  const ImageSprites& look = CanBuy(data->GetGold(), price) ? OnPurcahseSprite : OffPurcahseSprite;
  SetSprite(PurchaseButtonImage, look.ButtonSprite);
  SetSprite(BallImage, look.BallSprite);
  SetSprite(GoldImage, look.GoldSprite);
  if (engine::UIText* label = purcahseText.Get()) label->text = price;
}

void PurchaseManager::BuyBtn() {
  MergeManager* table = mergeManager.Get();
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!table || !data) {
    LOG_ERROR("purchase button has no {}; nothing is bought", table ? "saved data" : "merge table");
    return;
  }
  const int index = table->IsSlotAvailable();
  if (index == -1) return;  // table full: nothing at all

  const std::string price = data->GetPrice();
  if (CanBuy(data->GetGold(), price)) {
    const std::optional<std::int32_t> amount = PriceAsInt(price);
    // The new ball, the lowered gold and the tutorial step the purchase may take are saved as one commit.
    auto purchase = data->OneCommit();
    if (!amount) {
      LOG_ERROR("purchase: the price \"{}\" is not a whole number that fits 32 bits; nothing is bought", price);
    } else if (table->BuyNewBalls(index)) {
      StaticEvents::CurrencyEvent.SubtractCurrency.Raise(*amount);
      StaticEvents::PurchaseEvent.Raise();
      StaticEvents::CurrencyEvent.UpdateCurrency.Raise();
      if (gameSetting->SoundData) gameSetting->SoundData->PlayPurchaseSound(audioSource.Get());
      if (engine::UIImage* icon = CurrencyGoldImage.Get()) {
        engine::Transform& t = icon->GetTransform();
        engine::tween::PauseTweensOf(t);
        t.SetLocalScale(glm::vec3(1));  // a tap during a pulse starts from rest, so the icon never grows for good
        engine::tween::Scale(t, glm::vec3(kPulseScale), kPulseSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(2, engine::LoopType::Yoyo);
      }
      if (data->GetLevelNumber() >= kHintLevel)
        if (engine::SceneObject* hand = PuchaseTutorialHand.Get()) hand->SetActive(false);
    }
  }
  UpdatePrice();
}
