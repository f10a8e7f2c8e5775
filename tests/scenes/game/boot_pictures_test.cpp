// Where labels become pictures the boot screen is on the window, whole, before the publisher SDK starts;
// a window that never draws does not keep the game at the boot.
#include "flow/SDKManager.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessGameServicesSdk.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/render/RenderServer.h"
#include "platform/store/MemoryStore.h"
#include "scenes/Backends.h"
#include "scenes/game/BootPictures.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Each label takes two steps to make; a draw notes any label it got before it was made.
class LabelMaker final : public engine::RenderBackend {
 public:
  const char* Name() const override { return "label maker"; }
  bool MakesTextPictures() const override { return true; }
  bool TextMade(const engine::render::UiDraw& label) override { return steps[label.text] >= 2; }
  void PrepareText(const engine::render::UiDraw& label) override { ++steps[label.text]; }
  void Draw(const engine::render::DrawList& frame) override {
    ++drawn;
    for (const auto& d : frame.ui)
      if (d.kind == engine::render::UiDraw::Kind::Text) {
        ++labelsDrawn;
        if (steps[d.text] < 2) ++drawnUnmade;
      }
  }
  std::map<std::string, int> steps;
  int drawn = 0;
  int labelsDrawn = 0;
  int drawnUnmade = 0;
};

struct Boot {
  explicit Boot(bool buildsFrames) {
    auto maker = std::make_unique<LabelMaker>();
    backend = maker.get();
    server = &rt.AddServer<engine::RenderServer>(std::make_unique<engine::RenderServer>(std::move(maker)));
    server->SetSkipsStillFrames(true);
    server->SetBuildsFrames(buildsFrames);
    scenes::InstallHeadlessBackends(rt);
    scenes::RegisterGameScenes(rt, assets);
  }
  bool SdkStarted() { return rt.FindObjectOfType<SDKManager>() != nullptr; }
  engine::MemoryStore store;
  scenes::GameAssets assets{store, false};
  engine::Runtime rt;
  engine::RenderServer* server = nullptr;
  LabelMaker* backend = nullptr;
};

TEST(BootPictures, TheBootScreenIsDrawnWholeBeforeTheSdkStartsThenTheSplashFollows) {
  Boot boot(true);
  ASSERT_TRUE(scenes::BootPictures::Needed());
  boot.rt.Scenes().LoadScene(scenes::kBootScene);
  int frames = 0;
  while (!boot.SdkStarted() && frames < 60) {
    boot.rt.StepFrame(kDt);
    ++frames;
  }
  ASSERT_TRUE(boot.SdkStarted());
  EXPECT_GT(boot.backend->labelsDrawn, 0) << "the title was on the window before the SDK started";
  EXPECT_EQ(boot.backend->drawnUnmade, 0);
  EXPECT_LE(frames, 8) << "a few frames only";
  for (int i = 0; i < 5 && boot.rt.Scenes().ActiveSceneName() != scenes::kSplashScene; ++i) boot.rt.StepFrame(kDt);
  EXPECT_EQ(boot.rt.Scenes().ActiveSceneName(), scenes::kSplashScene);
}

TEST(BootPictures, AWindowThatNeverDrawsDoesNotKeepTheGameAtTheBoot) {
  Boot boot(false);
  boot.rt.Scenes().LoadScene(scenes::kBootScene);
  for (int i = 0; i < scenes::BootPictures::kMaxWaitFrames + 10 && !boot.SdkStarted(); ++i) boot.rt.StepFrame(kDt);
  EXPECT_TRUE(boot.SdkStarted());
  EXPECT_EQ(boot.backend->drawn, 0);
}

}  // namespace
