#pragma once
// A directional light shining along its object's forward axis. The renderer uses the first enabled one;
// the ambient colour is a render setting (RenderServer::Settings()).
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/NotCopied.h"

namespace engine {

class Light final : public Component {
  ENGINE_COMPONENT(Light)
 public:
  glm::vec3 color{1};
  float intensity = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  NotCopied<bool> registered_;
};

}  // namespace engine
