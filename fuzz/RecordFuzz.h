#pragma once
// One stored text fed to a record reader, first alone, then as the saved-data accessor finds it in a
// store: a record that parses writes back to an equal record in compact form, and a text that does
// not is left in place, copied under its backup key, and reported in one short line.
#include "FuzzCheck.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "save/UnreadableKeeper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

template <typename Record>
struct RecordReader {
  std::string_view key;
  std::optional<Record> (*parse)(std::string_view, std::string&);
  std::string (*toJson)(const Record&);
  bool (GameData::*has)() const;
  Record (GameData::*get)() const;
  // What the accessor hands out for the parsed record (nullopt: the text was unreadable).
  void (*checkHandedOut)(const Record& handedOut, const std::optional<Record>& parsed);
};

template <typename Record>
void FuzzRecordText(const RecordReader<Record>& reader, std::string_view text) {
  std::string error;
  const std::optional<Record> parsed = reader.parse(text, error);
  if (parsed) {
    const std::string json = reader.toJson(*parsed);
    FUZZ_CHECK(json.find_first_of(" \t\r\n") == std::string::npos);
    std::string again;
    const auto reparsed = reader.parse(json, again);
    FUZZ_CHECK(reparsed && *reparsed == *parsed);
  } else {
    FUZZ_CHECK(!error.empty());
  }

  engine::MemoryStore store;
  store.SetString(reader.key, text);
  GameData data(store);
  engine::log::Clear();
  FUZZ_CHECK((data.*reader.has)() == parsed.has_value());
  reader.checkHandedOut((data.*reader.get)(), parsed);
  FUZZ_CHECK(store.GetString(reader.key, "") == text);  // reading never changes what is stored
  const std::string backup = UnreadableKeeper::BackupKey(reader.key);
  if (parsed) {
    FUZZ_CHECK(store.Size() == 1);
    FUZZ_CHECK(engine::log::CountAtLeast(spdlog::level::err) == 0);
  } else {
    FUZZ_CHECK(store.KindOf(backup) == engine::KeyValueStore::Kind::Text && store.GetString(backup, "") == text);
    FUZZ_CHECK(store.Size() == 2);
    FUZZ_CHECK(engine::log::CountAtLeast(spdlog::level::err) == 1);
  }
  CheckLogLines();
}

}  // namespace fuzz

// The entry point of a target that feeds every input, as stored text, to `reader`.
#define FUZZ_RECORD_TARGET(reader)                                                       \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {  \
    fuzz::FuzzRecordText(reader, std::string_view(reinterpret_cast<const char*>(data), size)); \
    return 0;                                                                            \
  }
