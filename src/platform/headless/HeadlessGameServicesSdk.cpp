#include "platform/headless/HeadlessGameServicesSdk.h"

#include <stdexcept>
#include <utility>

namespace engine {

void HeadlessGameServicesSdk::Record(const char* operation, int64_t level) {
  calls_.push_back({operation, level});
  if (failure_) throw std::runtime_error(*failure_);
}

ReadyListenerId HeadlessGameServicesSdk::AddReadyListener(ReadyListener listener) {
  Record("AddReadyListener");
  return ready_.Add(std::move(listener));
}

void HeadlessGameServicesSdk::Initialize() {
  Record("Initialize");
  initialized_ = true;
}

void HeadlessGameServicesSdk::LevelStarted(int64_t level) { Record("LevelStarted", level); }
void HeadlessGameServicesSdk::LevelCompleted(int64_t level) { Record("LevelCompleted", level); }
void HeadlessGameServicesSdk::LevelFailed(int64_t level) { Record("LevelFailed", level); }

void HeadlessGameServicesSdk::BeginFrame() {
  if (autoReady_ && initialized_) ready_.MarkReady();
  ready_.DeliverDue();
}

}  // namespace engine
