#pragma once
// The runtime's records of running routines and scheduled calls, shared by the Runtime's own source files.
#include "platform/core/Runtime.h"

#include <cstdint>
#include <functional>

namespace engine {

struct Runtime::RoutineEntry {
  uint64_t id;
  const void* ownerKey = nullptr;  // indexed under this component until its routines are ended
  Ref<Component> owner;
  Routine::Handle handle;  // null once the frame is destroyed
  bool running = false;
  bool stopAsked = false;  // stopped while running: its frame goes as soon as it suspends
};

struct Runtime::InvokeEntry {
  const void* ownerKey = nullptr;
  Ref<Component> owner;
  double due;
  std::function<void()> call;  // null once run or cancelled
};

}  // namespace engine
