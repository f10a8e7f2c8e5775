#pragma once
// The play screen's panels in one place. The game's "back" (Escape, the phone's back key or gesture)
// closes the topmost open panel that can be closed; an outcome dialog is never closed this way. While a
// panel that hides what is under it is open (one with canvases to cover), the canvases below it are
// switched off, so nothing of a lower panel shows through its dimmed backdrop and nothing under it takes a
// press; the balls' numbers are hidden too, so no digits show through the backdrop either, and so are the
// controls marked HiddenUnderPanel (the table's buttons and the hands pointing at them).
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace engine {
class Canvas;
}

class PanelStack : public engine::Component {
  ENGINE_COMPONENT(PanelStack)
 public:
  struct Panel {
    engine::Ref<engine::SceneObject> object;
    std::function<void()> close;                      // empty: back leaves it open
    std::vector<engine::Ref<engine::Canvas>> covers;  // switched off while it is open
  };
  std::vector<Panel> panels;  // topmost first

  // Closes the topmost open panel that has a close; false when none was open.
  bool Back();
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Cover();
  std::vector<engine::Ref<engine::Canvas>> covered_;
};
