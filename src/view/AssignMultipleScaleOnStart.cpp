#include "view/AssignMultipleScaleOnStart.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void AssignMultipleScaleOnStart::OnEnable() {
  if (AnimateWhenEnabled && !ObjToScale.empty()) AssignScales();
}

void AssignMultipleScaleOnStart::OnDisable() {
  for (const auto& object : ObjToScale)
    if (auto* t = object.Get()) engine::tween::PauseTweensOf(*t);
}

void AssignMultipleScaleOnStart::AssignScales() {
  float delay = initialDelay;
  for (std::size_t i = 0; i < ObjToScale.size(); ++i, delay += DelayFactor) {
    engine::Transform* t = ObjToScale[i].Get();
    if (!t) {
      LOG_WARN("AssignScales on '{}': object {} is missing; skipped", Owner().Name(), i);
      continue;
    }
    engine::tween::PauseTweensOf(*t);
    t->SetLocalScale(ScaleStart);
    engine::tween::Scale(*t, ScaleEnd, speed).SetEase(SpeedType).SetDelay(delay);
  }
}
