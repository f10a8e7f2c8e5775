// The real-time loop and the window's failure path.
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/sdl/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace engine;

struct SavesOnDisable final : Component {
  ENGINE_COMPONENT(SavesOnDisable)
 public:
  explicit SavesOnDisable(int* saves) : saves_(saves) {}
  void OnDisable() override { ++*saves_; }

 private:
  int* saves_;
};

TEST(RenderMainLoop, StepsByMeasuredTimeHonoursTheTargetAndQuitsWhenTheWindowCloses) {
  int saves = 0;
  {
    Runtime rt(RuntimeOptions{.virtualClock = false});
    SdlVideo video = rendertest::OpenTestVideo(rt);
    RENDER_TEST_REQUIRE_GL(video);
    rendertest::BuildTestScene(rt);
    rt.CreateObject("save")->AddComponent<SavesOnDisable>(&saves);

    rt.SetTargetFrameRate(30);
    const auto start = std::chrono::steady_clock::now();
    MainLoopOptions options;
    options.maxFrames = 4;
    EXPECT_EQ(RunMainLoop(rt, *video.window, options), 4);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(rt.Time().frameCount, 4);
    EXPECT_GT(rt.Time().time, 0.0f);
    EXPECT_GE(elapsed, 3.0 / 30.0);  // three full frame periods at least passed between four frames
    EXPECT_EQ(video.server->LastStats().passes, 1);

    // Closing the window: the loop asks the runtime to quit and returns without another frame.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(RunMainLoop(rt, *video.window), 0);
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_EQ(saves, 0);
  }
  // The caller's runtime goes away after the loop: components get their OnDisable.
  EXPECT_EQ(saves, 1);
}

TEST(RenderMainLoop, NoDisplayIsAnErrorToReportNotACrash) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-video-driver", SDL_HINT_OVERRIDE);
  Runtime rt;
  SdlVideo video = InstallSdlVideo(rt);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_FALSE(video);
  EXPECT_NE(video.error.find("no display"), std::string::npos) << video.error;
  EXPECT_EQ(rt.GetServer<RenderServer>(), nullptr);
}

}  // namespace
