#include "view/Level_Complete_UI.h"

#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "bus/SoundDataAsset.h"

void Level_Complete_UI::ShowDialogue(int reward) {
  Dialogue_UI::ShowDialogue(reward);
  if (!gameSetting || !gameSetting->SoundData) {
    LOG_WARN("level-complete dialog has no sound data; the win sound is skipped");
    return;
  }
  gameSetting->SoundData->PlayLevelWinSound(AS.Get());
}
