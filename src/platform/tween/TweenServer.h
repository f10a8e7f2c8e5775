#pragma once
// Runs every tween of one Runtime. Tweens advance once per frame in AfterUpdate, after the components'
// updates, routines and scheduled calls, by the game time that passed since they were last advanced.
// A tween made during a frame's updates reads its start value in that frame's AfterUpdate (a zero-length
// tween ends there) and first moves in the next frame, so it ends with a routine that waits as long.
//
// A tween is tied to a target object: pausing or killing "the tweens of X" goes by that target, and a
// tween whose target has been destroyed is dropped silently (no callback). Completion callbacks run
// inside AfterUpdate and may start or kill tweens; tweens started there first move in the next frame.
// Install with engine::InstallTweens(runtime) (Tweens.h).
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Server.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTrack.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

class TweenServer final : public Server {
 public:
  struct Record {
    uint64_t id = 0;
    ObjectId target;
    std::unique_ptr<detail::TweenTrack> track;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    double elapsed = 0;   // playing time since creation, delay included
    double lastTime = 0;  // game time of the last advance
    bool paused = false;
    bool started = false;
    bool finished = false;  // completed, killed or dropped: waits to be freed
  };

  explicit TweenServer(Runtime& runtime);
  ~TweenServer() override;

  void AfterUpdate() override;

  // Starts a tween of `track` on `target`; its handle. Negative or non-finite durations count as 0.
  Tween Start(Object& target, std::unique_ptr<detail::TweenTrack> track, float duration);

  // Every tween of the target, started or still in its delay. Return how many were affected.
  int PauseTweensOf(ObjectId target);
  int PlayTweensOf(ObjectId target);
  int KillTweensOf(ObjectId target);
  // The target has a tween that is active and not paused.
  bool IsTweening(ObjectId target) const;
  // Tweens not yet completed, killed or dropped (paused ones included).
  std::size_t ActiveCount() const { return byId_.size(); }

  // Random choices of effects (shake directions): kept apart from the game's shared generator so that
  // a decoration never shifts the game's own random sequence.
  Random& EffectRandom() { return random_; }

  // For Tween handles: the live record, or null once it completed, was killed or dropped.
  Record* Find(uint64_t id);
  void Finish(Record& record);

 private:
  void Advance(Record& record, double now);
  void Evaluate(Record& record, Object& target, double playTime);
  void Drop(Record& record);
  void FreeFinished();

  Runtime& runtime_;
  std::vector<std::unique_ptr<Record>> records_;  // creation order; records never move
  std::unordered_map<uint64_t, Record*> byId_;    // live records only
  Random random_{0x51A5E0F7u};
};

}  // namespace engine
