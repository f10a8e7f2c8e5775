/*
 * Tween handles hold only an id, and each call looks up its record again in the current runtime's
 * tween server. Setters write straight into that record and return a copy of the handle for
 * chaining. A failed lookup turns the call into a no-op.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenServer.h"

#include <cmath>

namespace engine {

namespace {

TweenServer* CurrentServer() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetServer<TweenServer>() : nullptr;
}

TweenServer::Record* Live(uint64_t id) {
  if (id == 0) return nullptr;
  TweenServer* server = CurrentServer();
  return server ? server->Find(id) : nullptr;
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
  if (auto* r = Live(id_)) r->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (auto* r = Live(id_)) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught too.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
      LOG_WARN("tween delay {} is not a usable number of seconds; using 0", seconds);
      seconds = 0.0f;
    }
    // The server subtracts the delay from elapsed time on each advance, so changing it after the
    // start would make the value jump.
    if (!r->started) r->delay = seconds;
  }
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* r = Live(id_)) {
    r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (auto* r = Live(id_)) r->onComplete = std::move(callback);
  return *this;
}

void Tween::Pause() const {
  if (auto* r = Live(id_)) r->paused = true;
}

void Tween::Play() const {
  if (auto* r = Live(id_)) r->paused = false;
}

void Tween::Kill() const {
  if (auto* r = Live(id_)) CurrentServer()->Finish(*r);
}

bool Tween::IsActive() const { return Live(id_) != nullptr; }

bool Tween::IsPlaying() const {
  auto* r = Live(id_);
  return r && !r->paused;
}

}  // namespace engine
