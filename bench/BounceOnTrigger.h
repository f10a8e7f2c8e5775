#pragma once
// For the frame benchmarks: a ball that bounces back up from whatever trigger it enters, so balls keep
// falling onto the tower and meeting its parts for as long as a benchmark runs.
#include "platform/physics/PhysicsBody.h"

namespace bench {

struct Bounce : engine::Component {
  ENGINE_COMPONENT(Bounce)
 public:
  void OnTriggerEnter(engine::Collider&) override {
    auto* body = GetComponent<engine::PhysicsBody>();
    body->SetVelocity(glm::vec3(0));
    body->AddForce({0, 4.75f, 0}, engine::ForceMode::Impulse);
  }
};

}  // namespace bench
