#pragma once
// Runs a component's hook so that an exception is logged with the component's name and the frame goes on.
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <exception>

namespace engine {

template <class F>
void CallGuarded(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LOG_ERROR("{}.{} on \"{}\" threw: {}", c.TypeName(), hook, c.Owner().Name(), e.what());
  } catch (...) {
    LOG_ERROR("{}.{} on \"{}\" threw", c.TypeName(), hook, c.Owner().Name());
  }
}

}  // namespace engine
