// The merge-table layout reader: any stored text, through the parser and through the saved-data accessor.
#include "RecordFuzz.h"
#include "save/RecordJson.h"

namespace {

// Handed out as stored (the merge table fits it to its slots); empty when unreadable.
void CheckHandedOut(const Position_Struct& layout, const std::optional<Position_Struct>& parsed) {
  FUZZ_CHECK(layout == parsed.value_or(Position_Struct{}));
}

const fuzz::RecordReader<Position_Struct> kReader{"BallData",           &record_json::ParsePositionStruct,
                                                  &record_json::ToJson, &GameData::HasKeyBallData,
                                                  &GameData::GetBallData, &CheckHandedOut};

}  // namespace

FUZZ_RECORD_TARGET(kReader)
