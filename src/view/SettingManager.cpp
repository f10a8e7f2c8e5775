#include "view/SettingManager.h"

#include "bus/GameSetting.h"
#include "save/Setting_.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "save/GameData.h"

namespace {
// What a first run stores; the in-memory record keeps the values it already has.
constexpr Setting_ kFirstRunSetting{false, true};
}  // namespace

void SettingManager::OnCreate() {
  if (!gameSetting) {
    LOG_ERROR("settings panel has no game setting; the toggles do nothing");
    return;
  }
  if (GameData* data = gameSetting->gameData) {
    if (data->HasKeySetting()) gameSetting->setting = data->GetSetting();
    else data->SetSetting(kFirstRunSetting);
  } else {
    LOG_ERROR("settings panel has no saved-data accessor; settings are kept for this run only");
  }
  UpdateUI(Heptic, gameSetting->setting.Heptic);
  UpdateUI(Sound, gameSetting->setting.Sound);
}

void SettingManager::OpenSetting() {
  if (auto* panel = Dialogue.Get()) panel->SetActive(true);
}

void SettingManager::CloseSetting() {
  if (auto* panel = Dialogue.Get()) panel->SetActive(false);
}

void SettingManager::HepticButton() {
  if (!gameSetting) return;
  gameSetting->setting.Heptic = !gameSetting->setting.Heptic;
  UpdateUI(Heptic, gameSetting->setting.Heptic);
  Save();
}

void SettingManager::SoundButton() {
  if (!gameSetting) return;
  gameSetting->setting.Sound = !gameSetting->setting.Sound;
  UpdateUI(Sound, gameSetting->setting.Sound);
  Save();
}

void SettingManager::UpdateUI(const Setting_Panel& p, bool value) {
  if (auto* on = p.On.Get()) on->SetActive(value);
  if (auto* off = p.Off.Get()) off->SetActive(!value);
}

void SettingManager::Save() {
  if (GameData* data = gameSetting->gameData) data->SetSetting(gameSetting->setting);
  else LOG_ERROR("settings panel has no saved-data accessor; the change is not stored");
}
