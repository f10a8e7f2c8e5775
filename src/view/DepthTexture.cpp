#include "view/DepthTexture.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

void DepthTexture::OnStart() {
  cam = GetComponent<engine::Camera>();
  if (!cam) {
    LOG_WARN("depth texture on \"{}\", which has no camera", Owner().Name());
    return;
  }
  cam->depthTextureMode = engine::DepthTextureMode::Depth;
}
