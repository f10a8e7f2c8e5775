#pragma once
// Calls into outside services never disturb the game: any error is caught and its text goes to the
// error log, one entry per failed call, and the caller carries on.
#include "platform/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

// Runs `call`; returns false (after one error log entry naming `what`) if it threw anything.
template <class F>
bool CallService(std::string_view what, F&& call) {
  try {
    std::forward<F>(call)();
    return true;
  } catch (const std::exception& e) {
    LOG_ERROR("{} failed: {}", what, e.what());
  } catch (...) {
    LOG_ERROR("{} failed: unknown error", what);
  }
  return false;
}

}  // namespace engine
