#pragma once
// The coin sound, held by the sound data asset.
#include "platform/core/AudioClip.h"

struct CurrencySound {
  engine::AudioClipPtr GoldSound;
};
