#pragma once
// Whether a ball of `radius` around `center` lies wholly outside what a camera shows (outside one of the six
// planes of its view volume).
#include "platform/core/MathUtil.h"

namespace engine {
class Camera;
}

bool OutOfView(const engine::Camera& camera, const glm::vec3& center, float radius);
