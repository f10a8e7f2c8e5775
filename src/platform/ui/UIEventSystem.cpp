#include "platform/ui/UIEventSystem.h"

#include "platform/core/CallLogged.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitTest.h"
#include "platform/ui/UILayout.h"

namespace engine {

void UIEventSystem::BeginFrame() {
  auto* pointer = runtime_.GetServer<PointerInput>();
  if (!pointer) return;
  for (const PointerEvent& e : pointer->FrameEvents()) Dispatch(e);
}

void UIEventSystem::Dispatch(const PointerEvent& event) {
  switch (event.type) {
    case PointerEventType::Down: Down(event.position); break;
    case PointerEventType::Up: Up(event.position); break;
    case PointerEventType::Move: break;  // drags read the pointer state
  }
}

void UIEventSystem::Down(const glm::vec2& position) {
  if (pressState_ != Press::None) return;  // one pointer: a second press before the release is ignored
  const UIHit hit = HitTestUI(LayoutAllCanvases(runtime_.Screen()), position);
  if (hit.blocked) {
    pressState_ = Press::Ui;
    pressedButton_ = hit.button;
    if (hit.button) hit.button->SetPressed(true);
    return;
  }
  pressState_ = Press::PlayArea;
  pressedAreas_.clear();
  for (PlayArea* area : PlayArea::ActiveAreas())
    if (area->Covers(position)) pressedAreas_.emplace_back(area);
  const auto areas = pressedAreas_;
  for (const auto& ref : areas)
    if (PlayArea* area = ref.Get(); area && area->IsActiveAndEnabled())
      CallLogged("pointer-down handler", [&] { area->OnPointerDown.Raise(); });
}

void UIEventSystem::Up(const glm::vec2& position) {
  const Press state = pressState_;
  pressState_ = Press::None;
  if (state == Press::Ui) {
    UIButton* pressed = pressedButton_.Get();
    pressedButton_.Reset();
    if (!pressed) return;
    pressed->SetPressed(false);
    // Click only when released over the same button, and it still takes presses.
    const UIHit hit = HitTestUI(LayoutAllCanvases(runtime_.Screen()), position);
    if (hit.button == pressed && pressed->AcceptsPointer()) pressed->Click();
  } else if (state == Press::PlayArea) {
    const auto areas = std::move(pressedAreas_);
    pressedAreas_.clear();
    for (const auto& ref : areas)
      if (PlayArea* area = ref.Get(); area && area->IsActiveAndEnabled())
        CallLogged("pointer-up handler", [&] { area->OnPointerUp.Raise(); });
  }
}

}  // namespace engine
