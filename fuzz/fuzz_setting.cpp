// The settings reader: any stored text, through the parser and through the saved-data accessor.
#include "RecordFuzz.h"
#include "save/RecordJson.h"

namespace {

void CheckHandedOut(const Setting_& setting, const std::optional<Setting_>& parsed) {
  FUZZ_CHECK(setting == parsed.value_or(Setting_{}));
}

const fuzz::RecordReader<Setting_> kReader{"Setting",           &record_json::ParseSetting,
                                           &record_json::ToJson, &GameData::HasKeySetting,
                                           &GameData::GetSetting, &CheckHandedOut};

}  // namespace

FUZZ_RECORD_TARGET(kReader)
