#include "scenes/game/ButtonClicks.h"

#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UIButton.h"
#include "bus/SoundDataAsset.h"

#include <algorithm>

namespace scenes {

void AddButtonClicks(engine::Runtime& rt, GameSetting& setting, const std::vector<const engine::UIButton*>& ownSound) {
  std::vector<engine::UIButton*> buttons;
  for (engine::SceneObject* root : rt.RootObjects()) {
    if (root->IsTemplate()) continue;
    for (engine::UIButton* b : root->GetComponentsInChildren<engine::UIButton>(true)) buttons.push_back(b);
  }
  engine::SceneObject* speaker = rt.CreateObject("Button Click Audio");
  const engine::Ref<engine::AudioSource> source(speaker->AddComponent<engine::AudioSource>());
  for (engine::UIButton* button : buttons) {
    if (std::find(ownSound.begin(), ownSound.end(), button) != ownSound.end()) continue;
    button->BindClick([&setting, source] {
      if (setting.SoundData) setting.SoundData->PlayButtonClickSound(source.Get());
    });
  }
}

}  // namespace scenes
