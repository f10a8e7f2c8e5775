#pragma once
// Sprites of the play field: the flat coin, the splash mark and the tutorial's pointing hand.
#include "platform/core/Texture.h"
#include "scenes/assets/StagedAsset.h"

#include <vector>

namespace assets {

// Flat gold coin with a star (128 x 128). `bright` false gives the greyed look of an unaffordable purchase.
engine::SpritePtr CoinIconSprite(bool bright = true);
// Soft white blob with a few droplets (128 x 128); tint and fade it through the sprite's colour.
engine::SpritePtr SplashMarkSprite();
// White-gloved hand pointing up with its index finger (256 x 256); the fingertip is near the top centre.
engine::SpritePtr HandPointerSprite();

// The warm-up's steps for the sprites above: a piece paints a band of rows, the last one makes the texture.
std::vector<AssetStep> GameSpriteSteps();
// A fresh, uncached making of the hand (the biggest sprite) painted in `bands` bands: tests compare it
// painted in one with HandPointerSprite.
AssetWork<engine::Sprite> HandPointerWork(int bands);

}  // namespace assets
