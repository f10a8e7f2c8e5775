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
  std::int64_t goldEarned = 0;  // paid in during the play (golden slabs, the reward or the consolation)
  std::int64_t goldSpent = 0;   // paid out for balls
  std::string bot;              // who played
  double simSeconds = 0;
  double wallMs = 0;
  double slowestFrameMs = 0;
  std::int64_t frames = 0;
  // The process when the play ended (the next scene just loaded), for soak runs, and the live objects
  // when the play's own scene had just been loaded (the previous scene gone, this one's tower built).
  long rssKb = 0;
  int openFiles = 0;
  std::size_t objects = 0;
};

}  // namespace sim
