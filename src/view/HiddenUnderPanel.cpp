#include "view/HiddenUnderPanel.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

#include <algorithm>

void HiddenUnderPanel::HideAll(bool hidden) {
  // Asked every frame while a panel is open: what was shown under it since (a hand put on a button, a
  // button moved in) is switched off too.
  if (!hidden && !hidden_) return;
  hidden_ = hidden;
  for (HiddenUnderPanel* each : every_) each->Apply(hidden);
}

void HiddenUnderPanel::OnEnable() {
  every_.push_back(this);
  Apply(hidden_);
}

void HiddenUnderPanel::OnDisable() {
  std::erase(every_, this);
  Apply(false);
}

void HiddenUnderPanel::Apply(bool hide) {
  if (!hide) {
    for (const auto& c : switchedOff_)
      if (engine::Component* component = c.Get()) component->SetEnabled(true);
    switchedOff_.clear();
    return;
  }
  // Inactive children too: a hand the game shows while the panel is open stays off until it closes.
  const auto switchOff = [this](auto&& components) {
    for (engine::Component* component : components) {
      if (!component->Enabled()) continue;
      component->SetEnabled(false);
      switchedOff_.emplace_back(component);
    }
  };
  switchOff(Owner().GetComponentsInChildren<engine::UIImage>(true));
  switchOff(Owner().GetComponentsInChildren<engine::UIText>(true));
  switchOff(Owner().GetComponentsInChildren<engine::UIButton>(true));
}
