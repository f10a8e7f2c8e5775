/*
 * Steps tween records by elapsed game time and turns that time into an eased progress for each
 * track to write. Start appends a record to the list and indexes it by id; AfterUpdate walks the
 * list, Advance deals with target, pause and delay, and Evaluate picks the loop and writes the
 * value. Ending has two stages: Finish marks the record and removes its id at once, but the memory
 * is released after the walk, so a callback can kill tweens without pulling records from under it.
 */
#include "platform/tween/TweenServer.h"

#include "platform/core/CallLogged.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Ids are never reused, not even across runtimes, so a stale handle can never name a newer tween.
uint64_t NextTweenId() {
  static uint64_t next = 0;
  // The first id is 1, so the 0 in a default-made handle matches no record.
  return ++next;
}

// How a failed step of tween `id` is named in the log.
auto Step(uint64_t id, const char* what) {
  return [id, what] { return fmt::format("tween {}: {}", id, what); };
}

}  // namespace

TweenServer::TweenServer(Runtime& runtime) : runtime_(runtime) {}

TweenServer::~TweenServer() = default;

Tween TweenServer::Start(Object& target, std::unique_ptr<detail::TweenTrack> track, float duration) {
  // The negated comparison also catches NaN, which fails every ordered test.
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    LOG_WARN("tween duration {} is not a usable number of seconds; the tween ends at once", duration);
    duration = 0.0f;
  }
  auto record = std::make_unique<Record>();
  record->id = NextTweenId();
  record->target = target.Id();
  record->track = std::move(track);
  record->duration = duration;
  record->lastTime = runtime_.Time().time;
  Record* raw = record.get();
  records_.push_back(std::move(record));
  byId_.emplace(raw->id, raw);
  return Tween(raw->id);
}

void TweenServer::AfterUpdate() {
  const double now = runtime_.Time().time;
  // Tweens started by callbacks during this pass wait for the next frame.
  const std::size_t count = records_.size();
  // Goes by index because a callback may start a tween and make the vector reallocate; the
  // reference below stays good since records live on the heap.
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *records_[i];
    if (!r.finished) Advance(r, now);
  }
  FreeFinished();
}

void TweenServer::Advance(Record& r, double now) {
  const double step = std::max(0.0, now - r.lastTime);
  // Updated even while paused, so the time spent paused is not added as one big step on resuming.
  r.lastTime = now;
  Object* target = registry::Lookup(r.target);
  if (!target) {
    Drop(r);
    return;
  }
  if (r.paused) return;
  r.elapsed += step;
  if (!r.started) {
    if (r.elapsed < double(r.delay)) return;
    r.started = true;
    if (!CallLogged(Step(r.id, "reading the start value"), [&] { r.track->Begin(*target); })) {
      Drop(r);
      return;
    }
  }
  // Time beyond the delay counts as play: with a delay of 0.1 and 0.13 elapsed, the first value is
  // taken at 0.03.
  Evaluate(r, *target, r.elapsed - double(r.delay));
}

void TweenServer::Evaluate(Record& r, Object& target, double playTime) {
  const bool forever = r.loops < 0;
  const double d = double(r.duration);
  double loopsDone = 0;
  double t = 1;
  bool done = false;
  if (d <= 0) {
    loopsDone = forever ? 0 : double(r.loops - 1);
    done = !forever;
  } else {
    // With duration 0.5 and 2 loops, time 0.6 gives cycle 1 and t 0.2, which Yoyo turns into 0.8.
    // At 1.0 the cycle reaches 2, so the last loop is held at t 1 and Yoyo ends at 0.
    const double cycle = std::floor(playTime / d);
    if (!forever && cycle >= double(r.loops)) {
      loopsDone = double(r.loops - 1);
      done = true;
    } else {
      loopsDone = cycle;
      t = std::clamp((playTime - cycle * d) / d, 0.0, 1.0);
    }
  }

  float progress = 0;
  double offset = 0;
  switch (r.loopType) {
    case LoopType::Restart:
      progress = EaseProgress(r.ease, float(t));
      break;
    case LoopType::Yoyo: {
      const bool backwards = std::fmod(loopsDone, 2.0) >= 1.0;  // odd loops run back to the start
      progress = EaseProgress(r.ease, float(backwards ? 1.0 - t : t));
      break;
    }
    case LoopType::Incremental:
      progress = EaseProgress(r.ease, float(t));
      offset = loopsDone;
      break;
  }
  if (!CallLogged(Step(r.id, "writing its value"), [&] { r.track->Apply(target, progress, offset); })) {
    Drop(r);
    return;
  }
  if (!done) return;
  // Taken out first because Finish clears it; finishing before the call makes the tween's handle
  // already inactive inside the callback.
  std::function<void()> callback = std::move(r.onComplete);
  Finish(r);
  if (callback) CallLogged(Step(r.id, "completion callback"), callback);
}

void TweenServer::Drop(Record& r) { Finish(r); }

void TweenServer::Finish(Record& r) {
  if (r.finished) return;
  r.finished = true;
  r.onComplete = nullptr;
  byId_.erase(r.id);
}

void TweenServer::FreeFinished() {
  std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return r->finished; });
}

TweenServer::Record* TweenServer::Find(uint64_t id) {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

int TweenServer::PauseTweensOf(ObjectId target) {
  int n = 0;
  for (auto& r : records_)
    if (!r->finished && r->target == target && !r->paused) {
      r->paused = true;
      ++n;
    }
  return n;
}

int TweenServer::PlayTweensOf(ObjectId target) {
  int n = 0;
  for (auto& r : records_)
    if (!r->finished && r->target == target && r->paused) {
      r->paused = false;
      ++n;
    }
  return n;
}

int TweenServer::KillTweensOf(ObjectId target) {
  int n = 0;
  for (auto& r : records_)
    if (!r->finished && r->target == target) {
      // Only marks the record, so the list being walked keeps its size.
      Finish(*r);
      ++n;
    }
  return n;
}

bool TweenServer::IsTweening(ObjectId target) const {
  for (auto& r : records_)
    if (!r->finished && !r->paused && r->target == target) return true;
  return false;
}

}  // namespace engine
