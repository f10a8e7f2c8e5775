#include "platform/web/BrowserStartSteps.h"

#include <deque>
#include <utility>

namespace engine::web {
namespace {

std::deque<std::function<void()>>& Steps() {
  static std::deque<std::function<void()>> steps;
  return steps;
}

}  // namespace

void RunBeforeFirstFrame(std::function<void()> step) { Steps().push_back(std::move(step)); }

bool TakeStartStep() {
  if (Steps().empty()) return false;
  std::function<void()> step = std::move(Steps().front());
  Steps().pop_front();
  step();
  return true;
}

}  // namespace engine::web
