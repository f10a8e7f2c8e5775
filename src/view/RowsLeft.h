#pragma once
// How far down the tower the balls still have to go, during the drop: "N ROWS TO GO" under the gold
// counter, counting down as rows are released, with a short pulse of the label on every release.
#include "platform/core/Component.h"

#include <string>

namespace engine {
class UIText;
}
class Slab_Creatioin_Manager;

class RowsLeft : public engine::Component {
  ENGINE_COMPONENT(RowsLeft)
 public:
  engine::Ref<engine::UIText> label;
  engine::Ref<Slab_Creatioin_Manager> builder;
  float pulseSeconds = 0.3f;
  float pulseGrowth = 0.35f;

  // Rows not yet released (the last platform not counted); -1 before the tower is built.
  int Left() const { return left_; }
  void OnLateUpdate() override;

 private:
  int Count() const;
  int left_ = -1;
  float pulse_ = 0;
};
