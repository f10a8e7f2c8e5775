#include "view/FPSCounter.h"

#include "platform/core/Runtime.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counter {
  Counter() {
    SceneObject* o = rt.CreateObject("FPS");
    label = o->AddComponent<UIText>();
    fps = o->AddComponent<FPSCounter>();
    fps->m_Text = label;
  }
  Runtime rt;
  UIText* label = nullptr;
  FPSCounter* fps = nullptr;
};

TEST(TweenFxFpsCounter, ShowsTheTruncatedRateAndTheInfiniteRateAsInt32Minimum) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "-2147483648 FPS"},  // zero frame time: +inf, converted by the fixed rule
      {1.0f / 16.0f, "16 FPS"},
      {0.3f, "3 FPS"},            // 3.33: cut, not rounded
      {0.6f, "1 FPS"},            // 1.67: cut, not rounded up
      {0.009f, "111 FPS"},
  };
  for (const auto& [frameTime, shown] : cases) {
    Counter c;  // the first frame's smoothed time is the frame time itself
    c.rt.StepFrame(frameTime);
    EXPECT_EQ(c.label->text, shown) << frameTime;
  }
}

TEST(TweenFxFpsCounter, WithARefreshIntervalTheValueChangesAboutTwiceASecondAndIsRewrittenEveryFrame) {
  Counter c;
  c.fps->refresh = 0.5f;
  constexpr float kFrame = 1.0f / 16.0f;
  std::vector<float> refreshedAt;
  for (int frame = 1; frame <= 80; ++frame) {
    c.fps->avgFramerate = -1.0f;  // survives only the frames without a refresh
    c.label->text.clear();
    c.rt.StepFrame(kFrame);
    if (c.fps->avgFramerate != -1.0f) {
      refreshedAt.push_back(frame * kFrame);
      EXPECT_TRUE(c.label->text == "16 FPS" || c.label->text == "15 FPS") << c.label->text;
    } else {
      EXPECT_EQ(c.label->text, "-1 FPS") << "frame " << frame;
    }
  }
  ASSERT_GE(refreshedAt.size(), 8u);
  for (std::size_t i = 1; i < refreshedAt.size(); ++i) {
    const float gap = refreshedAt[i] - refreshedAt[i - 1];
    EXPECT_GE(gap, 0.5f);
    EXPECT_LE(gap, 0.5f + 2 * kFrame);
  }
}

TEST(TweenFxFpsCounter, RefreshZeroUpdatesEveryFrame) {
  Counter c;
  c.rt.StepFrame(0.0f);
  EXPECT_EQ(c.label->text, "-2147483648 FPS");
  c.rt.StepFrame(0.5f);  // smoothed: 0.8 * 0 + 0.2 * 0.5 = 0.1
  EXPECT_EQ(c.label->text, "10 FPS");
}

TEST(TweenFxFpsCounter, FormatReplacesEverySlotWithoutDecimals) {
  EXPECT_EQ(FPSCounter::FormatFramerate("{0} FPS", 60.0f), "60 FPS");
  EXPECT_EQ(FPSCounter::FormatFramerate("{0}/{0}", 59.0f), "59/59");
  EXPECT_EQ(FPSCounter::FormatFramerate("fps", 30.0f), "fps");
}

TEST(TweenFxFpsCounter, MissingLabelIsHarmless) {
  Runtime rt;
  auto* fps = rt.CreateObject("FPS")->AddComponent<FPSCounter>();
  rt.StepFrame(0.25f);
  EXPECT_EQ(fps->avgFramerate, 4.0f);
}

}  // namespace
