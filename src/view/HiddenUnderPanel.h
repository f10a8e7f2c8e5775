#pragma once
// Controls that a panel holding the screen takes away: while the settings (or another panel that hides what
// is under it) are open, the images, texts and buttons at and below this object are switched off, so no
// button and no hand pointing at one shows through the panel's dimmed backdrop inviting a tap the panel
// takes. Closing the panel gives back exactly what was switched off. The objects' own active states (what
// the game shows and hides) are left alone.
#include "platform/core/Component.h"

#include <vector>

class HiddenUnderPanel : public engine::Component {
  ENGINE_COMPONENT(HiddenUnderPanel)
 public:
  // The panel stack's word: a panel that holds the screen is open (true) or none is (false).
  static void HideAll(bool hidden);
  static bool AllHidden() { return hidden_; }

  bool Hiding() const { return !switchedOff_.empty(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool hide);

  std::vector<engine::Ref<engine::Component>> switchedOff_;
  static inline std::vector<HiddenUnderPanel*> every_;
  static inline bool hidden_ = false;
};
