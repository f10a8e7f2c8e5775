#include "currency/Currency_Manager.h"

#include "save/CurrencyData.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "save/LogExcerpt.h"

#include <algorithm>

namespace {

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void Currency_Manager::OnCreate() {
  instance = this;
  Currency = LoadSavedGold();
  UpdateCurrency();
}

void Currency_Manager::OnEnable() {
  auto& events = StaticEvents::CurrencyEvent;
  events.AddCurrency.Subscribe<&Currency_Manager::AddCurrency>(this);
  events.SubtractCurrency.Subscribe<&Currency_Manager::SubtractCurrency>(this);
  events.UpdateCurrency.Subscribe<&Currency_Manager::UpdateCurrency>(this);
  events.SaveCurrency.Subscribe<&Currency_Manager::SaveCurrency>(this);
}

void Currency_Manager::OnDisable() {
  auto& events = StaticEvents::CurrencyEvent;
  events.AddCurrency.Unsubscribe<&Currency_Manager::AddCurrency>(this);
  events.SubtractCurrency.Unsubscribe<&Currency_Manager::SubtractCurrency>(this);
  events.UpdateCurrency.Unsubscribe<&Currency_Manager::UpdateCurrency>(this);
  events.SaveCurrency.Unsubscribe<&Currency_Manager::SaveCurrency>(this);
}

std::string Currency_Manager::LoadSavedGold() const {
  if (!gameSetting || !gameSetting->gameData) {
    LOG_ERROR("wallet has no saved-data accessor; the balance starts at 0");
    return "0";
  }
  const std::string saved = gameSetting->gameData->GetGold();
  if (!IsDigits(saved)) {
    LOG_ERROR("stored gold {} is not an amount; the balance starts at 0", LogExcerpt(saved));
    return "0";
  }
  std::string gold = CurrencyData::RemoveUnnecessaryZero(saved);
  if (gold.size() > CurrencyData::kMaxDigits) {
    LOG_WARN("stored gold has {} digits; capped at the largest amount", gold.size());
    gold.assign(CurrencyData::kMaxDigits, '9');
  }
  return gold;
}

void Currency_Manager::AddCurrency(int value, engine::SceneObject* Slab, float delay) {
  if (value < 0) {
    LOG_WARN("wallet asked to add {} gold; ignored", value);
    return;
  }
  const std::string amount = std::to_string(value);
  Currency = CurrencyData::AddCurrency(Currency, amount);
  levelCurrency = CurrencyData::AddCurrency(levelCurrency, amount);
  UpdateCurrency();
}

void Currency_Manager::SubtractCurrency(int value) {
  if (value < 0) {
    LOG_WARN("wallet asked to spend {} gold; ignored", value);
    return;
  }
  const std::string amount = std::to_string(value);
  Currency = CurrencyData::GreateNumberCheck(Currency, amount) ? CurrencyData::SubtractCurrency(Currency, amount)
                                                                : std::string("0");
  UpdateCurrency();
  SaveCurrency();
}

void Currency_Manager::UpdateCurrency() {
  if (auto* label = CurrencyText.Get()) label->text = CurrencyData::ConvertedCurrency(Currency);
}

void Currency_Manager::SaveCurrency() {
  if (!gameSetting || !gameSetting->gameData) {
    LOG_ERROR("wallet has no saved-data accessor; gold {} not saved", Currency);
    return;
  }
  gameSetting->gameData->SetGold(Currency);
}
