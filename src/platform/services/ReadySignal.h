#pragma once
// The ready-listener list shared by the game-services backends. Listeners are only ever called from
// DeliverDue, which the backend runs from its BeginFrame, so a listener never runs inside the call
// that registered it or inside Initialize.
#include "platform/services/GameServicesSdk.h"

#include <cstdint>
#include <vector>

namespace engine {

class ReadySignal {
 public:
  ReadyListenerId Add(GameServicesSdk::ReadyListener listener);
  void Remove(ReadyListenerId id);

  void MarkReady() { ready_ = true; }
  bool IsReady() const { return ready_; }

  // Once ready: calls each waiting listener once, in the order added. Listeners added meanwhile wait
  // for the next call; a listener that throws is logged and the others still run.
  void DeliverDue();

 private:
  struct Entry {
    uint64_t id;
    GameServicesSdk::ReadyListener listener;
  };
  std::vector<Entry> waiting_;
  uint64_t nextId_ = 0;
  bool ready_ = false;
};

}  // namespace engine
