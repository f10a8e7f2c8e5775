#include "sim/Simulator.h"

#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "platform/render/RenderServer.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "sim/BusLog.h"
#include "sim/GameHost.h"
#include "sim/InputDriver.h"
#include "sim/PlayScenePeek.h"
#include "sim/ProcessFigures.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool IsPlayScene(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name == "gameplay";
}

// Seeds of the runtime: the virtual clock the game reseeds its choices from, and the shared generator.
engine::RuntimeOptions OptionsFor(std::uint32_t seed) {
  engine::RuntimeOptions options;
  options.virtualClock = true;
  options.virtualStartTicks += std::int64_t(seed) * 10'000'019;  // about a second apart, never on a round tick
  options.randomSeed = seed * 2654435761u + 0x2545F491u;
  return options;
}

}  // namespace

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Win: return "win";
    case Outcome::Loss: return "loss";
    case Outcome::None: break;
  }
  return "none";
}

SimResult Simulator::Run(InputDriver& driver) {
  SimResult result;
  const auto runStart = Clock::now();
  std::int64_t frame = 0;
  std::optional<LevelPlay> current;
  Clock::time_point playWallStart;
  double playSimStart = 0;

  BusLog bus([&frame] { return frame; });
  bus.KeepLines(config_.keepBusLines);
  bus.AddListener([&current](const BusEvent& e) {
    if (!current) return;
    if (e.name == "BallEvents.BallSpawnEvent") current->balls.push_back(e.ballLevel);
    if (e.name == "CurrencyEvent.AddCurrency") current->goldEarned += std::atoll(e.args.c_str());
    if (e.name == "CurrencyEvent.SubtractCurrency") current->goldSpent += std::atoll(e.args.c_str());
    if (current->outcome != Outcome::None) return;  // the first outcome decides the play
    if (e.name == "WinEvent") current->outcome = Outcome::Win;
    else if (e.name == "LoseEvent") current->outcome = Outcome::Loss;
  });

  GameData& data = host_.Data();
  {
    engine::Runtime rt(OptionsFor(config_.seed));
    scenes::InstallHeadlessBackends(rt);
    if (auto* render = rt.GetServer<engine::RenderServer>()) render->SetBuildsFrames(false);  // nobody looks
    host_.RegisterScenes(rt);
    rt.Scenes().LoadScene(host_.FirstScene());
    auto* pointer = rt.GetServer<engine::PointerInput>();

    PlayScenePeek peek;
    int seenScene = rt.Scenes().ActiveSceneId();
    std::vector<engine::PointerEvent> events;
    while (true) {
      events.clear();
      driver.BeforeFrame(rt, peek, frame, events);
      for (const auto& e : events) {
        if (pointer) pointer->Push(e);
        if (config_.recordInput) result.input.push_back({frame, e});
      }
      const auto frameStart = Clock::now();
      rt.StepFrame(kFrameSeconds);
      const double ms = MsSince(frameStart);
      ++frame;
      if (ms > result.slowestFrameMs) {
        result.slowestFrameMs = ms;
        result.slowestFramePlay = current ? current->play : 0;
      }
      if (current) current->slowestFrameMs = std::max(current->slowestFrameMs, ms);

      if (rt.Scenes().ActiveSceneId() != seenScene) {
        seenScene = rt.Scenes().ActiveSceneId();
        if (current) {
          current->goldAfter = data.GetGold();
          current->simSeconds = rt.Time().time - playSimStart;
          current->wallMs = MsSince(playWallStart);
          current->rssKb = ResidentKb();
          current->openFiles = OpenFiles();
          result.plays.push_back(*current);
          current.reset();
          if (onPlay) onPlay(result.plays.back());
          if (int(result.plays.size()) >= config_.plays) break;
        }
        peek = {};
        if (IsPlayScene(rt.Scenes().ActiveSceneName())) {
          if (config_.stopAtLevel > 0 && data.GetLevelNumber() >= config_.stopAtLevel) break;
          current.emplace();
          current->play = int(result.plays.size()) + 1;
          current->level = data.GetLevelNumber();
          current->bot = config_.bot;
          current->goldBefore = data.GetGold();
          current->objects = rt.ObjectCount();
          playSimStart = rt.Time().time;
          playWallStart = Clock::now();
          peek = PlayScenePeek::Find(rt);
        }
      }
      if (current && current->rows == 0)
        if (const Slab_Creatioin_Manager* tower = peek.tower.Get(); tower && !tower->HelixList().empty()) {
          current->rows = int(tower->HelixList().size()) - 1;  // the last entry is the platform
          current->slabs = int(tower->Slabs().size());
        }
      if (current) ++current->frames;

      const double now = rt.Time().time;
      if (!current && result.plays.empty() && now > config_.bootSeconds) {
        result.stuck = true;
        result.message = fmt::format("the game never reached the play scene: still in \"{}\" after {:.0f} simulated s",
                                     rt.Scenes().ActiveSceneName(), now);
        break;
      }
      if (current && now - playSimStart > config_.stuckSeconds) {
        result.stuck = true;
        result.message =
            current->outcome == Outcome::None
                ? fmt::format("level {} (play {}) is stuck: neither won nor lost after {:.0f} simulated s, "
                              "{} balls dropped",
                              current->level, current->play, config_.stuckSeconds, current->balls.size())
                : fmt::format("level {} (play {}) is stuck: the {} came but the play scene was not loaded again "
                              "within {:.0f} simulated s",
                              current->level, current->play, OutcomeName(current->outcome), config_.stuckSeconds);
        current->simSeconds = now - playSimStart;
        current->wallMs = MsSince(playWallStart);
        current->goldAfter = data.GetGold();
        result.plays.push_back(*current);
        break;
      }
      if (onProgress && frame % 30 == 0) {
        SimProgress p{int(result.plays.size()), config_.plays, current ? current->level : 0, now, 0};
        for (const auto& play : result.plays) p.wins += play.outcome == Outcome::Win;
        onProgress(p);
      }
    }
    result.simSeconds = rt.Time().time;
  }
  result.frames = frame;
  result.busCount = bus.Count();
  result.busDigest = bus.Digest();
  result.busLines = bus.Lines();
  result.wallSeconds = MsSince(runStart) / 1000.0;
  return result;
}

}  // namespace sim
