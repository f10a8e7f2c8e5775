// The mix a player hears, rendered offline through the game's own mixer from the real play scene: a full
// table of balls smashing down a tall tower never goes past full scale, and sits below the win jingle.
#include "flow/GameManager.h"
#include "bus/GameSetting.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "support/level_play.h"
#include "support/mix_meter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kRate = 44100;
constexpr float kDt = 1.0f / 60.0f;

struct Rendered {
  std::vector<float> smash;  // from the drop button to the level's decision
  std::vector<float> all;    // the whole play, the outcome's sounds included
  engine::SoundMixer::Meter meter;
  bool decided = false;
};

// Plays `level` with a full table of `ballLevel` balls from the drop button on, nobody turning the tower.
Rendered RenderDrop(int level, int ballLevel, bool limit) {
  engine::log::Logger().set_level(spdlog::level::err);
  engine::MemoryStore store;
  {
    GameData data(store);
    testsupport::SaveLevelWithFullTable(data, level, ballLevel);
  }
  Rendered out;
  scenes::GameAssets assets(store, /*soundOn=*/true);
  {
    engine::Runtime rt;
    scenes::InstallHeadlessBackends(rt);
    auto* audio = dynamic_cast<engine::HeadlessAudioServer*>(rt.GetServer<engine::AudioServer>());
    EXPECT_TRUE(audio);
    if (!audio) return out;
    engine::SoundMixer::Settings settings;
    settings.sampleRate = kRate;
    settings.channels = 1;
    settings.limit = limit;
    audio->StartRecording(settings);
    scenes::RegisterGameScenes(rt, assets);
    testsupport::LoadPlayScene(rt);
    auto* game = rt.FindObjectOfType<GameManager>();
    EXPECT_TRUE(game);
    if (!game) return out;
    const std::size_t dropAt = audio->Recording().size();
    game->GameStartBtn();
    // The player turns the tower slowly all along, so balls resting on unbreakable slabs move on.
    engine::SceneObject* helix = rt.Find("Helix");
    EXPECT_TRUE(helix);
    for (int frame = 0; frame < 60 * 40 && !assets.setting.IsGameDecisionStatus(); ++frame) {
      if (helix && !helix->IsPendingDestroy()) helix->GetTransform().Rotate({0, 1, 0}, 1.0f);
      rt.StepFrame(kDt);
    }
    out.decided = assets.setting.IsGameDecisionStatus();
    out.smash.assign(audio->Recording().begin() + std::ptrdiff_t(dropAt), audio->Recording().end());
    rt.RunSeconds(2.5, kDt);  // the outcome's sounds
    out.all = audio->Recording();
    if (std::getenv("MT_MIX_HISTORY")) {
      std::map<std::string, int> counts;
      for (const auto& h : audio->History()) counts[h.clipName]++;
      for (const auto& [name, n] : counts) std::printf("  %s x%d\n", name.c_str(), n);
    }
    out.meter = audio->Mixer()->GetMeter();
  }
  return out;
}

std::vector<float> RenderAlone(const engine::AudioClipPtr& clip) {
  engine::SoundMixer::Settings settings;
  settings.sampleRate = kRate;
  settings.channels = 1;
  engine::SoundMixer mixer(settings);
  mixer.Play(engine::ObjectId{1, 1}, clip, false, 1.0f);
  std::vector<float> out(std::size_t(clip->LengthSeconds() * kRate) + kRate / 2);
  mixer.Render(out.data(), out.size());
  return out;
}

TEST(SoundMix, BusyDropNeverPassesFullScaleAndSitsBelowTheWinJingle) {
  struct Case {
    int level, ballLevel;
  };
  const mixmeter::Loudness win = mixmeter::Measure(RenderAlone(assets::LevelWinClip()), kRate);
  for (const Case c : {Case{30, 6}, Case{60, 9}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", table of level " << c.ballLevel);
    const bool limit = std::getenv("MT_MIX_BARE_SUM") == nullptr;  // the comparison figures without limiter
    const Rendered r = RenderDrop(c.level, c.ballLevel, limit);
    ASSERT_GT(r.smash.size(), std::size_t(kRate)) << "the drop made no sound";
    const mixmeter::Loudness smash = mixmeter::Measure(r.smash, kRate);
    const float peak = mixmeter::Peak(r.all);
    const int bursts = mixmeter::Bursts(r.all, kRate, 0.999f);
    std::printf("level %d, 6 balls of level %d, %s: %.1f s, sum peak %.2f (%zu samples over full scale), "
                "output peak %.3f, %d bursts at full scale; smash %.1f LUFS momentary max, %.1f LUFS integrated; "
                "win jingle %.1f LUFS momentary max (smash %+.1f LU)\n",
                c.level, c.ballLevel, limit ? "limited" : "bare sum", double(r.all.size()) / kRate,
                double(r.meter.peakIn), r.meter.overFullScale, double(peak), bursts, smash.momentaryMax,
                smash.integrated, win.momentaryMax, smash.momentaryMax - win.momentaryMax);
    if (const char* dir = std::getenv("MT_MIX_WAV_DIR"))
      mixmeter::WriteWav(std::string(dir) + "/busy_drop_" + std::to_string(c.level) + ".wav", r.all, kRate);
    if (!limit) continue;
    EXPECT_LT(peak, 1.0f);
    EXPECT_EQ(bursts, 0);
    EXPECT_LT(smash.momentaryMax, win.momentaryMax - 1.0) << "smashing through rows is louder than the reward";
  }
}

}  // namespace
