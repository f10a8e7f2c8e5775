// Smooth edges without multisampling: which renderers get the edge pass, and what the pass does to a
// frame (slanted 3D edges blended; flat areas and the UI, drawn after it, left exactly as drawn).
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/sdl/EdgeSmoothing.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace engine;

// The cases fix an order of precedence. One sample or none gives None, even when EdgePass is asked
// for; next an explicit wish wins whatever the renderer; only Auto goes by the renderer's name,
// and an empty name gets multisampling.
TEST(EdgeSmoothingChoice, SoftwareRenderersGetThePassOthersMultisamplingAndOneSampleNothing) {
  struct Case {
    int samples;
    EdgeSmoothing wanted;
    const char* renderer;
    SmoothingMethod expected;
  };
  // The two WebKit rows belong together: the bare name gets multisampling, and the same name
  // inside a "software rasterizer" text gets the edge pass.
  const Case cases[] = {
      {4, EdgeSmoothing::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", SmoothingMethod::EdgePass},
      {4, EdgeSmoothing::Auto, "softpipe", SmoothingMethod::EdgePass},
      {4, EdgeSmoothing::Auto, "Google SwiftShader", SmoothingMethod::EdgePass},
      {4, EdgeSmoothing::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
       SmoothingMethod::EdgePass},
      {4, EdgeSmoothing::Auto, "software rasterizer (timing probe 40 ms; WebKit WebGL)", SmoothingMethod::EdgePass},
      {4, EdgeSmoothing::Auto, "WebKit WebGL", SmoothingMethod::Multisample},
      {4, EdgeSmoothing::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", SmoothingMethod::Multisample},
      {4, EdgeSmoothing::Auto, "", SmoothingMethod::Multisample},
      {4, EdgeSmoothing::Multisample, "llvmpipe (LLVM 15.0.6, 256 bits)", SmoothingMethod::Multisample},
      {4, EdgeSmoothing::EdgePass, "Adreno (TM) 640", SmoothingMethod::EdgePass},
      {1, EdgeSmoothing::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", SmoothingMethod::None},
      {0, EdgeSmoothing::EdgePass, "Adreno (TM) 640", SmoothingMethod::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSmoothing(c.samples, c.wanted, c.renderer), c.expected)
        << c.samples << " samples, " << int(c.wanted) << ", \"" << c.renderer << "\"";
}

// A non-empty error means that no video could be opened; the image is then empty and drawn stays
// false, so callers look at error first.
struct Shot {
  Image image;
  bool drawn = false;
  std::string error;
};

// A white unlit square turned 20 degrees on black, and a white UI square turned the same way in a corner.
Shot Take(GlProfile profile, int multisamples, EdgeSmoothing smoothing, SmoothingMethod expected) {
  Shot shot;
  Runtime rt;
  SdlVideo video = rendertest::OpenTestVideo(rt, profile, 360, 640, multisamples, smoothing);
  if (!video) {
    shot.error = video.error;
    return shot;
  }
  // Checked here because a wrong method would make the later comparison of the two frames
  // meaningless. It doesn't stop the function, so the picture is still taken.
  EXPECT_EQ(video.backend->Smoothing(), expected);
  SceneObject* cam = rt.CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->backgroundColor = {0, 0, 0, 1};
  SceneObject* square = rendertest::AddQuad(rt, "Square", {0, 1.5f, 0}, Material::Create("white", {1, 1, 1, 1}, Shading::Unlit));
  // The tilt is needed: the edges of an upright square would run along the pixel grid and give the
  // pass no slanted steps to blend.
  square->GetTransform().SetEulerAngles({0, 0, 20});
  square->GetTransform().SetLocalScale({2, 2, 1});
  SceneObject* canvas = rt.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  RectTransform* badge = rendertest::AddRect(rt, canvas, "Badge", {0, 0}, {90, 90}, {100, 100});
  badge->GetTransform().SetEulerAngles({0, 0, 20});
  badge->Owner().AddComponent<UIImage>()->color = {1, 1, 1, 1};
  rt.StepFrame(1.0f / 60.0f);
  // The pixels go into shot, which outlives the runtime and the window, so two shots from separate
  // runtimes can be compared afterwards.
  shot.drawn = CaptureFrame(rt, shot.image);
  return shot;
}

// Takes the green byte (red is the top one). One channel is enough, as the scene is only black,
// white and blends of the two.
int Grey(const Image& image, int x, int y) { return int(image.PixelAt(x, y) >> 16 & 255); }

// With one canvas unit to a pixel, the 100-unit badge centred on 90, 90 and turned 20 degrees
// reaches 50 * (cos 20 + sin 20), about 64, each way. It covers 26 to 154, so the 200-pixel corner
// holds it with room to spare.
bool InBadge(int x, int y) { return x < 200 && y < 200; }

class EdgePassGl : public ::testing::TestWithParam<GlProfile> {};

TEST_P(EdgePassGl, BlendsSlantedSceneEdgesAndLeavesFlatAreasAndTheUiAsDrawn) {
  const Shot plain = Take(GetParam(), 1, EdgeSmoothing::Auto, SmoothingMethod::None);
  if (!plain.error.empty()) GTEST_SKIP() << "no OpenGL context: " << plain.error;
  // Asks for EdgePass by name, because Auto would choose multisampling on a hardware renderer and
  // the pass would go untested there.
  const Shot smooth = Take(GetParam(), 4, EdgeSmoothing::EdgePass, SmoothingMethod::EdgePass);
  ASSERT_TRUE(plain.drawn && smooth.drawn);
  const Image& a = plain.image;
  const Image& b = smooth.image;
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);

  int squareRows = 0, blended = 0, hardInPlain = 0, changedFlat = 0, changedUi = 0;
  for (int y = 0; y < a.height; ++y) {
    bool rowHasSquare = false;
    for (int x = 0; x < a.width; ++x) {
      const int g = Grey(b, x, y);
      if (InBadge(x, y)) {
        // The UI is compared exactly, with no tolerance: it is slanted like the square, so a pass
        // that ran over it would change its edge pixels. The continue keeps the badge out of the
        // scene's counts.
        changedUi += a.PixelAt(x, y) != b.PixelAt(x, y);
        continue;
      }
      rowHasSquare = rowHasSquare || Grey(a, x, y) > 128;
      // Values from 31 to 224 count as in between; the margins at both ends keep near-black and
      // near-white from passing as blends.
      hardInPlain += Grey(a, x, y) > 30 && Grey(a, x, y) < 225;
      blended += g > 30 && g < 225;
      bool flat = true;  // the plain frame's 3x3 neighbourhood is all one colour
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = a.PixelAt(x + dx, y + dy) == a.PixelAt(x, y) || x + dx < 0 ||
                                                          y + dy < 0 || x + dx >= a.width || y + dy >= a.height;
      // Pixels next to an edge may change, since blending works there; a pixel whose surroundings
      // are all one colour may not.
      changedFlat += flat && a.PixelAt(x, y) != b.PixelAt(x, y);
    }
    squareRows += rowHasSquare;
  }
  // A blank frame would pass the checks for zero below, so first make sure that the square is
  // really there.
  ASSERT_GT(squareRows, 100);
  EXPECT_EQ(hardInPlain, 0);  // one sample a pixel: every edge pixel is all square or all background
  // Needs more than one blended pixel a row on average. With 140 rows, softening only one of the
  // two edges by one pixel each gives 140 and fails.
  EXPECT_GT(blended, squareRows) << "of " << squareRows << " rows, each crossing two edges";
  EXPECT_EQ(changedFlat, 0);
  EXPECT_EQ(changedUi, 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, EdgePassGl, ::testing::Values(GlProfile::Core33, GlProfile::Es30),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

}  // namespace
