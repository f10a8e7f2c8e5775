#include "platform/services/ReadySignal.h"

#include "platform/core/CallLogged.h"

#include <algorithm>
#include <utility>

namespace engine {

ReadyListenerId ReadySignal::Add(GameServicesSdk::ReadyListener listener) {
  if (!listener) {
    LOG_WARN("game services: empty ready listener ignored");
    return {};
  }
  ReadyListenerId id{++nextId_};
  waiting_.push_back({id.value, std::move(listener)});
  return id;
}

void ReadySignal::Remove(ReadyListenerId id) {
  std::erase_if(waiting_, [&](const Entry& e) { return e.id == id.value; });
}

void ReadySignal::DeliverDue() {
  if (!ready_) return;
  // Only those waiting now; each is taken off the list before it runs, so a listener may add or
  // remove listeners safely.
  uint64_t lastDue = nextId_;
  while (!waiting_.empty() && waiting_.front().id <= lastDue) {
    Entry entry = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    CallLogged("game services ready listener", entry.listener);
  }
}

}  // namespace engine
