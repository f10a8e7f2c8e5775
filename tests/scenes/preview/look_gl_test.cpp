// The showcase scene as a player sees it, at a phone's two common sizes and in a landscape window: smooth
// edges, light that never burns a face to white, and labels on the screen and beside the tower when wide.
// Each picture is kept in the build folder (screenshots/look-WxH.png) to look at.
#include "support/render_gl_support.h"

#include "platform/render/Camera.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/preview/PreviewScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Rgb {
  int r, g, b;
};

Rgb At(const Image& image, int x, int y) {
  const uint32_t p = image.PixelAt(x, y);
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Size {
  int width, height;
};

std::string NameOf(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The showcase scene after one second, drawn in a window of its own.
struct PreviewShot {
  void Take(Size size, int multisamples, EdgeSmoothing smoothing = EdgeSmoothing::Auto) {
    video_ = rendertest::OpenTestVideo(rt_, GlProfile::Core33, size.width, size.height, multisamples, smoothing);
    if (!video_) return;
    scenes::BuildPreviewScene(rt_);
    rt_.RunFrames(60, 1.0f / 60.0f);
    ASSERT_TRUE(CaptureFrame(rt_, image_));
    ASSERT_EQ(image_.width, size.width);
    ASSERT_EQ(image_.height, size.height);
    camera_ = Camera::Main();
    ASSERT_NE(camera_, nullptr);
    for (SceneObject* root : rt_.RootObjects())
      for (UIText* text : root->GetComponentsInChildren<UIText>())
        labels_.push_back(text->Owner().GetComponent<RectTransform>()->ScreenRect());
  }

  // The tower's screen span across: the outer edge of its top rows, all the way round.
  void TowerColumn(float& left, float& right) const {
    left = 1e9f;
    right = -1e9f;
    const float radius = assets::RingShape{}.outerRadius;
    for (int row = 0; row < 6; ++row)
      for (int k = 0; k < 64; ++k) {
        const float a = glm::radians(k * 360.0f / 64.0f);
        const float x = camera_->WorldToScreenPoint({radius * std::sin(a), -0.7f * row, radius * std::cos(a)}).x;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  }

  // Rows across the left edge of the tower (sky on one side, a slab on the other) whose edge pixel is a
  // blend of the two, as multisampling or the edge pass leaves it: between them, not near either. Out of
  // `rows` looked at.
  int BlendedEdgeRows(int& rows) const {
    const int top = int(camera_->WorldToScreenPoint({0, 0, 0}).y);
    const int bottom = int(camera_->WorldToScreenPoint({0, -4.2f, 0}).y);
    const int centre = image_.width / 2;
    int blended = 0;
    rows = 0;
    for (int y = std::max(bottom, 2); y < std::min(top, image_.height - 2); y += 3) {
      const Rgb sky = At(image_, 1, y);
      int x = 1;
      while (x < centre && Distance(At(image_, x, y), sky) < 24) ++x;
      if (x >= centre - 4) continue;
      const Rgb edge = At(image_, x, y), slab = At(image_, x + 2, y);
      const glm::vec3 from(sky.r, sky.g, sky.b), to(slab.r, slab.g, slab.b), at(edge.r, edge.g, edge.b);
      const float span = glm::dot(to - from, to - from);
      if (span < 60.0f * 60.0f) continue;  // a slab too like the sky to tell
      ++rows;
      const float t = glm::dot(at - from, to - from) / span;
      const float offLine = glm::length(at - (from + t * (to - from)));
      if (t > 0.12f && t < 0.88f && offLine < 0.25f * std::sqrt(span)) ++blended;
    }
    return blended;
  }

  bool InLabel(int x, int y) const {
    for (const UIRect& r : labels_)
      if (x >= r.x - 2 && x <= r.x + r.w + 2 && y >= r.y - 2 && y <= r.y + r.h + 2) return true;
    return false;
  }

  Runtime rt_;
  SdlVideo video_;
  Image image_;
  Camera* camera_ = nullptr;
  std::vector<UIRect> labels_;
};

class PreviewLook : public ::testing::TestWithParam<Size>, protected PreviewShot {};

TEST_P(PreviewLook, SmoothEdgesSoftLightAndLabelsClearOfTheTower) {
  Take(GetParam(), 4);
  RENDER_TEST_REQUIRE_GL(video_);
  const std::filesystem::path folder = MT_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePng((folder / ("look-" + NameOf(GetParam()) + ".png")).string(), image_));

  // Slab edges against the sky are blended, not stair-stepped. (Where the tower's side runs straight up,
  // a row's edge may land on whole pixels; with one sample a pixel almost no row is blended.)
  int rows = 0;
  const int blended = BlendedEdgeRows(rows);
  EXPECT_GT(rows, 20);
  EXPECT_GT(blended, rows / 3) << blended << " of " << rows << " edge rows blended";

  // Nothing of the scene is pure white: the brightest lit face (the pole's pale top) stays below it.
  int white = 0, brightest = 0;
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) {
      if (InLabel(x, y)) continue;
      const Rgb p = At(image_, x, y);
      brightest = std::max(brightest, std::min({p.r, p.g, p.b}));
      if (p.r == 255 && p.g == 255 && p.b == 255) ++white;
    }
  EXPECT_EQ(white, 0);
  EXPECT_GT(brightest, 180);  // but it is still bright: soft, not dull

  // The labels lie on the screen; in a landscape window they stand beside the tower, not over it.
  ASSERT_EQ(labels_.size(), 2u);
  float left = 0, right = 0;
  TowerColumn(left, right);
  for (const UIRect& r : labels_) {
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.x + r.w, float(image_.width));
    EXPECT_LE(r.y + r.h, float(image_.height));
    if (image_.width > image_.height) {
      EXPECT_TRUE(r.x + r.w < left || r.x > right) << "label " << r.x << ".." << r.x + r.w << " over the tower "
                                                   << left << ".." << right;
    }
  }
  // The whole width of the tower is on screen.
  EXPECT_GT(left, 0.0f);
  EXPECT_LT(right, float(image_.width));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PreviewLook, ::testing::Values(Size{720, 1280}, Size{1080, 1920}, Size{1280, 720}),
                         [](const auto& info) { return NameOf(info.param); });

// Software renderers smooth by the edge pass (the test above): multisampling, where the driver has it,
// passes the same check.
TEST(PreviewLookEdges, MultisamplingBlendsThemToo) {
  PreviewShot shot;
  shot.Take({720, 1280}, 4, EdgeSmoothing::Multisample);
  RENDER_TEST_REQUIRE_GL(shot.video_);
  if (shot.video_.backend->Smoothing() != SmoothingMethod::Multisample) GTEST_SKIP() << "no multisampling here";
  int rows = 0;
  const int blended = shot.BlendedEdgeRows(rows);
  EXPECT_GT(rows, 20);
  EXPECT_GT(blended, rows / 3) << blended << " of " << rows;
}

// The edge checks above are worth something only because hard edges fail them.
TEST(PreviewLookEdges, OneSampleAPixelLeavesThemStepped) {
  PreviewShot shot;
  shot.Take({720, 1280}, 1);
  RENDER_TEST_REQUIRE_GL(shot.video_);
  int rows = 0;
  const int blended = shot.BlendedEdgeRows(rows);
  EXPECT_GT(rows, 20);
  EXPECT_LT(blended, rows / 10) << blended << " of " << rows;
}

}  // namespace
