/*
 * Connects the public tween functions to the server of the current runtime. A typed value tween is
 * wrapped in a ValueTrack, and every track then goes through StartTrack, which hands it to the
 * server or returns an empty handle if there is none. The functions that act on a target's tweens
 * look the server up the same way and report 0 or false without one.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenServer.h"
#include "platform/tween/TweenTrack.h"

namespace engine {

namespace {

// Null both when no runtime is current and when that runtime has no tween server, so callers need
// one check.
TweenServer* CurrentServer() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetServer<TweenServer>() : nullptr;
}

// A tween between two values of a target, read and written through callables.
template <class V>
class ValueTrack final : public detail::TweenTrack {
 public:
  ValueTrack(tween::detail::ValueGet<V> get, tween::detail::ValueSet<V> set, const V& end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void Begin(Object& target) override { start_ = get_(target); }
  void Apply(Object& target, float progress, double loopsDone) override {
    // Loops done and progress are added in double and narrowed once. V needs only addition,
    // subtraction and scaling by a float, which float and the glm vectors provide.
    const float k = float(double(progress) + loopsDone);
    set_(target, start_ + (end_ - start_) * k);
  }

 private:
  tween::detail::ValueGet<V> get_;
  tween::detail::ValueSet<V> set_;
  V start_{};
  V end_;
};

template <class V>
Tween StartValueTrack(Object& target, tween::detail::ValueGet<V> get, tween::detail::ValueSet<V> set,
                      const V& end, float duration) {
  // Calling an empty std::function throws, so it is refused here, before a record exists, rather
  // than failing later in the server's update.
  if (!get || !set) {
    LOG_ERROR("value tween without a getter or setter; ignored");
    return {};
  }
  return detail::StartTrack(target, std::make_unique<ValueTrack<V>>(std::move(get), std::move(set), end), duration);
}

}  // namespace

TweenServer& InstallTweens(Runtime& runtime) {
  // Returning the existing server keeps its running tweens and their handles working when this is
  // called twice.
  if (auto* existing = runtime.GetServer<TweenServer>()) return *existing;
  return runtime.AddServer<TweenServer>(std::make_unique<TweenServer>(runtime));
}

namespace detail {
Tween StartTrack(Object& target, std::unique_ptr<TweenTrack> track, float duration) {
  TweenServer* server = CurrentServer();
  if (!server) {
    // The flag is static, so the message appears once per process, not per runtime. The track is
    // destroyed on return, since nothing took ownership of it.
    static bool warned = false;
    if (!warned) {
      warned = true;
      LOG_ERROR("no tween server is installed (engine::InstallTweens); tweens do nothing");
    }
    return {};
  }
  return server->Start(target, std::move(track), duration);
}
}  // namespace detail

namespace tween {

namespace detail {
// These overloads are the non-template boundary: the header's templates pick one by value type,
// and ValueTrack stays private to this source.
Tween StartValue(Object& target, ValueGet<float> get, ValueSet<float> set, float end, float duration) {
  return StartValueTrack<float>(target, std::move(get), std::move(set), end, duration);
}
Tween StartValue(Object& target, ValueGet<glm::vec2> get, ValueSet<glm::vec2> set, const glm::vec2& end,
                 float duration) {
  return StartValueTrack<glm::vec2>(target, std::move(get), std::move(set), end, duration);
}
Tween StartValue(Object& target, ValueGet<glm::vec3> get, ValueSet<glm::vec3> set, const glm::vec3& end,
                 float duration) {
  return StartValueTrack<glm::vec3>(target, std::move(get), std::move(set), end, duration);
}
Tween StartValue(Object& target, ValueGet<glm::vec4> get, ValueSet<glm::vec4> set, const glm::vec4& end,
                 float duration) {
  return StartValueTrack<glm::vec4>(target, std::move(get), std::move(set), end, duration);
}
}  // namespace detail

int PauseTweensOf(const Object& target) { return PauseTweensOf(target.Id()); }
int PauseTweensOf(ObjectId target) {
  TweenServer* server = CurrentServer();
  // An empty id gives 0 without searching the records.
  return server && target ? server->PauseTweensOf(target) : 0;
}

int PlayTweensOf(const Object& target) {
  TweenServer* server = CurrentServer();
  return server ? server->PlayTweensOf(target.Id()) : 0;
}

// Only the id is taken from the object, and the server compares ids, so the tweens of related
// objects are left alone.
int KillTweensOf(const Object& target) { return KillTweensOf(target.Id()); }
int KillTweensOf(ObjectId target) {
  TweenServer* server = CurrentServer();
  return server && target ? server->KillTweensOf(target) : 0;
}

bool IsTweening(const Object& target) {
  TweenServer* server = CurrentServer();
  return server && server->IsTweening(target.Id());
}

}  // namespace tween
}  // namespace engine
