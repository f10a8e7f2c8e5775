// Every reader of the saved-data accessor on a store of any content: the game's keys and their backup
// keys each holding an integer, a text or a value of no usable kind. Whatever is found, the readers
// hand out usable values, and no unreadable value is lost once the game has written its defaults.
#include "FuzzCheck.h"
#include "save/CurrencyData.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/RecordJson.h"
#include "save/UnreadableKeeper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kind = engine::KeyValueStore::Kind;

struct KeyUse {
  std::string_view key;
  std::function<void(const GameData&)> read;  // reads it and checks what is handed out
  std::function<void(GameData&)> write;       // stores a default, as the game does
  std::function<bool(std::string_view)> textReadable;  // for keys that hold text
};

bool IsAmount(const std::string& s) {
  return !s.empty() && s.size() <= CurrencyData::kMaxDigits &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <auto Parse>
bool Parses(std::string_view text) {
  std::string error;
  return Parse(text, error).has_value();
}

const std::array<KeyUse, 7> kKeys{{
    {GamePrefKeys::Level, [](const GameData& d) { FUZZ_CHECK(d.GetLevelNumber() >= 1); },
     [](GameData& d) { d.SetLevelNumber(1); }, nullptr},
    {GamePrefKeys::Tutorial, [](const GameData& d) { (void)d.GetTutorial(); }, [](GameData& d) { d.SetTutorial(0); },
     nullptr},
    {GamePrefKeys::Gold, [](const GameData& d) { FUZZ_CHECK(IsAmount(d.GetGold())); },
     [](GameData& d) { d.SetGold("0"); }, AllDigits},
    {GamePrefKeys::Price,
     [](const GameData& d) {
       const bool has = d.HasKeyPrice();
       const std::string price = d.GetPrice();
       FUZZ_CHECK(IsAmount(price));
       if (!has) FUZZ_CHECK(price == "1");
     },
     [](GameData& d) { d.SetPrice("10"); }, AllDigits},
    {GamePrefKeys::LevelData,
     [](const GameData& d) {
       (void)d.HasKeyLevelData();
       const Level level = d.GetLevelData();
       FUZZ_CHECK(level.HelixLength >= 1 && level.SlabSize >= 1 && level.GapSize >= 1);
       FUZZ_CHECK(level.GapRepeatRate >= 0 && level.SlabHealthCount >= 0 && level.SlabHealthIncrementFactor >= 0);
     },
     [](GameData& d) { d.SetLevelData(Level{20, 4, 50, 6, 2, 10, 5, 10, 100, 10}); }, Parses<&record_json::ParseLevel>},
    {GamePrefKeys::BallData,
     [](const GameData& d) {
       if (!d.HasKeyBallData()) FUZZ_CHECK(d.GetBallData().Level.empty());
     },
     [](GameData& d) { d.SetBallData(Position_Struct{{0, 0, 0, 0, 0, 0}}); },
     Parses<&record_json::ParsePositionStruct>},
    {GamePrefKeys::Setting, [](const GameData& d) { (void)d.HasKeySetting(), (void)d.GetSetting(); },
     [](GameData& d) { d.SetSetting(Setting_{false, true}); }, Parses<&record_json::ParseSetting>},
}};

// One stored value as found, comparable after the run.
struct Found {
  Kind kind = Kind::Missing;
  std::int32_t number = 0;
  std::string text;
  bool operator==(const Found&) const = default;
};

Found Look(const engine::MemoryStore& store, std::string_view key) {
  Found found;
  found.kind = store.KindOf(key);
  if (found.kind == Kind::Integer) found.number = store.GetInt(key, 0);
  if (found.kind == Kind::Text) found.text = store.GetString(key, "");
  return found;
}

bool Readable(const KeyUse& use, const Found& found) {
  if (found.kind == Kind::Missing) return true;
  if (!use.textReadable) return found.kind == Kind::Integer;
  // An amount longer than 96 digits reads as the largest one, and is kept as unreadable.
  if (use.key == GamePrefKeys::Gold || use.key == GamePrefKeys::Price) {
    if (found.kind != Kind::Text || !AllDigits(found.text)) return false;
    const std::string value = CurrencyData::RemoveUnnecessaryZero(found.text);
    if (value.size() > CurrencyData::kMaxDigits) return false;
    // The wallet spends a price as a 32-bit number: a larger one could never buy and is kept as unreadable.
    if (use.key == GamePrefKeys::Price) {
      const std::string largest = std::to_string(std::numeric_limits<std::int32_t>::max());
      return value.size() < largest.size() || (value.size() == largest.size() && value <= largest);
    }
    return true;
  }
  return found.kind == Kind::Text && use.textReadable(found.text);
}

void Fill(FuzzedDataProvider& input, engine::MemoryStore& store) {
  const int entries = input.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < entries && input.remaining_bytes() > 0; ++i) {
    const KeyUse& use = kKeys[input.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)];
    std::string key(use.key);
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 1: key = UnreadableKeeper::BackupKey(use.key); break;
      case 2: key = UnreadableKeeper::LatestBackupKey(use.key); break;
      default: break;
    }
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0: store.SetInt(key, input.ConsumeIntegral<std::int32_t>()); break;
      case 1: store.SetUnusable(key, "holds a real number"); break;
      default: store.SetString(key, input.ConsumeRandomLengthString(400)); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  engine::MemoryStore store;
  Fill(input, store);
  std::vector<Found> before, firstBackup;
  for (const auto& use : kKeys) {
    before.push_back(Look(store, use.key));
    firstBackup.push_back(Look(store, UnreadableKeeper::BackupKey(use.key)));
  }
  const std::vector<Found> latestBackup = [&] {
    std::vector<Found> found;
    for (const auto& use : kKeys) found.push_back(Look(store, UnreadableKeeper::LatestBackupKey(use.key)));
    return found;
  }();

  engine::log::Clear();
  GameData game(store);
  // The game reads each value before it writes one over it, in any order and as often as it likes.
  const int reads = input.ConsumeIntegralInRange(0, 30);
  for (int i = 0; i < reads; ++i) kKeys[input.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)].read(game);
  for (const auto& use : kKeys) use.read(game);
  for (const auto& use : kKeys) use.write(game);
  for (const auto& use : kKeys) use.read(game);

  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const KeyUse& use = kKeys[k];
    const Found first = Look(store, UnreadableKeeper::BackupKey(use.key));
    const Found latest = Look(store, UnreadableKeeper::LatestBackupKey(use.key));
    FUZZ_CHECK(Readable(use, Look(store, use.key)));  // the defaults written are readable
    // A first backup is never replaced.
    if (firstBackup[k].kind != Kind::Missing) FUZZ_CHECK(first == firstBackup[k]);
    if (Readable(use, before[k])) {
      FUZZ_CHECK(first == firstBackup[k] && latest == latestBackup[k]);  // nothing readable is copied
    } else {
      // The unreadable value survives the default written over it, under one of the backup keys.
      // (Values of no usable kind compare equal here: the store keeps them row for row.)
      FUZZ_CHECK(first == before[k] || latest == before[k]);
    }
  }
  fuzz::CheckLogLines();
  return 0;
}
