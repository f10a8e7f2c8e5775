#include "tower/HelixRotation.h"

#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/gesture/ManualRotation.h"

namespace {

template <class T>
T* Live(const engine::SceneObject& o) {
  for (T* c : o.GetComponents<T>())
    if (!c->IsPendingDestroy()) return c;
  return nullptr;
}

}  // namespace

void HelixRotation::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&HelixRotation::GameStart>(this);
  StaticEvents::TutorialEvents.TutorialGameEvent.Subscribe<&HelixRotation::GameStart>(this);
  StaticEvents::WinEvent.Subscribe<&HelixRotation::Remove>(this);
  StaticEvents::LoseEvent.Subscribe<&HelixRotation::Remove>(this);
}

void HelixRotation::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&HelixRotation::GameStart>(this);
  StaticEvents::TutorialEvents.TutorialGameEvent.Unsubscribe<&HelixRotation::GameStart>(this);
  StaticEvents::WinEvent.Unsubscribe<&HelixRotation::Remove>(this);
  StaticEvents::LoseEvent.Unsubscribe<&HelixRotation::Remove>(this);
}

void HelixRotation::GameStart() {
  auto* spin = Live<engine::ManualRotation>(Owner());
  auto* finger = Live<engine::FingerUpdate>(Owner());
  if (!spin || !finger) LOG_WARN("helix \"{}\" lacks its drag rotation; the tower cannot be turned", Owner().Name());
  if (spin) spin->SetEnabled(true);
  if (finger) finger->SetEnabled(true);
}

void HelixRotation::Remove(float /*time*/) {
  engine::Runtime& rt = engine::Runtime::Current();
  // Switched off now, gone at the end of the frame: no drag of this frame turns the tower any more.
  if (auto* spin = Live<engine::ManualRotation>(Owner())) {
    spin->SetEnabled(false);
    rt.Destroy(spin);
  }
  if (auto* finger = Live<engine::FingerUpdate>(Owner())) {
    finger->SetEnabled(false);
    rt.Destroy(finger);
  }
}
