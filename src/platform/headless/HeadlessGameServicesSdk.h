#pragma once
// Game services for tests: records every call. Ready works as in the local backend (the first frame
// after Initialize) unless auto-ready is switched off, in which case the test decides with
// SignalReady. FailWith makes every call throw, to check that the game survives a broken SDK.
#include "platform/services/GameServicesSdk.h"
#include "platform/services/ReadySignal.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class HeadlessGameServicesSdk final : public GameServicesSdk {
 public:
  struct Call {
    std::string operation;  // "AddReadyListener", "Initialize", "LevelStarted", "LevelCompleted", "LevelFailed"
    int64_t level = 0;      // for the level notifications
    bool operator==(const Call&) const = default;
  };

  ReadyListenerId AddReadyListener(ReadyListener listener) override;
  void RemoveReadyListener(ReadyListenerId id) override { ready_.Remove(id); }
  void Initialize() override;
  bool IsReady() const override { return ready_.IsReady(); }

  void LevelStarted(int64_t level) override;
  void LevelCompleted(int64_t level) override;
  void LevelFailed(int64_t level) override;

  void BeginFrame() override;

  void SetAutoReady(bool autoReady) { autoReady_ = autoReady; }
  // Ready now; the listeners are called on the next frame.
  void SignalReady() { ready_.MarkReady(); }
  // Every later call is recorded, then throws std::runtime_error(message); nullopt stops that.
  void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(const char* operation, int64_t level = 0);

  std::vector<Call> calls_;
  ReadySignal ready_;
  std::optional<std::string> failure_;
  bool autoReady_ = true;
  bool initialized_ = false;
};

}  // namespace engine
