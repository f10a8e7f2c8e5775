#pragma once
// A small "+1" that rises and fades over a golden slab each time it pays out, so every golden hit reads
// as gold earned. Labels are pooled on an overlay canvas and placed at the slab's point on the screen.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

#include <vector>

namespace engine {
class Canvas;
class UIText;
}  // namespace engine

class GoldHitPopups : public engine::Component {
  ENGINE_COMPONENT(GoldHitPopups)
 public:
  engine::Ref<engine::Canvas> canvas;               // an overlay canvas
  std::vector<engine::Ref<engine::UIText>> labels;  // the pool, made by the scene
  float seconds = 0.7f;
  float rise = 90.0f;  // canvas units

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void GoldAdded(int amount, engine::SceneObject* source, float delay);

 private:
  struct Live {
    glm::vec2 at{0};
    float age = -1;  // < 0: free
  };
  std::vector<Live> live_;
  std::size_t next_ = 0;
};
