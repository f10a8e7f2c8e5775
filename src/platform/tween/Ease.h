#pragma once
// The standard easing curves. Each maps the progress of one loop, 0..1, to an eased progress that starts
// at 0 and ends at 1 (back and elastic overshoot in between).
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in [0, 1] (t is clamped; NaN counts as 0). Exactly 0 at t = 0 and 1 at t = 1.
float EaseProgress(Ease ease, float t);

}  // namespace engine
