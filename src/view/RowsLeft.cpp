#include "view/RowsLeft.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"
#include "tower/Slab_Break_Point.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <algorithm>
#include <cmath>

int RowsLeft::Count() const {
  const Slab_Creatioin_Manager* b = builder.Get();
  if (!b || b->BreakPoints().empty()) return -1;
  int left = 0;
  for (const auto& point : b->BreakPoints())
    if (const Slab_Break_Point* p = point.Get(); p && !p->Stop) ++left;
  return left;  // the last platform's point is spent from the start
}

void RowsLeft::OnLateUpdate() {
  engine::UIText* text = label.Get();
  if (!text) return;
  const int left = Count();
  if (left != left_) {
    if (left_ > 0 && left < left_) pulse_ = pulseSeconds;
    left_ = left;
    text->text = left < 0 ? std::string() : left == 1 ? "1 ROW TO GO" : std::to_string(left) + " ROWS TO GO";
  }
  float scale = 1.0f;
  if (pulse_ > 0) {
    pulse_ = std::max(0.0f, pulse_ - engine::Runtime::Current().Time().deltaTime);
    scale += pulseGrowth * std::sin(3.14159265f * (1.0f - pulse_ / pulseSeconds));
  }
  text->GetTransform().SetLocalScale(glm::vec3(scale));
}
