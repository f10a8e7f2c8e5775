#pragma once
// A general chase camera: stays `distance` behind and `height` above a followed point, turning and
// rising toward it with per-second damping, and always looking at it. The followed point is the
// followed object's position pushed along z by ZPositionAddition, carried by a "follow" object made
// on the first frame. Does nothing until something is given to follow.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
class Transform;
}

class SmoothFollow : public engine::Component {
  ENGINE_COMPONENT(SmoothFollow)
 public:
  float distance = 10.0f;
  float height = 5.0f;
  float rotationDamping = 0.0f;  // per second
  float heightDamping = 0.0f;    // per second
  float ZPositionAddition = 0.0f;
  engine::Ref<engine::Transform> followobject;

  void SetFollowObject(engine::Transform* t);
  glm::vec3 FollowedPoint() const { return pos; }

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  glm::vec3 pos{0.0f};
  engine::Ref<engine::Transform> obj;  // the follow point
};
