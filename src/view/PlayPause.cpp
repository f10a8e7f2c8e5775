#include "view/PlayPause.h"

#include "bus/GameSetting.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

void PlayPause::OnLateUpdate() {
  const bool playing = playOverlay && playOverlay->ActiveSelf() && !(gameSetting && gameSetting->IsGameDecisionStatus());
  const bool covered =
      std::any_of(panels.begin(), panels.end(), [](const auto& p) { return p && p->ActiveInHierarchy(); });
  Hold(playing && covered);
}

void PlayPause::OnDisable() { Hold(false); }

void PlayPause::Hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  engine::Runtime::Current().SetTimeScale(on ? 0.0f : 1.0f);
}
