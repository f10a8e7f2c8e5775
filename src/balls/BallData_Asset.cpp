#include "balls/BallData_Asset.h"

#include "platform/core/Log.h"

#include <algorithm>

const BallDataStruct* BallData_Asset::EntryForLevel(int level) const {
  if (ballDataStructs.empty()) {
    if (!reportedEmpty_) {
      reportedEmpty_ = true;
      LOG_ERROR("ball data holds no ball level; ball models and bounce sounds are skipped");
    }
    return nullptr;
  }
  const int clamped = std::clamp(level, 1, HighestLevel());
  if (clamped != level && reportedLevels_.insert(level).second)
    LOG_WARN("ball level {} has no ball data; level {} is used", level, clamped);
  return &ballDataStructs[std::size_t(clamped - 1)];
}
