#include "bus/SoundDataAsset.h"

#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "scenes/assets/GameSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace engine;

namespace {

AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(44100, 0);  // one second
  return clip;
}

struct SoundFixture : ::testing::Test {
  SoundFixture() {
    audio = &static_cast<HeadlessAudioServer&>(
        rt.AddServer<AudioServer>(std::make_unique<HeadlessAudioServer>(rt)));
    setting.setting = Setting_{false, true};
    sounds.gameSetting = &setting;
    source = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  }

  std::string Now() const {
    AudioClipPtr c = audio->CurrentClip(source->Id());
    return c ? c->name : "";
  }

  Runtime rt;
  HeadlessAudioServer* audio = nullptr;
  GameSetting setting;
  SoundDataAsset sounds;
  AudioSource* source = nullptr;
};

TEST_F(SoundFixture, EveryNamedSoundPlaysItsOwnClipOnceWithoutLoop) {
  sounds.SurfaceLand = Clip("land");
  sounds.Slab_Break_Point_Sound = Clip("breakpoint");
  sounds.LevelWinSound = Clip("win");
  sounds.LevelFailSound = Clip("fail");
  sounds.PurchaseSound = Clip("purchase");
  sounds.GoldCollectSound = Clip("collect");
  sounds.ballSounds = {Clip("death"), Clip("shape")};
  sounds.currencySounds.GoldSound = Clip("gold");
  sounds.dropButtonSound = Clip("drop");
  const AudioClipPtr bounce = Clip("bounce");

  const std::pair<std::string, std::function<void()>> cases[] = {
      {"land", [&] { sounds.Play_SurfaceLand_Sound(source); }},
      {"breakpoint", [&] { sounds.PlaySlab_Break_Point_Sound(source); }},
      {"win", [&] { sounds.PlayLevelWinSound(source); }},
      {"fail", [&] { sounds.PlayLevelFailSound(source); }},
      {"purchase", [&] { sounds.PlayPurchaseSound(source); }},
      {"collect", [&] { sounds.PlayGoldCollectSound(source); }},
      {"death", [&] { sounds.PlayBallDeathSound(source); }},
      {"shape", [&] { sounds.PlayShapeChangeSound(source); }},
      {"gold", [&] { sounds.PlayGoldSound(source); }},
      {"drop", [&] { sounds.PlayDropButtonSound(source); }},
      {"bounce", [&] { sounds.PlayBounceSound(bounce, source); }},
  };
  for (const auto& [clip, play] : cases) {
    source->loop = true;  // whatever the source was set to, a one-shot never loops
    audio->ClearHistory();
    play();
    ASSERT_EQ(audio->History().size(), 1u) << clip;
    EXPECT_EQ(audio->History()[0].clipName, clip);
    EXPECT_FALSE(audio->History()[0].loop) << clip;
    EXPECT_EQ(Now(), clip) << "a new sound cuts off the previous one";
  }
}

TEST_F(SoundFixture, GateSkipsWhenSoundIsOffTheSourceIsMutedOrAClipOrSourceIsMissing) {
  sounds.LevelWinSound = Clip("win");
  sounds.PlayLevelFailSound(source);  // no fail clip assigned
  sounds.PlaySound(sounds.LevelWinSound, nullptr);
  EXPECT_TRUE(audio->History().empty());

  source->mute = true;
  sounds.PlayLevelWinSound(source);
  EXPECT_TRUE(audio->History().empty()) << "muted source, sound on";

  source->mute = false;
  sounds.PlayLevelWinSound(source);
  ASSERT_EQ(Now(), "win");

  // Switching sound off stops the next sound, not the one already playing.
  setting.setting.Sound = false;
  sounds.LevelFailSound = Clip("fail");
  sounds.PlayLevelFailSound(source);
  sounds.PlaySound(Clip("other"), source);
  EXPECT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(Now(), "win");
  EXPECT_TRUE(source->IsPlaying());

  setting.setting.Sound = true;  // read at every call
  sounds.PlayLevelFailSound(source);
  EXPECT_EQ(Now(), "fail");
}

TEST_F(SoundFixture, WithoutAGameSettingNothingPlaysAndItIsLoggedOnce) {
  sounds.gameSetting = nullptr;
  sounds.LevelWinSound = Clip("win");
  log::Clear();
  sounds.PlayLevelWinSound(source);
  sounds.PlayLevelWinSound(source);
  EXPECT_TRUE(audio->History().empty());
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 1u);
}

std::map<std::string, int> Picks(SoundFixture& f, const std::function<void()>& play, int times) {
  std::map<std::string, int> seen;
  for (int i = 0; i < times; ++i) {
    f.audio->ClearHistory();
    play();
    if (!f.audio->History().empty()) ++seen[f.audio->History()[0].clipName];
  }
  return seen;
}

TEST_F(SoundFixture, MergeSoundNeverPicksTheLastClipOfTwoOrMore) {
  auto play = [&] { sounds.PlayMergeSound(source); };
  sounds.MergeSound = {Clip("m0")};
  EXPECT_EQ(Picks(*this, play, 20), (std::map<std::string, int>{{"m0", 20}}));

  sounds.MergeSound = {Clip("m0"), Clip("m1")};
  EXPECT_EQ(Picks(*this, play, 50), (std::map<std::string, int>{{"m0", 50}}));

  sounds.MergeSound = {Clip("m0"), Clip("m1"), Clip("m2")};
  auto seen = Picks(*this, play, 200);
  EXPECT_EQ(seen.count("m2"), 0u);
  EXPECT_GT(seen["m0"], 0);
  EXPECT_GT(seen["m1"], 0);
  EXPECT_EQ(seen["m0"] + seen["m1"], 200);
}

// The game's own merge clips: with the last never picked, at least two different ones are still heard.
TEST_F(SoundFixture, TheGamesMergeClipsSoundInAtLeastTwoVariants) {
  sounds.MergeSound = assets::MergeClips();
  const auto seen = Picks(*this, [&] { sounds.PlayMergeSound(source); }, 200);
  EXPECT_GE(seen.size(), 2u);
}

TEST_F(SoundFixture, SlabBreakSoundCanPickEveryClip) {
  sounds.slabSounds.SlabDestorySound = {Clip("s0"), Clip("s1"), Clip("s2")};
  auto seen = Picks(*this, [&] { sounds.PlaySlabDestorySounds(source); }, 300);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen["s0"] + seen["s1"] + seen["s2"], 300);

  sounds.slabSounds.SlabDestorySound = {Clip("only")};
  EXPECT_EQ(Picks(*this, [&] { sounds.PlaySlabDestorySounds(source); }, 10),
            (std::map<std::string, int>{{"only", 10}}));
}

TEST_F(SoundFixture, EmptyPickListsAreSkippedWithAWarning) {
  log::Clear();
  sounds.PlayMergeSound(source);
  sounds.PlaySlabDestorySounds(source);
  EXPECT_TRUE(audio->History().empty());
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 2u);
}

}  // namespace
