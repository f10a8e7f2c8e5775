#pragma once
// One play of one level, as the simulator reports it.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class Outcome { None, Win, Loss };
const char* OutcomeName(Outcome o);

struct LevelPlay {
  int play = 0;           // 1-based count of plays in the run
  int level = 0;          // the saved level number the play started with
  Outcome outcome = Outcome::None;
  int rows = 0;
  int slabs = 0;
  std::vector<int> balls;  // levels of the balls dropped, in drop order
  std::string goldBefore;
  std::string goldAfter;
  double simSeconds = 0;
  double wallMs = 0;
  double slowestFrameMs = 0;
  std::int64_t frames = 0;
};

}  // namespace sim
