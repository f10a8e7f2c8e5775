/*
 * Plays short generated clips through the SDL mixer server on SDL's dummy driver, so no sound card
 * is needed. The fixture selects the driver, gives the server to the runtime and keeps a plain
 * pointer for queries; its tests then create sources in that runtime and watch IsPlaying. Playback
 * ends in real time and not by stepped frames, so the end is polled for. The last test builds a
 * server directly under an unknown driver name.
 */
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlAudio.h"
#include "support/audio_test_clips.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace engine;
using audiotest::Tone;

namespace {

// Waits (real time: the mixer runs on its own clock) until the source stops, at most `limit`.
bool StopsWithin(const AudioSource& s, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (!s.IsPlaying()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look after the deadline, so a source that ended during the last 10 ms sleep still
  // counts as stopped.
  return !s.IsPlaying();
}

struct SdlMixerTest : ::testing::Test {
  void SetUp() override {
    // Must come before the server is built, because SDL picks its driver when audio opens.
    // Resetting the hint makes it follow the variable again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    auto server = std::make_unique<SdlAudioServer>(rt);
    mixer = server.get();
    rt.AddServer<AudioServer>(std::move(server));
    if (!mixer->IsOpen()) GTEST_SKIP() << "mixer did not open: " << mixer->OpenError();
  }
  Runtime rt;
  SdlAudioServer* mixer = nullptr;
};

TEST_F(SdlMixerTest, OpensOnTheDummyDriverAndPlaysAClipMadeInMemory) {
  EXPECT_EQ(mixer->DriverName(), "dummy");
  auto* s = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  s->clip = Tone("beep", 0.15f, 22050, 1);  // converted to the device's 44.1 kHz stereo
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(StopsWithin(*s, std::chrono::seconds(3)));
}

TEST_F(SdlMixerTest, ReplayCutsOffTheSourcesLoopWhileOtherSourcesKeepPlaying) {
  auto* a = rt.CreateObject("a")->AddComponent<AudioSource>();
  auto* b = rt.CreateObject("b")->AddComponent<AudioSource>();
  a->clip = b->clip = Tone("hum", 0.5f, 44100, 2);
  a->loop = b->loop = true;
  a->Play();
  b->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());

  a->clip = Tone("blip", 0.1f);
  a->loop = false;
  a->Play();  // same channel: the loop ends here
  // A loop still running would never stop, so ending within 3 s shows that the blip replaced it.
  EXPECT_TRUE(StopsWithin(*a, std::chrono::seconds(3)));
  EXPECT_TRUE(b->IsPlaying());
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
}

TEST_F(SdlMixerTest, BadClipIsRefusedWithAWarning) {
  auto* s = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  auto bad = std::make_shared<AudioClip>();
  bad->name = "bad";
  bad->channels = 0;
  bad->samples = {1, 2, 3};
  s->clip = bad;
  log::Clear();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
}

TEST(SdlMixerFallback, UnusableDriverFallsBackToTheSilentOneWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  log::Clear();
  {
    Runtime rt;
    SdlAudioServer mixer(rt);
    EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
    // Open on the silent driver, or (when even that is missing) closed and silent: never a crash.
    if (mixer.IsOpen()) EXPECT_EQ(mixer.DriverName(), "dummy");
    else EXPECT_FALSE(mixer.OpenError().empty());
  }
  // The variable outlives the test, so the dummy driver is put back for whatever runs later in
  // this process.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
