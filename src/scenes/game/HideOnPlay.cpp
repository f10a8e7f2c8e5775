#include "scenes/game/HideOnPlay.h"

#include "flow/StaticEvents.h"
#include "platform/core/SceneObject.h"

namespace scenes {

void HideOnPlay::OnEnable() { StaticEvents::StartGameEvent.Subscribe<&HideOnPlay::PlayStarted>(this); }

void HideOnPlay::OnDisable() { StaticEvents::StartGameEvent.Unsubscribe<&HideOnPlay::PlayStarted>(this); }

void HideOnPlay::PlayStarted() {
  Invoke(
      [this] {
        for (auto& target : targets)
          if (target) target->SetActive(false);
      },
      kDelay);
}

}  // namespace scenes
