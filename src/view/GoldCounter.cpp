#include "view/GoldCounter.h"

#include "save/CurrencyData.h"
#include "currency/Currency_Manager.h"
#include "bus/GameSetting.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UIText.h"

#include <algorithm>
#include <cmath>

void GoldCounter::OnStart() {
  if (Currency_Manager* w = wallet.Get()) shown_ = from_ = target_ = w->Currency;
  Show(shown_);
}

void GoldCounter::Show(const std::string& amount) {
  shown_ = amount;
  std::string text = CurrencyData::ConvertedCurrency(amount);
  if (text == text_) return;
  text_ = std::move(text);
  if (engine::UIText* t = label.Get()) t->text = text_;
}

void GoldCounter::OnLateUpdate() {
  Currency_Manager* w = wallet.Get();
  if (!w) return;
  const double now = engine::Runtime::Current().Time().time;
  if (w->Currency != target_) {
    const bool gain = CurrencyData::GreateNumberCheck(w->Currency, shown_) && w->Currency != shown_;
    from_ = shown_;
    target_ = w->Currency;
    if (!gain) {
      Show(target_);  // spending shows at once
      endAt_ = now;
      return;
    }
    const std::string diff = CurrencyData::SubtractCurrency(target_, from_);
    difference_ = diff.size() <= 15 ? std::stod(diff) : 0.0;
    const bool won = gameSetting && gameSetting->IsLevelCompleteStatus();
    startAt_ = now + (won ? burstDelaySeconds : coinFlightSeconds);
    endAt_ = startAt_ + (won ? burstSeconds : 0.0);
  }
  if (shown_ == target_ || now < startAt_) return;
  if (now >= endAt_ || difference_ <= 0) {
    Show(target_);
    return;
  }
  const double t = (now - startAt_) / std::max(1e-6, endAt_ - startAt_);
  const auto counted = static_cast<long long>(std::floor(difference_ * std::clamp(t, 0.0, 1.0)));
  Show(CurrencyData::AddCurrency(from_, std::to_string(counted)));
}
