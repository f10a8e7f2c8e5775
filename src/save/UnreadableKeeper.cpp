/*
 * Copies unreadable stored values to backup keys and reports them. Keep reads the value from the
 * store itself, so it must run before the key is overwritten or deleted. The set of reported keys
 * belongs to one keeper object, and Forget or ForgetAll reopens a key for another copy and log
 * line.
 */
#include "save/UnreadableKeeper.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "save/LogExcerpt.h"

namespace {

using Kind = engine::KeyValueStore::Kind;

// The value as a log line may show it, after ": "; nothing for a value the store cannot read.
std::string Shown(const engine::KeyValueStore& store, std::string_view key) {
  switch (store.KindOf(key)) {
    case Kind::Integer:
      return ": the integer " + std::to_string(store.GetInt(key, 0));
    case Kind::Text:
      return ": " + LogExcerpt(store.GetString(key, ""));
    default:
      return "";
  }
}

// Values of other kinds cannot be compared through the store, so they never count as the same.
bool SameValue(const engine::KeyValueStore& store, std::string_view a, std::string_view b) {
  const Kind kind = store.KindOf(a);
  if (kind != store.KindOf(b)) return false;
  if (kind == Kind::Integer) return store.GetInt(a, 0) == store.GetInt(b, 0);
  if (kind == Kind::Text) return store.GetString(a, "") == store.GetString(b, "");
  return false;
}

std::string Copied(engine::KeyValueStore& store, std::string_view key, const std::string& backup) {
  // A false result still names the backup in the log, with the note that it lasts for this run
  // only.
  const bool saved = store.CopyValue(key, backup);
  return "kept as \"" + backup + "\"" + (saved ? "" : " for this run only (the store is not saving)");
}

}  // namespace

std::string UnreadableKeeper::BackupKey(std::string_view key) { return std::string(key) + ".unreadable"; }

std::string UnreadableKeeper::LatestBackupKey(std::string_view key) { return BackupKey(key) + ".latest"; }

void UnreadableKeeper::Keep(engine::KeyValueStore& store, std::string_view key, std::string_view why,
                            std::string_view repair) {
  // A key already in the set returns before any copying, so a second bad value under it is kept
  // only if Forget was called in between.
  if (!reported_.emplace(key).second) return;
  const std::string first = BackupKey(key);
  const std::string latest = LatestBackupKey(key);
  std::string kept;
  if (!store.HasKey(first)) {
    kept = Copied(store, key, first);
  } else if (SameValue(store, key, first)) {
    kept = "already kept as \"" + first + "\"";
  } else if (SameValue(store, key, latest)) {
    kept = "already kept as \"" + latest + "\"";
  } else {
    kept = Copied(store, key, latest) + "; \"" + first + "\" keeps the first one";
  }
  LOG_ERROR("saved \"{}\" cannot be read ({}){}; {}; {}", key, why, Shown(store, key), repair, kept);
}

void UnreadableKeeper::Forget(std::string_view key) {
  // Looks the key up without building a string, thanks to the transparent comparator, then erases
  // by iterator.
  if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
}
