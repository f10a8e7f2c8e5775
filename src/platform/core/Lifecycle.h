#pragma once
// Where a scene object or a component is in its life; only the Runtime moves the stages. A component's stages
// only move forward. An object's do too but for one way back, from Destroying to Alive: an object taken out of
// a dying hierarchy before its own OnDestroy (by a hook of that teardown) lives on, and so does one still
// joining the hierarchy when the teardown stops taking newcomers (kept as a root object); their components are
// enabled again. A Destroy asked for such an object during the teardown still holds. Activation
// (ActiveInHierarchy, IsActiveAndEnabled) is a separate fact derived from the stage, the activation asked for
// and the parent: nothing that is being destroyed is active.
#include <cstdint>

namespace engine {

enum class ObjectStage : uint8_t {
  Alive,           // in the scene
  PendingDestroy,  // Destroy was asked: it is torn down at the end of the frame and still updates until then
  Destroying,      // being torn down: inactive; its components' OnDisable/OnDestroy are running
  Destroyed,       // every hook has run and it has left every server: freed with the rest of its teardown
};

enum class ComponentStage : uint8_t {
  Constructed,  // attached; no hook has run (its object was never active in the hierarchy)
  Created,      // OnCreate ran
  Started,      // OnStart ran: it gets the per-frame hooks while active and enabled
  Destroying,   // its OnDisable/OnDestroy are running
  Destroyed,    // hooks done, routines and scheduled calls ended: freed at once
};

}  // namespace engine
