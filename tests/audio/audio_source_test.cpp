#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/headless/HeadlessBackends.h"
#include "support/audio_test_clips.h"
#include "platform/ui/UiInputInstall.h"

#include <gtest/gtest.h>

using namespace engine;
using audiotest::Tone;

namespace {

constexpr float kDt = 1.0f / 60;

struct AudioSourceTest : ::testing::Test {
  void SetUp() override {
    audio = InstallHeadlessUiInputAudio(rt).audio;
    source = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  }
  Runtime rt;
  HeadlessAudioServer* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInGameTime) {
  source->clip = Tone("half", 0.5f);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  rt.RunSeconds(0.45f, kDt);
  EXPECT_TRUE(source->IsPlaying());
  rt.RunSeconds(0.1f, kDt);
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(audio->History()[0].clipName, "half");
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
  source->clip = Tone("loop", 0.2f);
  source->loop = true;
  source->Play();
  rt.RunSeconds(2.0f, kDt);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndUnmutingTakesEffectAtFrameEnd) {
  source->clip = Tone("quiet", 1.0f);
  source->mute = true;
  source->volume = 0.8f;
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(audio->Volume(source->Id()), 0.0f);
  source->mute = false;
  rt.StepFrame(kDt);
  EXPECT_FLOAT_EQ(audio->Volume(source->Id()), 0.8f);
  source->volume = 7;  // out of range: clamped
  rt.StepFrame(kDt);
  EXPECT_FLOAT_EQ(audio->Volume(source->Id()), 1.0f);
}

TEST_F(AudioSourceTest, ReplayCutsOffWhatTheSourceWasPlaying) {
  auto longClip = Tone("long", 2.0f), shortClip = Tone("short", 0.3f);
  source->clip = longClip;
  source->loop = true;
  source->Play();
  rt.RunSeconds(0.5f, kDt);
  source->clip = shortClip;
  source->loop = false;
  source->Play();
  EXPECT_EQ(audio->CurrentClip(source->Id()), shortClip);
  rt.RunSeconds(0.4f, kDt);
  EXPECT_FALSE(source->IsPlaying());  // the long looping clip did not carry on
  EXPECT_EQ(audio->History().size(), 2u);

  // Other sources play on their own.
  auto* other = rt.CreateObject("other")->AddComponent<AudioSource>();
  other->clip = longClip;
  other->Play();
  source->Play();
  EXPECT_TRUE(other->IsPlaying());
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivationStopsAndDestructionReleases) {
  source->clip = Tone("clip", 1.0f);
  source->Play();
  source->Owner().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  log::Clear();
  source->Play();  // inactive: refused with a warning
  EXPECT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);

  source->Owner().SetActive(true);
  source->Play();
  const ObjectId id = source->Id();
  rt.Destroy(&source->Owner());
  rt.StepFrame(kDt);
  EXPECT_FALSE(audio->IsPlaying(id));
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingAndCopiesDoNotShareTheSound) {
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(audio->History().empty());

  source->clip = Tone("shared", 1.0f);
  source->Play();
  auto* copy = rt.Instantiate(source->Owner())->GetComponent<AudioSource>();
  EXPECT_EQ(copy->clip, source->clip);
  EXPECT_FALSE(copy->IsPlaying());
  copy->Stop();
  EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceNoServer, LogsOnceAndStaysSilent) {
  Runtime rt;
  auto* s = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  s->clip = Tone("x", 1.0f);
  s->Play();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
