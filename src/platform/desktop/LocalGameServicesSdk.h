#pragma once
// Game services with no publisher behind them: every call becomes a line of the report log.
// Initialisation is instant, but like a real SDK the ready listeners hear about it from the frame
// loop: the first frame after Initialize marks the SDK ready and calls them (never from inside
// Initialize, so the boot code that registers and initialises is not re-entered).
#include "platform/services/GameServicesSdk.h"
#include "platform/services/ReadySignal.h"

#include <memory>

namespace engine {

class ReportLog;

class LocalGameServicesSdk final : public GameServicesSdk {
 public:
  explicit LocalGameServicesSdk(std::shared_ptr<ReportLog> log);

  ReadyListenerId AddReadyListener(ReadyListener listener) override;
  void RemoveReadyListener(ReadyListenerId id) override;
  void Initialize() override;
  bool IsReady() const override { return ready_.IsReady(); }

  void LevelStarted(int64_t level) override;
  void LevelCompleted(int64_t level) override;
  void LevelFailed(int64_t level) override;

  void BeginFrame() override;

 private:
  std::shared_ptr<ReportLog> log_;
  ReadySignal ready_;
  bool initialized_ = false;
};

}  // namespace engine
