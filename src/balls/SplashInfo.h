#pragma once
// On a splash mark: stops the mark's fades when the mark is disabled.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class SplashInfo : public engine::Component {
  ENGINE_COMPONENT(SplashInfo)
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void OnDisable() override;
};
