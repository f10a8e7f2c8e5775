/*
 * Turns the engine's trigger callbacks into events whose handlers get the object that owns the
 * other collider, not the collider itself.
 */
#pragma once
// Relays one object's trigger enter/exit notifications as per-instance callbacks.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class SceneObject;
}

class GenericTriggerEnter : public engine::Component {
  ENGINE_COMPONENT(GenericTriggerEnter)
 public:
  engine::Event<void(engine::SceneObject* other)> TriggerEnterEvent;
  engine::Event<void(engine::SceneObject* other)> TriggerExitEvent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
