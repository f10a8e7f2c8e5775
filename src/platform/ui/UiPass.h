#pragma once
// Turns the laid-out canvases into the UI part of a draw list: images and text labels,
// in the canvases' drawing order.
#include "platform/core/Input.h"
#include "platform/render/DrawList.h"

#include <vector>

namespace engine {
struct UIElementLayout;
}

namespace engine::ui_pass {

// Lays out every active canvas and appends their draws.
void Collect(const ScreenInfo& screen, std::vector<render::UiDraw>& out);
// Appends the draws of elements already laid out (LayoutCanvas), in their order.
void Collect(const std::vector<UIElementLayout>& layout, std::vector<render::UiDraw>& out);
// Same, into out[used...] reusing the elements there (render::Reuse); `used` counts what is filled.
void Collect(const std::vector<UIElementLayout>& layout, std::vector<render::UiDraw>& out, std::size_t& used);

}  // namespace engine::ui_pass
