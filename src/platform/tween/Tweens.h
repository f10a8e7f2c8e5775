#pragma once
// The tweening service: ready-made Transform tweens, generic value tweens, and "the tweens of X".
//
//   engine::InstallTweens(runtime);                       // once per Runtime (the game's boot does it)
//   engine::tween::Move(transform, {0, 7.51f, -5.92f}, 1.5f).SetEase(engine::Ease::OutQuad)
//       .OnComplete([] { engine::Runtime::Current().Scenes().LoadScene("GamePlay"); });
//   engine::tween::PauseTweensOf(transform);
//
// Every To-tween runs from the value its target has when the tween starts (after its delay) to the
// given end value. Each tween has a target object: the Transform for the Transform tweens, the object
// passed in for the generic ones. Pausing or killing "the tweens of X" matches that target exactly
// (the tweens of a Transform are not those of its SceneObject or of a component on it). A tween whose
// target is destroyed is dropped silently. Without an installed server a tween logs once and does nothing.
//
// Generic value tweens (float, vec2, vec3, vec4) read and write the target through two callables that
// receive the live target, so they never touch a destroyed object. The drawing and UI values have their
// own one-line tweens: Fade and FieldOfView in platform/render/RenderTweens.h, AnchorPos and FillAmount in
// platform/ui/UiTweens.h.
//
// The callables must touch only the target (or what lives inside it). If one throws, the error is
// logged and the tween is dropped.
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <type_traits>

namespace engine {

class Runtime;
class Transform;
class TweenServer;

// Adds the tween server to the runtime; later calls return the one already there.
TweenServer& InstallTweens(Runtime& runtime);

// How the directions of a shake follow each other: Full spreads every move by up to `randomness`
// degrees away from the straight reversal of the previous one; Harmonic keeps to a third of that.
enum class ShakeRandomness { Full, Harmonic };

namespace tween {

// --- Transform tweens (target: the transform) ---
Tween Move(Transform& transform, const glm::vec3& worldPosition, float duration);
Tween MoveLocal(Transform& transform, const glm::vec3& localPosition, float duration);
// Rotations always take the shortest way to the end rotation (Euler angles in degrees).
Tween Rotate(Transform& transform, const glm::vec3& worldEulerDegrees, float duration);
Tween Rotate(Transform& transform, const glm::quat& worldRotation, float duration);
Tween RotateLocal(Transform& transform, const glm::vec3& localEulerDegrees, float duration);
Tween RotateLocal(Transform& transform, const glm::quat& localRotation, float duration);
Tween Scale(Transform& transform, const glm::vec3& localScale, float duration);
Tween Scale(Transform& transform, float uniformLocalScale, float duration);
// Shakes the local scale around its value at the start and ends exactly on it.
//   strength:   largest change per axis;  vibrato: moves per second of duration (at least 2 in all);
//   randomness: 0..180 degrees of spread between moves;  fadeOut: moves shrink towards the end.
// The ease applies to the time line of the whole shake.
Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);

// --- Generic value tweens (target: `target`; see the examples above) ---
namespace detail {
template <class V>
using ValueGet = std::function<V(Object&)>;
template <class V>
using ValueSet = std::function<void(Object&, const V&)>;
Tween StartValue(Object& target, ValueGet<float> get, ValueSet<float> set, float end, float duration);
Tween StartValue(Object& target, ValueGet<glm::vec2> get, ValueSet<glm::vec2> set, const glm::vec2& end, float duration);
Tween StartValue(Object& target, ValueGet<glm::vec3> get, ValueSet<glm::vec3> set, const glm::vec3& end, float duration);
Tween StartValue(Object& target, ValueGet<glm::vec4> get, ValueSet<glm::vec4> set, const glm::vec4& end, float duration);

template <class V, class T, class Get, class Set>
Tween Bind(T& target, Get get, Set set, const V& end, float duration) {
  static_assert(std::is_base_of_v<Object, T>, "a tween's target must be an engine::Object");
  return StartValue(
      target, ValueGet<V>([get](Object& o) -> V { return V(get(static_cast<T&>(o))); }),
      ValueSet<V>([set](Object& o, const V& v) { set(static_cast<T&>(o), v); }), end, duration);
}
}  // namespace detail

// get: (T&) -> value; set: (T&, value) -> void.
template <class T, class Get, class Set>
Tween To(T& target, Get get, Set set, float end, float duration) {
  return detail::Bind<float>(target, std::move(get), std::move(set), end, duration);
}
template <class T, class Get, class Set>
Tween To(T& target, Get get, Set set, const glm::vec2& end, float duration) {
  return detail::Bind<glm::vec2>(target, std::move(get), std::move(set), end, duration);
}
template <class T, class Get, class Set>
Tween To(T& target, Get get, Set set, const glm::vec3& end, float duration) {
  return detail::Bind<glm::vec3>(target, std::move(get), std::move(set), end, duration);
}
template <class T, class Get, class Set>
Tween To(T& target, Get get, Set set, const glm::vec4& end, float duration) {
  return detail::Bind<glm::vec4>(target, std::move(get), std::move(set), end, duration);
}

// --- The tweens of a target (started or still waiting for their delay); each returns how many ---
int PauseTweensOf(const Object& target);
int PauseTweensOf(ObjectId target);
int PlayTweensOf(const Object& target);
int KillTweensOf(const Object& target);
int KillTweensOf(ObjectId target);
// The target has an active tween that is not paused.
bool IsTweening(const Object& target);

}  // namespace tween
}  // namespace engine
