#include "view/PanelStack.h"

#include "view/BallNumber.h"
#include "view/HiddenUnderPanel.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace {
bool IsOpen(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

bool PanelStack::Back() {
  for (Panel& p : panels) {
    if (!IsOpen(p.object)) continue;
    if (!p.close) return false;  // the top panel stays: what is under it is not the player's to reach
    p.close();
    return true;
  }
  return false;
}

void PanelStack::OnUpdate() {
  if (engine::Runtime::Current().Input().BackPressed()) Back();
  Cover();
}

void PanelStack::Cover() {
  // What the open panels cover now; canvases no longer covered come back.
  bool holding = false;
  for (Panel& p : panels) {
    if (!IsOpen(p.object)) continue;
    holding = holding || !p.covers.empty();
    for (auto& c : p.covers) {
      engine::Canvas* canvas = c.Get();
      if (!canvas || !canvas->Enabled()) continue;
      canvas->SetEnabled(false);
      covered_.push_back(c);
    }
  }
  for (auto it = covered_.begin(); it != covered_.end();) {
    const bool stillCovered = std::any_of(panels.begin(), panels.end(), [&](const Panel& p) {
      return IsOpen(p.object) && std::any_of(p.covers.begin(), p.covers.end(),
                                             [&](const auto& c) { return c.Get() == it->Get(); });
    });
    if (stillCovered) {
      ++it;
      continue;
    }
    if (engine::Canvas* canvas = it->Get()) canvas->SetEnabled(true);
    it = covered_.erase(it);
  }
  BallNumber::HideAll(holding);
  HiddenUnderPanel::HideAll(holding);
}

void PanelStack::OnDisable() {
  for (auto& c : covered_)
    if (engine::Canvas* canvas = c.Get()) canvas->SetEnabled(true);
  covered_.clear();
  BallNumber::HideAll(false);
  HiddenUnderPanel::HideAll(false);
}
