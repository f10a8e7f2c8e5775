#include "view/SmoothFollow.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

// t wrapped into [0, length].
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

// The shortest turn from `current` to `wanted`, in degrees (-180, 180].
float DeltaAngle(float current, float wanted) {
  float d = Repeat(wanted - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float Step(float damping, float dt) { return std::clamp(damping * dt, 0.0f, 1.0f); }

}  // namespace

void SmoothFollow::SetFollowObject(engine::Transform* t) { followobject = t; }

void SmoothFollow::OnStart() { obj = &engine::Runtime::Current().CreateObject("follow")->GetTransform(); }

void SmoothFollow::OnLateUpdate() {
  engine::Transform* followed = followobject.Get();
  engine::Transform* point = obj.Get();
  if (!followed || !point) return;

  pos = followed->Position() + glm::vec3(0.0f, 0.0f, ZPositionAddition);
  point->SetPosition(pos);

  const float wantedHeading = point->EulerAngles().y;
  const float wantedHeight = pos.y + height;
  engine::Transform& self = GetTransform();
  float heading = self.EulerAngles().y;
  float currentHeight = self.Position().y;

  const float dt = engine::Runtime::Current().Time().deltaTime;
  heading += DeltaAngle(heading, wantedHeading) * Step(rotationDamping, dt);
  currentHeight += (wantedHeight - currentHeight) * Step(heightDamping, dt);

  const glm::vec3 behind = engine::EulerToQuat(glm::vec3(0.0f, heading, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 placed = pos - behind * distance;
  placed.y = currentHeight;
  self.SetPosition(placed);
  self.LookAt(pos);
}
