#include "platform/render/ClipSpace.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::clip_space {

glm::mat4 ViewMatrix(const glm::vec3& cameraPosition, const glm::quat& cameraRotation) {
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), cameraPosition) * glm::mat4_cast(cameraRotation);
  const glm::mat4 flipZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
  return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Projection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  return glm::perspective(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

}  // namespace engine::clip_space
