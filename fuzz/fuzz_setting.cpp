// The settings reader: any stored text, through the parser and through the saved-data accessor.
#include "RecordFuzz.h"
#include "save/RecordJson.h"

#include <cstdint>

namespace {

void CheckHandedOut(const Setting_& setting, const std::optional<Setting_>& parsed) {
  FUZZ_CHECK(setting == parsed.value_or(Setting_{}));
}

const fuzz::RecordReader<Setting_> kReader{"Setting",           &record_json::ParseSetting,
                                           &record_json::ToJson, &GameData::HasKeySetting,
                                           &GameData::GetSetting, &CheckHandedOut};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzRecordText(kReader, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
