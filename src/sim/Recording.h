#pragma once
// A recorded play: what it started from (seed, the whole store), the pointer events the bot gave with the
// frame each was applied in, and what came of it (outcomes and the bus log's digest), so a replay can both
// repeat the play and tell whether it came out the same. Saved as a small JSON file.
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class KeyValueStore;
class MemoryStore;
}  // namespace engine

namespace sim {

struct InputEvent {
  std::int64_t frame = 0;  // applied at the start of this frame
  engine::PointerEvent event;
};

// Every readable value of a store, in key order.
struct StoreSnapshot {
  std::vector<std::pair<std::string, std::variant<std::int32_t, std::string>>> values;

  static StoreSnapshot Of(const engine::MemoryStore& store);
  void WriteTo(engine::KeyValueStore& store) const;
};

struct Recording {
  std::uint32_t seed = 0;
  int plays = 0;
  StoreSnapshot store;
  std::vector<InputEvent> input;
  // What the play gave.
  std::vector<std::string> outcomes;  // one per level play: "win" or "loss"
  std::uint64_t busCount = 0;
  std::uint64_t busDigest = 0;
  std::int64_t frames = 0;

  bool Save(const std::filesystem::path& path, std::string& error) const;
  // Nothing (and `error` says why) when the file cannot be read or is not a recording.
  static std::optional<Recording> Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace sim
