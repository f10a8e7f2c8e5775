#pragma once
// The level number painted on every ball: rounded white strokes with a dark rim, readable on any ball
// colour and at the smallest phone size (128 x 128, one or two digits).
#include "platform/core/Texture.h"

namespace assets {

// Sprite of `number` (1..99; others are clamped), made on first request and shared for the run.
engine::SpritePtr BallNumberSprite(int number);

}  // namespace assets
