#pragma once
// Turns the laid-out canvases (platform/ui) into the UI part of a draw list: images and text labels,
// in the canvases' drawing order.
#include "platform/core/Input.h"
#include "platform/render/DrawList.h"

#include <vector>

namespace engine::ui_pass {

void Collect(const ScreenInfo& screen, std::vector<render::UiDraw>& out);

}  // namespace engine::ui_pass
