/*
 * Writes publisher calls to the shared log and keeps the ready listeners in `ready_`. Level calls
 * are logged whether or not Initialize has run, while readiness takes Initialize and then a
 * BeginFrame.
 */
#include "platform/desktop/LocalGameServicesSdk.h"

#include "platform/desktop/ReportLog.h"

#include <utility>

namespace engine {
namespace {
constexpr std::string_view kService = "publisher";
}

LocalGameServicesSdk::LocalGameServicesSdk(std::shared_ptr<ReportLog> log) : log_(std::move(log)) {}

ReadyListenerId LocalGameServicesSdk::AddReadyListener(ReadyListener listener) {
  return ready_.Add(std::move(listener));
}

void LocalGameServicesSdk::RemoveReadyListener(ReadyListenerId id) { ready_.Remove(id); }

void LocalGameServicesSdk::Initialize() {
  log_->Write(kService, "initialise");
  initialized_ = true;
}

void LocalGameServicesSdk::LevelStarted(int64_t level) { log_->Write(kService, "level_started", {{"level", level}}); }
void LocalGameServicesSdk::LevelCompleted(int64_t level) {
  log_->Write(kService, "level_completed", {{"level", level}});
}
void LocalGameServicesSdk::LevelFailed(int64_t level) { log_->Write(kService, "level_failed", {{"level", level}}); }

void LocalGameServicesSdk::BeginFrame() {
  if (initialized_ && !ready_.IsReady()) {
    ready_.MarkReady();
    log_->Write(kService, "ready");
  }
  // Runs on every frame, not just the one that marks readiness, and after the mark, so listeners
  // can be called in that same frame.
  ready_.DeliverDue();
}

}  // namespace engine
