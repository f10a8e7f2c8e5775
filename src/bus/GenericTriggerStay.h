/*
 * Raises one event while another collider stays inside the trigger and one when it leaves, each
 * with the collider's owning object.
 */
#pragma once
// Relays one object's trigger stay/exit notifications as per-instance callbacks.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class SceneObject;
}

class GenericTriggerStay : public engine::Component {
  ENGINE_COMPONENT(GenericTriggerStay)
 public:
  // Can be raised many times during one visit, so a handler must cope with repeats.
  engine::Event<void(engine::SceneObject* other)> TriggerStayEvent;
  engine::Event<void(engine::SceneObject* other)> TriggerExitEvent;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
