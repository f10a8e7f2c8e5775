#pragma once
// A clickable UI rectangle. Pressing it and releasing over the same button clicks it, which calls its
// bound operations in binding order. A press on an interactable button never reaches the play area.
// A button that is not interactable ignores presses; when it has an image (it looks like a button) it
// still keeps them from the play area. A disabled or inactive button neither takes nor blocks presses.
//
// Bind component operations with BindClick<&Type::Method>(component): the target is held weakly (a
// destroyed target is skipped) and a copy of a template calls the copied target when it was inside
// the copied hierarchy. Free functions go through the std::function overload; those are shared by copies.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {

class UIButton final : public Component {
  ENGINE_COMPONENT(UIButton)
 public:
  bool interactable = true;

  template <auto Method, class C>
  void BindClick(C* target) {
    listeners_.push_back({Ref<Component>(target), [](Component& c) { (static_cast<C&>(c).*Method)(); }, {}});
  }
  void BindClick(std::function<void()> call) { listeners_.push_back({{}, {}, std::move(call)}); }

  // Calls the bound operations now (what a click does), whether interactable or not.
  void Click();
  // True between a press on this button and its release (for a pressed look).
  bool IsPressed() const { return pressed_; }
  // A press would go to this button: interactable and active-and-enabled.
  bool AcceptsPointer() const { return interactable && IsActiveAndEnabled(); }

  // Used by the event system.
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  struct Listener {
    Ref<Component> target;                    // with `method`: a component operation
    std::function<void(Component&)> method;
    std::function<void()> call;               // or a free function
  };
  std::vector<Listener> listeners_;
  bool pressed_ = false;
};

}  // namespace engine
