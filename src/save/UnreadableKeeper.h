#pragma once
// Keeps every stored value the game cannot read before anything can replace it.
//
// The first unreadable value found under a key is copied, exactly and whatever its kind, to the key
// plus ".unreadable" and is never replaced: it is the one closest to the player's real progress. A
// later, different unreadable value goes to the key plus ".unreadable.latest", replacing only an
// earlier "latest": so a save that goes bad again and again keeps its first and its newest bad value
// and never grows. Each key is reported in one log line per run, until the key is written again.
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class UnreadableKeeper {
 public:
  static std::string BackupKey(std::string_view key);
  static std::string LatestBackupKey(std::string_view key);

  // `why` says what is wrong with the value, `repair` what the game uses instead; both go in the line.
  void Keep(engine::KeyValueStore& store, std::string_view key, std::string_view why, std::string_view repair);
  // The key was written: an unreadable value found there later is news again.
  void Forget(std::string_view key);
  void ForgetAll() { reported_.clear(); }

 private:
  std::set<std::string, std::less<>> reported_;
};
