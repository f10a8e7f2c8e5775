/*
 * Lets other objects react to this object's collisions without a component class of their own:
 * they subscribe to an event, and the overridden engine callback raises it.
 */
#pragma once
// Relays one object's collision enter/exit notifications as per-instance callbacks.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GenericCollisionEnter : public engine::Component {
  ENGINE_COMPONENT(GenericCollisionEnter)
 public:
  engine::Event<void(const engine::Collision& collision)> CollisionEnterEvent;
  engine::Event<void(const engine::Collision& collision)> CollisionExitEvent;

  // Hands on the engine's own collision object by reference, not a copy.
  void OnCollisionEnter(const engine::Collision& collision) override { CollisionEnterEvent.Raise(collision); }
  void OnCollisionExit(const engine::Collision& collision) override { CollisionExitEvent.Raise(collision); }
};
