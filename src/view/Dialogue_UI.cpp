#include "view/Dialogue_UI.h"

#include "save/CurrencyData.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"

#include <string>

void Dialogue_UI::ShowDialogue(int reward) {
  if (auto* label = currencyText.Get()) label->text = CurrencyData::ConvertedCurrency(std::to_string(reward));
  if (auto* panel = Dialogue.Get()) panel->SetActive(true);
}
