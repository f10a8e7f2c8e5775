#pragma once
// Buttons, toggle icons and small UI pieces, drawn at start-up.
#include "platform/core/Texture.h"
#include "scenes/assets/StagedAsset.h"

#include <vector>

namespace assets {

// White rounded button with a darker lower lip (256 x 128); tinted by the image colour.
engine::SpritePtr RoundedButtonSprite();
// Orange drop button with a white down arrow (320 x 128).
engine::SpritePtr DropButtonSprite();
// Purchase button background (320 x 128): green when the player can buy, grey when not. Its ball and gold
// icons are separate images: BallIconSprite and CoinIconSprite.
engine::SpritePtr PurchaseButtonSprite(bool affordable);
// Shaded level-1 ball (96 x 96) for the purchase button; grey when the player cannot buy.
engine::SpritePtr BallIconSprite(bool affordable);

// White icons with a soft shadow (128 x 128).
engine::SpritePtr SettingsIconSprite();
engine::SpritePtr SoundIconSprite(bool on);
engine::SpritePtr VibrationIconSprite(bool on);
engine::SpritePtr CloseIconSprite();

// 1 x 1 opaque white, for plain coloured rectangles.
engine::SpritePtr WhitePixelSprite();
// Green rounded bar (508 x 32, drawn at that size) for the loading bar's fill.
engine::SpritePtr ProgressBarFillSprite();
// White pill (520 x 44, drawn at that size, tinted) for the loading bar's track: rounded like its fill.
engine::SpritePtr ProgressBarTrackSprite();

// The warm-up's steps for the sprites above but the loading bar's track (the loading screen draws it at
// once): a piece paints a band of rows, the last one makes the texture.
std::vector<AssetStep> UiSpriteSteps();

}  // namespace assets
