#pragma once
// Shared pieces of the physics tests: a ring-part mesh like the tower's, and a component that records every
// trigger and collision notification its object receives.
#include "platform/core/Mesh.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace physics_test {

// An annular sector about the y axis, pivot at the ring centre, like one 11.25-degree part of a tower row.
inline engine::MeshPtr RingPartMesh(float innerRadius = 0.5f, float outerRadius = 1.5f, float height = 0.2f,
                                    float degrees = 11.25f, int arcSteps = 3) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "ring part";
  const float step = glm::radians(degrees) / float(arcSteps);
  for (int i = 0; i <= arcSteps; ++i) {
    const float a = step * float(i);
    const glm::vec3 dir(std::sin(a), 0, std::cos(a));
    for (float y : {-height / 2, height / 2}) {
      mesh->positions.push_back(dir * innerRadius + glm::vec3(0, y, 0));
      mesh->positions.push_back(dir * outerRadius + glm::vec3(0, y, 0));
    }
  }
  // Faces are not needed by the hull; two triangles keep the mesh well formed for anyone who draws it.
  mesh->indices = {0, 1, 3, 0, 3, 2};
  return mesh;
}

struct Event {
  std::string what;   // "trigger enter", "trigger stay", "trigger exit", "collision enter", "collision exit"
  std::string other;  // the other collider's object
  int64_t step;       // fixed steps run so far when it arrived (the first step is 1)
};

class Recorder : public engine::Component {
  ENGINE_COMPONENT(Recorder)
 public:
  std::vector<Event> events;
  engine::Collision lastCollision;
  // Called after recording; may change the world.
  std::function<void(Recorder&, const Event&, engine::Collider& other)> onEvent;

  int Count(const std::string& what, const std::string& other = "") const {
    int n = 0;
    for (const Event& e : events)
      if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }
  std::vector<int64_t> Steps(const std::string& what, const std::string& other = "") const {
    std::vector<int64_t> out;
    for (const Event& e : events)
      if (e.what == what && (other.empty() || e.other == other)) out.push_back(e.step);
    return out;
  }

  void OnTriggerEnter(engine::Collider& o) override { Add("trigger enter", o); }
  void OnTriggerStay(engine::Collider& o) override { Add("trigger stay", o); }
  void OnTriggerExit(engine::Collider& o) override { Add("trigger exit", o); }
  void OnCollisionEnter(const engine::Collision& c) override {
    lastCollision = c;
    Add("collision enter", *c.collider);
  }
  void OnCollisionExit(const engine::Collision& c) override { Add("collision exit", *c.collider); }

 private:
  void Add(const char* what, engine::Collider& other) {
    const auto& t = engine::Runtime::Current().Time();
    events.push_back({what, other.Owner().Name(), int64_t(std::lround(t.fixedTime / t.fixedDeltaTime))});
    if (onEvent) onEvent(*this, events.back(), other);
  }
};

// One frame of exactly one fixed step.
inline void Step(engine::Runtime& rt, int steps = 1) {
  for (int i = 0; i < steps; ++i) rt.StepFrame(rt.Time().fixedDeltaTime);
}

}  // namespace physics_test
