#pragma once
// Runs code that may throw (a component's hook, a UI handler, a tween step, an outside service) so that
// whatever it throws becomes one error line, "<what> threw: <reason>", and the caller goes on.
#include "platform/core/Log.h"

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

// Returns false if `call` threw. `what` is a string, or a callable that makes one: it is called only
// then, so hooks that run every frame put no text together.
template <class What, class F>
bool CallLogged(const What& what, F&& call) {
  const auto describe = [&]() -> std::string {
    if constexpr (std::is_invocable_v<const What&>) {
      return what();
    } else {
      return std::string(std::string_view(what));
    }
  };
  try {
    std::forward<F>(call)();
    return true;
  } catch (const std::exception& e) {
    LOG_ERROR("{} threw: {}", describe(), e.what());
  } catch (...) {
    LOG_ERROR("{} threw an unknown error", describe());
  }
  return false;
}

// `Type.hook on "object"`: how CallLogged names a component's hook.
std::string HookName(const Component& c, const char* hook);
inline auto HookOf(const Component& c, const char* hook) {
  return [&c, hook] { return HookName(c, hook); };
}

}  // namespace engine
