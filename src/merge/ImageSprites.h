#pragma once
// One look of the purchase button: its background, ball icon and gold icon.
#include "platform/core/Texture.h"

struct ImageSprites {
  engine::SpritePtr ButtonSprite;
  engine::SpritePtr BallSprite;
  engine::SpritePtr GoldSprite;
};
