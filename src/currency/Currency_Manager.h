#pragma once
// The wallet: holds the player's gold as an amount text, shows it on the HUD gold counter, changes it
// on the currency events and writes it to the saved data. Added gold is kept in memory until somebody
// asks for a save; spending is saved at once.
#include "platform/core/Component.h"

#include <string>

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine
class GameSetting;

class Currency_Manager : public engine::Component {
  ENGINE_COMPONENT(Currency_Manager)
 public:
  // The wallet of the running scene (absent once it is destroyed); golden slabs read currencyParent here.
  static inline engine::Ref<Currency_Manager> instance;

  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::UIText> CurrencyText;  // the HUD gold counter
  std::string Currency = "0";                // the balance
  std::string levelCurrency = "0";           // everything added since the wallet was created
  engine::Ref<engine::SceneObject> currencyParent;  // where flying coins land

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Handlers of the currency events. The source and the delay of an addition are not used.
  void AddCurrency(int value, engine::SceneObject* Slab, float delay);
  void SubtractCurrency(int value);
  void UpdateCurrency();
  void SaveCurrency();

 private:
  std::string LoadSavedGold() const;
};
