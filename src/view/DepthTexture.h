#pragma once
// Makes the camera on its own object render a depth texture.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class DepthTexture : public engine::Component {
  ENGINE_COMPONENT(DepthTexture)
 public:
  void OnStart() override;

 private:
  engine::Ref<engine::Camera> cam;
};
