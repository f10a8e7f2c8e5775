#pragma once
// The slab break sounds, held by the sound data asset; one is picked at random per break.
#include "platform/core/AudioClip.h"

#include <vector>

struct SlabSound {
  std::vector<engine::AudioClipPtr> SlabDestorySound;
};
