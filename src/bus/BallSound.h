#pragma once
// The falling ball's own sounds, held by the sound data asset.
#include "platform/core/AudioClip.h"

struct BallSound {
  engine::AudioClipPtr BallDeathSound;
  engine::AudioClipPtr ShapeChangeSound;
};
