#pragma once
// Per ball level, the model and the bounce sounds; shared by the falling balls and the merge table and alive
// for the whole run. Entry i describes level i + 1, so the number of entries is the highest ball level.
#include "balls/BallDataStruct.h"
#include "platform/core/Gradient.h"

#include <memory>
#include <set>
#include <vector>

class BallData_Asset {
 public:
  int Ball_Level = 1;  // not read by the game
  std::vector<BallDataStruct> ballDataStructs;
  std::shared_ptr<const engine::Gradient> color_Gradient;  // not read by the game

  int HighestLevel() const { return int(ballDataStructs.size()); }
  // The entry of `level`. A level past either end reads the nearest level that exists, with one log line per
  // such level; null (with a log line) when the asset holds no entry at all.
  const BallDataStruct* EntryForLevel(int level) const;

 private:
  mutable std::set<int> reportedLevels_;
  mutable bool reportedEmpty_ = false;
};
