// The level record reader: any stored text, through the parser and through the saved-data accessor.
#include "RecordFuzz.h"
#include "save/RecordJson.h"

#include <algorithm>
namespace {

// Sizes below 1 and negative counts are mended in the copy handed out; everything else is as stored.
void CheckHandedOut(const Level& level, const std::optional<Level>& parsed) {
  Level expected = parsed.value_or(Level{});
  expected.HelixLength = std::max(expected.HelixLength, 1);
  expected.SlabSize = std::max(expected.SlabSize, 1);
  expected.GapSize = std::max(expected.GapSize, 1);
  expected.GapRepeatRate = std::max(expected.GapRepeatRate, 0);
  expected.SlabHealthCount = std::max(expected.SlabHealthCount, 0);
  expected.SlabHealthIncrementFactor = std::max(expected.SlabHealthIncrementFactor, 0);
  FUZZ_CHECK(level == expected);
}

const fuzz::RecordReader<Level> kReader{"LevelData",         &record_json::ParseLevel,
                                        &record_json::ToJson, &GameData::HasKeyLevelData,
                                        &GameData::GetLevelData, &CheckHandedOut};

}  // namespace

FUZZ_RECORD_TARGET(kReader)
