#include "platform/store/BrowserStore.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {

bool BrowserStore::LoadSnapshot(std::string_view json) {
  const nlohmann::json values = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!values.is_object()) {
    LOG_ERROR("the browser's saved values are not a JSON object ({} bytes); starting from an empty save", json.size());
    return false;
  }
  bool clean = true;
  for (const auto& [key, value] : values.items()) {
    if (value.is_string()) {
      values_.SetString(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
      values_.SetInt(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else {
      const std::string raw = value.dump();
      LOG_WARN("saved key \"{}\" holds {}, neither a 32-bit integer nor text: it reads as the default", key, raw);
      values_.SetUnusable(key, "holds " + raw);
      unreadable_.insert_or_assign(key, raw);
      clean = false;
    }
  }
  return clean;
}

std::int32_t BrowserStore::GetInt(std::string_view key, std::int32_t fallback) const {
  return values_.GetInt(key, fallback);
}

std::string BrowserStore::GetString(std::string_view key, std::string_view fallback) const {
  return values_.GetString(key, fallback);
}

bool BrowserStore::SetInt(std::string_view key, std::int32_t value) {
  values_.SetInt(key, value);
  unreadable_.erase(std::string(key));
  return Record(key, Change(value));
}

bool BrowserStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  unreadable_.erase(std::string(key));
  return Record(key, Change(std::string(value)));
}

bool BrowserStore::DeleteKey(std::string_view key) {
  if (!values_.HasKey(key)) return true;  // nothing to tell the page
  values_.DeleteKey(key);
  unreadable_.erase(std::string(key));
  return Record(key, std::nullopt);
}

bool BrowserStore::CopyValue(std::string_view from, std::string_view to) {
  switch (values_.KindOf(from)) {
    case Kind::Missing:
      return false;
    case Kind::Integer:
      return SetInt(to, values_.GetInt(from, 0));
    case Kind::Text:
      return SetString(to, values_.GetString(from, ""));
    case Kind::Other: {
      auto raw = unreadable_.find(from);
      const std::string json = raw != unreadable_.end() ? raw->second : "null";
      values_.CopyValue(from, to);
      unreadable_.insert_or_assign(std::string(to), json);
      return Record(to, Change(Raw{json}));
    }
  }
  return false;
}

bool BrowserStore::EndBatch() {
  if (batchDepth_ == 0) {
    LOG_WARN("a store batch was ended that was never begun");
    return persistent_;
  }
  if (--batchDepth_ > 0) return true;
  return CommitPending();
}

bool BrowserStore::Record(std::string_view key, Change change) {
  pending_.insert_or_assign(std::string(key), std::move(change));
  if (batchDepth_ > 0) return true;
  return CommitPending();
}

bool BrowserStore::CommitPending() {
  if (pending_.empty()) return persistent_;
  nlohmann::json changes = nlohmann::json::object();
  for (const auto& [key, change] : pending_) {
    if (!change) {
      changes[key] = nullptr;
    } else if (const auto* i = std::get_if<std::int32_t>(&*change)) {
      changes[key] = *i;
    } else if (const auto* text = std::get_if<std::string>(&*change)) {
      changes[key] = *text;
    } else {
      changes[key] = nlohmann::json::parse(std::get<Raw>(*change).json, nullptr, false);
    }
  }
  pending_.clear();
  // The page takes JSON, which holds UTF-8 only: a byte that is not (the game writes none) becomes U+FFFD
  // rather than the whole commit being refused.
  const bool accepted = storage_.Commit(changes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (accepted != persistent_) {
    if (accepted) LOG_INFO("progress is being saved in the browser again");
    else LOG_WARN("progress is not being saved in the browser for now: it is kept for this run");
  }
  persistent_ = accepted;
  return accepted;
}

}  // namespace engine
