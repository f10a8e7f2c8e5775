#pragma once
// Warnings said once: for something missing that would otherwise be reported on every call or frame.
#include "platform/core/Log.h"

#include <string_view>
#include <utility>

namespace engine {

namespace detail {
// True the first time `key` comes up in the current runtime (in the process while no runtime is current).
bool FirstLogOf(std::string_view key);
}  // namespace detail

// Logs the warning the first time `key` comes up in the current runtime, and nothing after that.
template <class... Args>
void WarnOnce(std::string_view key, spdlog::format_string_t<Args...> format, Args&&... args) {
  if (detail::FirstLogOf(key)) LOG_WARN(format, std::forward<Args>(args)...);
}

}  // namespace engine
