// The renderer after its GL objects were dropped and made again (what a lost and restored WebGL context
// asks of it): while they are gone nothing is drawn or read, and once rebuilt the same scene gives the
// same picture, its meshes and textures uploaded again from their CPU copies, with each way of smoothing.
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/sdl/EdgeSmoothing.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Screenshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace engine;

// A lit quad, a textured one, a half-transparent one, and a UI badge with its own texture.
void BuildScene(Runtime& rt) {
  SceneObject* cam = rt.CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
  rt.CreateObject("Light")->AddComponent<Light>()->intensity = 0.6f;
  SceneObject* lit = rendertest::AddQuad(rt, "Lit", {-1.5f, 1.5f, 0}, Material::Create("lit", {0, 1, 0, 1}, Shading::Lit));
  lit->GetTransform().SetEulerAngles({0, 0, 20});
  auto textured = Material::Create("textured", {1, 1, 1, 1}, Shading::Unlit);
  textured->texture = rendertest::QuadrantTexture();
  rendertest::AddQuad(rt, "Textured", {1.5f, 1.5f, 0}, textured);
  auto glass = Material::Create("glass", {1, 0.5f, 0, 0.5f}, Shading::Unlit);
  glass->transparent = true;
  rendertest::AddQuad(rt, "Glass", {0, -1.5f, 0}, glass);
  SceneObject* canvas = rt.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  RectTransform* badge = rendertest::AddRect(rt, canvas, "Badge", {0, 0}, {80, 80}, {100, 100});
  auto* image = badge->Owner().AddComponent<UIImage>();
  image->sprite = rendertest::WholeSprite(rendertest::QuadrantTexture());
}

struct Case {
  const char* name;
  int multisamples;
  EdgeSmoothing smoothing;
};

class GpuRebuild : public ::testing::TestWithParam<Case> {};

TEST_P(GpuRebuild, NothingIsDrawnWhileReleasedAndTheRebuiltRendererDrawsTheSamePicture) {
  Runtime rt;
  SdlVideo video = rendertest::OpenTestVideo(rt, GlProfile::Es30, 360, 640, GetParam().multisamples, GetParam().smoothing);
  RENDER_TEST_REQUIRE_GL(video);
  BuildScene(rt);
  rt.StepFrame(1.0f / 60.0f);
  Image before;
  ASSERT_TRUE(CaptureFrame(rt, before));
  const SmoothingMethod method = video.backend->Smoothing();

  video.backend->ReleaseGpu();
  EXPECT_TRUE(video.backend->GpuLost());
  EXPECT_FALSE(video.backend->Ready());
  rt.StepFrame(1.0f / 60.0f);
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  EXPECT_FALSE(video.backend->ReadPixels(pixels, width, height)) << "a released renderer has no picture to read";
  EXPECT_EQ(video.backend->DrawCalls(), 0);

  ASSERT_TRUE(video.backend->RebuildGpu());
  EXPECT_FALSE(video.backend->GpuLost());
  EXPECT_EQ(video.backend->Smoothing(), method);
  rt.StepFrame(1.0f / 60.0f);
  Image after;
  ASSERT_TRUE(CaptureFrame(rt, after));
  ASSERT_EQ(after.width, before.width);
  ASSERT_EQ(after.height, before.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i];
  EXPECT_EQ(differing, 0u) << "of " << before.rgba.size() << " bytes";
}

// The shaders asked for when the window opens are waited for there, in budgeted steps before the first
// frame (the browser's way), after a fence says the driver got through them, or by the first frame
// itself: the same picture every way, and a step with no budget finishes one program at a time (the edge
// pass's two as one) until none is left.
TEST(ShaderSteps, EveryWayOfWaitingForTheShadersGivesTheSamePicture) {
  enum class Way { AtOpen, InSteps, AfterFence, AtFirstFrame };
  std::vector<Image> pictures;
  for (Way way : {Way::AtOpen, Way::InSteps, Way::AfterFence, Way::AtFirstFrame}) {
    Runtime rt;
    SdlVideo video = rendertest::OpenTestVideo(rt, GlProfile::Es30, 360, 640, 4, EdgeSmoothing::EdgePass,
                                               way == Way::AtOpen);
    RENDER_TEST_REQUIRE_GL(video);
    EXPECT_EQ(video.backend->ShadersPending(), way != Way::AtOpen);
    if (way == Way::InSteps) {
      int steps = 1;
      while (!video.backend->FinishShadersStep(0)) ASSERT_LE(++steps, 5) << "the steps never end";
      EXPECT_EQ(steps, 5) << "one program a step: mesh, shadowed mesh, flat, background, the edge pass";
      EXPECT_TRUE(video.backend->FinishShadersStep(0)) << "nothing left stays finished";
    }
    if (way == Way::AfterFence) {
      video.backend->SetShaderCompletion(GlRenderBackend::ShaderCompletion::Fence);
      // Steps before the fence is signalled finish nothing; after it one program each (no budget). A
      // fence that never says is given up on after a few seconds.
      int finishing = 0;
      const auto start = std::chrono::steady_clock::now();
      while (!video.backend->FinishShadersStep(0)) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "the steps never end";
        if (video.backend->ShadersPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++finishing;
      }
      EXPECT_GE(finishing, 4) << "the fence hands the programs over in steps, not all in one";
      EXPECT_FALSE(video.backend->ShadersPending());
    }
    BuildScene(rt);
    rt.StepFrame(1.0f / 60.0f);
    EXPECT_TRUE(video.backend->Ready());
    EXPECT_EQ(video.backend->Smoothing(), SmoothingMethod::EdgePass);
    EXPECT_GT(video.backend->DrawCalls(), 0);
    pictures.emplace_back();
    ASSERT_TRUE(CaptureFrame(rt, pictures.back()));
  }
  for (std::size_t i = 1; i < pictures.size(); ++i) {
    ASSERT_EQ(pictures[i].rgba.size(), pictures[0].rgba.size());
    EXPECT_TRUE(pictures[i].rgba == pictures[0].rgba) << "way " << i << " drew another picture";
  }
}

INSTANTIATE_TEST_SUITE_P(Smoothing, GpuRebuild,
                         ::testing::Values(Case{"Multisample", 4, EdgeSmoothing::Multisample},
                                           Case{"EdgePass", 4, EdgeSmoothing::EdgePass},
                                           Case{"None", 1, EdgeSmoothing::Auto}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
