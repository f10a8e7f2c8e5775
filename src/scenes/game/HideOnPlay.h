#pragma once
// Scene glue: hides some objects a moment after play starts (the merge table's slot pads, which would
// otherwise fill the view once the camera moves in over the table).
#include "platform/core/Component.h"

#include <vector>

namespace scenes {

class HideOnPlay : public engine::Component {
  ENGINE_COMPONENT(HideOnPlay)
 public:
  static constexpr float kDelay = 0.3f;  // the table balls have left for the funnels by then
  std::vector<engine::Ref<engine::SceneObject>> targets;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayStarted();
};

}  // namespace scenes
