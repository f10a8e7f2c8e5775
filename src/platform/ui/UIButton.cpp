#include "platform/ui/UIButton.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

void UIButton::Click() {
  // A listener may rebind the button or destroy things; work on a copy.
  const auto listeners = listeners_;
  for (const auto& l : listeners) {
    try {
      if (l.method) {
        if (Component* target = l.target.Get()) l.method(*target);
      } else if (l.call) {
        l.call();
      }
    } catch (const std::exception& e) {
      LOG_ERROR("click on button \"{}\" threw: {}", Owner().Name(), e.what());
    } catch (...) {
      LOG_ERROR("click on button \"{}\" threw", Owner().Name());
    }
  }
}

}  // namespace engine
