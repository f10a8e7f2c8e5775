#include "platform/ui/UIButton.h"

#include "platform/core/CallLogged.h"
#include "platform/core/SceneObject.h"

namespace engine {

void UIButton::Click() {
  // A listener may rebind the button or destroy things; work on a copy.
  const auto listeners = listeners_;
  const auto what = [this] { return fmt::format("click on button \"{}\"", Owner().Name()); };
  for (const auto& l : listeners) {
    CallLogged(what, [&] {
      if (l.method) {
        if (Component* target = l.target.Get()) l.method(*target);
      } else if (l.call) {
        l.call();
      }
    });
  }
}

}  // namespace engine
