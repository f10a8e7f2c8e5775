#pragma once
// Conversions between the game's GLM types and Bullet's. Both rotate vectors the same way (q v q*), so
// quaternions map component for component.
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"

#include <LinearMath/btTransform.h>

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// World position and rotation of a transform (scale goes into shapes).
inline btTransform RigidPose(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

}  // namespace engine::bullet
