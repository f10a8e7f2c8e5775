// The same scene as the GL test with the headless backend: no display, nothing drawn, the same frame built.
#include "support/render_test_scene.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(RenderHeadless, BuildsTheSameFrameWithoutADisplay) {
  Runtime rt;
  auto& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  s.litB->GetMaterial().color = {0, 0, 1, 1};
  rt.StepFrame(1.0f / 60.0f);

  EXPECT_STREQ(server.Backend().Name(), "headless");
  EXPECT_EQ(static_cast<HeadlessRenderBackend&>(server.Backend()).FramesDrawn(), 1);
  const RenderStats& stats = server.LastStats();
  EXPECT_EQ(stats.passes, 1);
  EXPECT_EQ(stats.meshDraws, 4);     // back faces are left to the GPU
  EXPECT_EQ(stats.dynamicDraws, 2);  // the sprite and the particle burst
  EXPECT_EQ(stats.uiImages, 2);
  EXPECT_EQ(stats.uiTexts, 1);

  const render::DrawList& frame = server.LastFrame();
  ASSERT_EQ(frame.passes.size(), 1u);
  const render::CameraPass& pass = frame.passes[0];
  // GL eye space looks down -z: the origin, 10 units in front of the camera, is at z = -10.
  EXPECT_NEAR((pass.view * glm::vec4(0, 0, 0, 1)).z, -10.0f, 1e-4f);
  EXPECT_TRUE(frame.lighting.hasLight);
  EXPECT_NEAR(frame.lighting.lightDirection.z, 1.0f, 1e-5f);

  int green = 0, blue = 0;
  for (const auto& d : pass.opaque) {
    if (d.color == glm::vec4(0, 1, 0, 1) && d.shading == Shading::Lit) ++green;
    if (d.color == glm::vec4(0, 0, 1, 1)) ++blue;
  }
  EXPECT_EQ(green, 1);
  EXPECT_EQ(blue, 1);
  EXPECT_EQ(s.litShared->color, glm::vec4(0, 1, 0, 1));

  const render::UiDraw* label = nullptr;
  for (const auto& d : frame.ui)
    if (d.kind == render::UiDraw::Kind::Text) label = &d;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Hello");
  EXPECT_EQ(label->fontSize, 60);
  EXPECT_EQ(label->rect, glm::vec4(20, 1070, 380, 100));
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 0u);
}

TEST(RenderHeadless, ComponentsWithoutARenderServerDoNothingAndSayItOnce) {
  Runtime rt;  // no server at all
  log::Clear();
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  s.litA->GetMaterial().color = {1, 1, 1, 1};
  rt.RunFrames(3, 1.0f / 60.0f);
  EXPECT_TRUE(s.particles->IsPlaying());  // state still works; nothing simulates it
  EXPECT_EQ(s.particles->ParticleCount(), 0);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 0u);
}

}  // namespace

// A still picture is drawn once: frames that would draw it again are not handed to the backend, until
// something moves or changes colour, a redraw is asked for (the window was uncovered), or a screenshot is
// taken. Off (the default), every frame is drawn.
namespace {

TEST(RenderHeadless, StillFramesAreDrawnOnceWhenAsked) {
  Runtime rt;
  auto& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  auto& backend = static_cast<HeadlessRenderBackend&>(server.Backend());
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  rt.RunFrames(3, 1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), 3) << "off: every frame is drawn";

  server.SetSkipsStillFrames(true);
  rt.RunSeconds(1.0, 1.0f / 60.0f);  // the particle burst plays out, then nothing moves
  const int settled = backend.FramesDrawn();
  rt.RunFrames(30, 1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), settled) << "a still frame was drawn again";
  EXPECT_FALSE(server.LastFrameDrawn());

  s.litB->GetMaterial().color = {0, 0, 1, 1};
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), settled + 1) << "a colour change must be drawn";
  EXPECT_TRUE(server.LastFrameDrawn());
  s.litB->Owner().GetTransform().SetPosition(s.litB->Owner().GetTransform().Position() + glm::vec3(0.01f, 0, 0));
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), settled + 2) << "a move must be drawn";
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), settled + 2);

  server.RequestRedraw();
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(backend.FramesDrawn(), settled + 3) << "an asked-for redraw";
  server.DrawCurrentFrame();
  EXPECT_EQ(backend.FramesDrawn(), settled + 4) << "a screenshot always draws";
}

}  // namespace
