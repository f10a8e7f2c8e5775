// The 32 parts of a ring, each placed by its own turn, meet without a single pixel of crack
// between them, seen from above and from the play camera's slant, at many turns of the ring.
#include "support/render_gl_support.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "scenes/assets/TowerMeshes.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

bool IsPart(uint32_t rgba) { return (rgba >> 24) > 200 && ((rgba >> 8) & 255) < 60; }  // red, not blue

// Pixels that are not the parts' red while both neighbours across them (left and right, or above and
// below) are: holes one pixel wide, which only a seam between two parts can make in a whole disc.
int CrackPixels(const Image& image) {
  int cracks = 0;
  for (int y = 1; y + 1 < image.height; ++y)
    for (int x = 1; x + 1 < image.width; ++x) {
      if (IsPart(image.PixelAt(x, y))) continue;
      const bool acrossX = IsPart(image.PixelAt(x - 1, y)) && IsPart(image.PixelAt(x + 1, y));
      const bool acrossY = IsPart(image.PixelAt(x, y - 1)) && IsPart(image.PixelAt(x, y + 1));
      if (acrossX || acrossY) ++cracks;
    }
  return cracks;
}

TEST(RingSeams, PartsOfAWholeRingLeaveNoCracks) {
  Runtime rt;
  // One sample a pixel: a crack shows whole instead of blended away.
  engine::SdlVideo video = rendertest::OpenTestVideo(rt, GlProfile::Core33, 720, 1280, 1);
  RENDER_TEST_REQUIRE_GL(video);

  SceneObject* cam = rt.CreateObject("cam");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 1, 1};
  SceneObject* ring = rt.CreateObject("ring");
  const MaterialPtr red = Material::Create("red", {1, 0, 0, 1}, Shading::Unlit);
  // Parts with no hole in the middle: the rim of a hole seen at a slant would be one pixel thin too.
  const MeshPtr mesh = assets::RingPartMesh({0.0f, 1.45f, 0.26f});
  for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
    SceneObject* part = rt.CreateObject("part", ring);
    part->GetTransform().SetLocalEulerAngles({0, j * assets::kRingPartDegrees, 0});
    part->AddComponent<MeshFilter>(mesh);
    part->AddComponent<MeshRenderer>(red);
  }

  struct View {
    glm::vec3 position, euler;
  };
  const View views[] = {{{0, 3.2f, 0}, {90, 0, 0}}, {{0, 2.4f, -4.3f}, {40, 0, 0}}, {{0, 0.9f, -3.2f}, {12, 0, 0}}};
  int cracks = 0;
  for (const View& v : views) {
    cam->GetTransform().SetPosition(v.position);
    cam->GetTransform().SetEulerAngles(v.euler);
    for (int turn = 0; turn < 12; ++turn) {
      ring->GetTransform().SetEulerAngles({0, turn * 2.9f + 0.37f, 0});
      rt.StepFrame(1.0f / 60.0f);
      Image frame;
      ASSERT_TRUE(CaptureFrame(rt, frame));
      cracks += CrackPixels(frame);
    }
  }
  EXPECT_EQ(cracks, 0);
}

}  // namespace
