// The render server draws the canvases it learns of from the UI: also when it ran frames before the first
// canvas of the process was enabled (each test runs in a process of its own).
#include "ui_test_helpers.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/ui/UIImage.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(CanvasLayers, ARenderServerOlderThanTheFirstCanvasDrawsIt) {
  Runtime rt;
  auto& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(server.LastStats().uiImages, 0);

  SceneObject* canvas = uitest::MakeCanvas(rt);
  RectTransform* rect = uitest::MakeRect(rt, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  rect->Owner().AddComponent<UIImage>()->color = {1, 0, 0, 1};
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(server.LastStats().uiImages, 1);
  ASSERT_EQ(server.LastFrame().ui.size(), 1u);
  EXPECT_EQ(server.LastFrame().ui[0].color, glm::vec4(1, 0, 0, 1));

  canvas->SetActive(false);
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(server.LastFrame().ui.empty());
}

}  // namespace
