// Scale shake: a run of random moves around the start scale that ends back on it.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenServer.h"
#include "platform/tween/TweenTrack.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxMoves = 1000;

glm::vec3 RandomDirection(Random& random) {
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    const float len = glm::length(v);
    if (len > 0.05f && len <= 1.0f) return v / len;
  }
  return {1, 0, 0};
}

// Any unit axis at right angles to the unit vector d.
glm::vec3 PerpendicularAxis(const glm::vec3& d, Random& random) {
  glm::vec3 axis = glm::cross(d, RandomDirection(random));
  const float len = glm::length(axis);
  if (len > 1e-3f) return axis / len;
  axis = glm::cross(d, std::abs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  return glm::normalize(axis);
}

class ShakeTrack final : public detail::TweenTrack {
 public:
  ShakeTrack(int moves, const glm::vec3& strength, float spreadDegrees, bool fadeOut)
      : moves_(moves), strength_(strength), spread_(spreadDegrees), fadeOut_(fadeOut) {}

  void Begin(Object& target) override {
    start_ = static_cast<Transform&>(target).LocalScale();
    Random* random = nullptr;
    if (Runtime* rt = Runtime::TryCurrent())
      if (auto* server = rt->GetServer<TweenServer>()) random = &server->EffectRandom();
    Random fallback;
    Random& r = random ? *random : fallback;

    // Offsets at the ends of the moves: 0 at the start and the end, random turns in between.
    points_.assign(std::size_t(moves_) + 1, glm::vec3(0));
    glm::vec3 dir = RandomDirection(r);
    for (int k = 1; k < moves_; ++k) {
      if (k > 1) {
        // Each move heads roughly back the way the previous one came, spread by up to the randomness.
        const float angle = glm::radians(r.Range(-spread_, spread_));
        dir = glm::normalize(glm::angleAxis(angle, PerpendicularAxis(dir, r)) * -dir);
      }
      const float fade = fadeOut_ ? float(moves_ - k) / float(moves_) : 1.0f;
      points_[std::size_t(k)] = dir * strength_ * fade;
    }
  }

  void Apply(Object& target, float progress, double) override {
    const double p = std::clamp(double(progress), 0.0, 1.0);
    const double s = p * moves_;
    const int k = std::min(int(std::floor(s)), moves_ - 1);  // s lies in [0, moves_]
    const float f = float(s - k);
    const glm::vec3 offset = points_[std::size_t(k)] + (points_[std::size_t(k) + 1] - points_[std::size_t(k)]) * f;
    static_cast<Transform&>(target).SetLocalScale(start_ + offset);
  }

 private:
  int moves_;
  glm::vec3 strength_;
  float spread_;
  bool fadeOut_;
  glm::vec3 start_{1};
  std::vector<glm::vec3> points_;
};

}  // namespace

namespace tween {

Tween ShakeScale(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                 bool fadeOut, ShakeRandomness mode) {
  // Moves in all: vibrato per second of duration, at least two (out and back).
  const double wanted = double(std::max(vibrato, 0)) * double(duration);
  const int moves = wanted >= 2.0 ? (wanted < double(kMaxMoves) ? int(wanted) : kMaxMoves) : 2;
  if (!(randomness >= 0.0f)) randomness = 0.0f;  // also NaN
  randomness = std::min(randomness, 180.0f);
  const float spread = mode == ShakeRandomness::Full ? randomness : randomness / 3.0f;
  return engine::detail::StartTrack(transform, std::make_unique<ShakeTrack>(moves, strength, spread, fadeOut),
                                    duration);
}

}  // namespace tween
}  // namespace engine
