// Move, rotate and scale tweens of a Transform.
#include "platform/core/Transform.h"
#include "platform/tween/TweenTrack.h"
#include "platform/tween/Tweens.h"

#include <cmath>

namespace engine {

namespace {

// The space a track works in. Begin and Apply branch on the same stored value, so the start value,
// the end value and every write belong to one space.
enum class Frame { World, Local };

class PositionTrack final : public detail::TweenTrack {
 public:
  PositionTrack(Frame frame, const glm::vec3& end) : frame_(frame), end_(end) {}
  void Begin(Object& target) override {
    auto& t = static_cast<Transform&>(target);
    start_ = frame_ == Frame::World ? t.Position() : t.LocalPosition();
  }
  void Apply(Object& target, float progress, double loopsDone) override {
    auto& t = static_cast<Transform&>(target);
    // The factor counts whole changes from the start. With start 1, end 3, progress 0.5 and two
    // incremental loops done, it is 2.5 and the result is 1 + 2 * 2.5 = 6. Nothing is clamped, so
    // an ease that leaves [0, 1] overshoots the end.
    const glm::vec3 p = start_ + (end_ - start_) * float(double(progress) + loopsDone);
    if (frame_ == Frame::World) t.SetPosition(p);
    else t.SetLocalPosition(p);
  }

 private:
  Frame frame_;
  glm::vec3 start_{0};
  glm::vec3 end_;
};

// Interpolates the local scale per axis as a sum, not a ratio: from 1 to 2, a second incremental
// loop ends at 3, not 4.
class ScaleTrack final : public detail::TweenTrack {
 public:
  explicit ScaleTrack(const glm::vec3& end) : end_(end) {}
  void Begin(Object& target) override { start_ = static_cast<Transform&>(target).LocalScale(); }
  void Apply(Object& target, float progress, double loopsDone) override {
    static_cast<Transform&>(target).SetLocalScale(start_ + (end_ - start_) * float(double(progress) + loopsDone));
  }

 private:
  glm::vec3 start_{1};
  glm::vec3 end_;
};

// Turns by the shortest way: the change from start to end, as one turn of at most 180 degrees about
// one axis, is applied in part (and, for incremental loops, repeated).
class RotationTrack final : public detail::TweenTrack {
 public:
  // The end is normalized once here because Begin relies on unit quaternions.
  RotationTrack(Frame frame, const glm::quat& end) : frame_(frame), end_(SafeNormalize(end)) {}
  void Begin(Object& target) override {
    auto& t = static_cast<Transform&>(target);
    // The conjugate below is the inverse only for a unit quaternion, hence the normalization.
    start_ = SafeNormalize(frame_ == Frame::World ? t.Rotation() : t.LocalRotation());
    // Solves change * start_ = end_, so the change stands on the left; Apply must multiply in the
    // same order.
    glm::quat change = end_ * glm::conjugate(start_);
    if (change.w < 0) change = -change;  // q and -q are the same rotation: take the short one
    const glm::vec3 v(change.x, change.y, change.z);
    const float s = glm::length(v);
    // For a unit quaternion s is the sine of half the angle and w its cosine. A 90 degree turn has
    // both near 0.7071, so atan2 gives 45 degrees, doubled to 90. As w is not negative here, the
    // angle stays within 180 degrees. Near zero the division would yield a meaningless axis, so
    // the angle becomes 0 and Apply just writes start_.
    if (s > 1e-7f) {
      axis_ = v / s;
      angle_ = 2.0f * std::atan2(s, change.w);
    } else {
      axis_ = {0, 1, 0};
      angle_ = 0.0f;
    }
  }
  void Apply(Object& target, float progress, double loopsDone) override {
    auto& t = static_cast<Transform&>(target);
    // A 90 degree change at progress 0.5 with three incremental loops done gives 3.5, so 315
    // degrees from the start.
    const double turns = double(progress) + loopsDone;
    glm::quat q = start_;
    if (angle_ != 0.0f) {
      // Whole turns of 2*pi multiples are taken out first so long incremental loops keep their precision.
      const double angle = std::fmod(double(angle_) * turns, 4.0 * 3.14159265358979323846);
      q = SafeNormalize(glm::angleAxis(float(angle), axis_) * start_);
    }
    if (frame_ == Frame::World) t.SetRotation(q);
    else t.SetLocalRotation(q);
  }

 private:
  Frame frame_;
  glm::quat end_;
  glm::quat start_{1, 0, 0, 0};
  glm::vec3 axis_{0, 1, 0};
  float angle_ = 0;
};

}  // namespace

namespace tween {

// Written as engine::detail because plain detail inside namespace tween would find tween::detail
// from Tweens.h.
Tween Move(Transform& transform, const glm::vec3& worldPosition, float duration) {
  return engine::detail::StartTrack(transform, std::make_unique<PositionTrack>(Frame::World, worldPosition), duration);
}

Tween MoveLocal(Transform& transform, const glm::vec3& localPosition, float duration) {
  return engine::detail::StartTrack(transform, std::make_unique<PositionTrack>(Frame::Local, localPosition), duration);
}

Tween Rotate(Transform& transform, const glm::quat& worldRotation, float duration) {
  return engine::detail::StartTrack(transform, std::make_unique<RotationTrack>(Frame::World, worldRotation), duration);
}

// The angles become a quaternion before the track sees them, so the number of turns is lost: from
// no rotation, 350 degrees about one axis runs as 10 degrees the other way.
Tween Rotate(Transform& transform, const glm::vec3& worldEulerDegrees, float duration) {
  return Rotate(transform, EulerToQuat(worldEulerDegrees), duration);
}

Tween RotateLocal(Transform& transform, const glm::quat& localRotation, float duration) {
  return engine::detail::StartTrack(transform, std::make_unique<RotationTrack>(Frame::Local, localRotation), duration);
}

Tween RotateLocal(Transform& transform, const glm::vec3& localEulerDegrees, float duration) {
  return RotateLocal(transform, EulerToQuat(localEulerDegrees), duration);
}

Tween Scale(Transform& transform, const glm::vec3& localScale, float duration) {
  return engine::detail::StartTrack(transform, std::make_unique<ScaleTrack>(localScale), duration);
}

Tween Scale(Transform& transform, float uniformLocalScale, float duration) {
  return Scale(transform, glm::vec3(uniformLocalScale), duration);
}

}  // namespace tween
}  // namespace engine
