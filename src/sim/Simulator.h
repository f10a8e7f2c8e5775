#pragma once
// Runs the real game headlessly on the virtual clock, frame after frame as fast as the machine goes, with
// an input driver at the pointer, and cuts the run into level plays: a play starts when the play scene is
// loaded and ends when it is loaded again (the next level, or the retry after a loss). A play that reaches
// no outcome within a generous simulated time, or a boot chain that never reaches play, stops the run.
#include "sim/LevelPlay.h"
#include "sim/Recording.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

class GameHost;
class InputDriver;

struct SimConfig {
  std::uint32_t seed = 1;
  int plays = 12;             // level plays to make (at most)
  int stopAtLevel = 0;        // when above 0: stop once a play would start at this level
  double stuckSeconds = 600;  // simulated seconds a play may take
  double bootSeconds = 60;    // simulated seconds until the first play starts
  bool keepBusLines = false;
  bool recordInput = false;
  std::string bot = "current";  // noted on every play
};

struct SimResult {
  std::vector<LevelPlay> plays;
  bool stuck = false;
  std::string message;  // why the run stopped early
  std::uint64_t busCount = 0;
  std::uint64_t busDigest = 0;
  std::vector<std::string> busLines;  // with keepBusLines
  std::vector<InputEvent> input;      // with recordInput
  std::int64_t frames = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  double slowestFrameMs = 0;
  int slowestFramePlay = 0;  // 0: before the first play
};

struct SimProgress {
  int playsDone = 0;
  int playsWanted = 0;
  int level = 0;
  double simSeconds = 0;
  int wins = 0;
};

// Frame length of every simulated frame: the 60 frames a second the game asks for.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

class Simulator {
 public:
  Simulator(GameHost& host, SimConfig config) : host_(host), config_(config) {}

  std::function<void(const LevelPlay&)> onPlay;        // each play as it ends
  std::function<void(const SimProgress&)> onProgress;  // about ten times a simulated second

  SimResult Run(InputDriver& driver);

 private:
  GameHost& host_;
  SimConfig config_;
};

}  // namespace sim
