#include "balls/SplashInfo.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

void SplashInfo::OnDisable() {
  if (spriteRenderer) engine::tween::PauseTweensOf(*spriteRenderer);
}
