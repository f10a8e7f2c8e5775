#pragma once
// A weak handle to a running tween, with the fluent settings:
//
//   engine::tween::MoveLocal(transform, {0, 1, 0}, 0.5f)
//       .SetEase(engine::Ease::OutBack).SetDelay(0.1f).SetLoops(2, engine::LoopType::Yoyo)
//       .OnComplete([] { ... });
//
// Handles are plain values (copy them freely, store them in fields). Once the tween has completed, been
// killed or been dropped because its target died, every call on its handle does nothing and the
// queries answer false. Settings are meant to be given right after the tween is made, in the same frame;
// a delay given after the tween has started changes nothing.
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

// How a tween with several loops plays them:
//   Restart:     every loop runs from the start value to the end value.
//   Yoyo:        loops alternate forwards and backwards (2 loops: there and back again).
//   Incremental: every loop continues from where the previous one ended, by the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}

  // Ease of every loop (default Ease::Linear).
  Tween SetEase(Ease ease) const;
  // Seconds before the tween starts; the start value is read when the delay is over.
  Tween SetDelay(float seconds) const;
  // 0 or 1: plays once; n > 1: n times; -1 or less: for ever (never completes).
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Runs once, in the frame the tween ends; never for a killed, paused-for-good or dropped tween.
  // It may start tweens, kill tweens or load a scene.
  Tween OnComplete(std::function<void()> callback) const;

  // A paused tween keeps its value and its place in time; Play resumes it.
  void Pause() const;
  void Play() const;
  // Stops the tween where it is, without completing it and without its callback.
  void Kill() const;

  // Not yet completed, killed or dropped.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }
  uint64_t Id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

}  // namespace engine
