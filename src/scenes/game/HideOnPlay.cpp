#include "scenes/game/HideOnPlay.h"

#include "bus/StaticEvents.h"
#include "platform/core/SceneObject.h"

namespace scenes {

// The first level has no drop button: its tutorial ball leaves the table as the level starts.
void HideOnPlay::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&HideOnPlay::PlayStarted>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&HideOnPlay::PlayStarted>(this);
}

void HideOnPlay::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&HideOnPlay::PlayStarted>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&HideOnPlay::PlayStarted>(this);
}

void HideOnPlay::PlayStarted() {
  Invoke(
      [this] {
        for (auto& target : targets)
          if (target) target->SetActive(false);
      },
      kDelay);
}

}  // namespace scenes
