#pragma once
// The publisher's game-services SDK as the game sees it: a ready listener, initialisation and the
// level progress notifications. Installed as a runtime server (see Services.h); backends: the local
// report log (LocalGameServicesSdk) and the in-memory recorder for tests (HeadlessGameServicesSdk).
#include "platform/core/Server.h"

#include <cstdint>
#include <functional>

namespace engine {

struct ReadyListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class GameServicesSdk : public Server {
 public:
  using ReadyListener = std::function<void()>;

  // The listener is called once, on the main thread, from the frame loop after the SDK is ready
  // (a listener added after that is called on the next frame). A listener that captures a component
  // should hold it by Ref, or be removed when the component goes.
  virtual ReadyListenerId AddReadyListener(ReadyListener listener) = 0;
  virtual void RemoveReadyListener(ReadyListenerId id) = 0;
  virtual void Initialize() = 0;
  virtual bool IsReady() const = 0;

  virtual void LevelStarted(int64_t level) = 0;
  virtual void LevelCompleted(int64_t level) = 0;
  virtual void LevelFailed(int64_t level) = 0;
};

}  // namespace engine
