#include "view/AssignMultiplePosition.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"


void AssignMultiplePosition::OnEnable() {
  if (AnimateWhenEnabled && !ObjToPosition.empty()) AssignPosition();
}

void AssignMultiplePosition::OnDisable() {
  for (const auto& element : ObjToPosition)
    if (auto* rect = element.Get()) engine::tween::PauseTweensOf(rect->GetTransform());
}

void AssignMultiplePosition::AssignPosition() { Slide(true, PositionsEnd, "AssignPosition"); }

void AssignMultiplePosition::CloseEverything() { Slide(false, PositionsStart, "CloseEverything"); }

void AssignMultiplePosition::Slide(bool snapToStart, const std::vector<glm::vec3>& to, const char* operation) {
  float delay = initialDelay;
  for (std::size_t i = 0; i < ObjToPosition.size(); ++i, delay += DelayFactor) {
    engine::RectTransform* rect = ObjToPosition[i].Get();
    if (!rect) {
      LOG_WARN("{} on '{}': element {} is missing; skipped", operation, Owner().Name(), i);
      continue;
    }
    engine::tween::PauseTweensOf(rect->GetTransform());
    if (i >= PositionsStart.size() || i >= PositionsEnd.size()) {
      LOG_ERROR("{} on '{}': element {} has no start or end position; skipped", operation, Owner().Name(), i);
      continue;
    }
    if (snapToStart) rect->SetAnchoredPosition(glm::vec2(PositionsStart[i]));
    engine::tween::AnchorPos(*rect, glm::vec2(to[i]), speed).SetEase(SpeedType).SetDelay(delay);
  }
}
