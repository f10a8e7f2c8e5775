#include "platform/store/MemoryStore.h"

#include "platform/core/Log.h"

#include <utility>

namespace engine {

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  if (const auto* odd = std::get_if<Unusable>(&it->second)) {
    LOG_WARN("store key \"{}\" {}, not an integer; using {}", key, odd->description, fallback);
  } else {
    LOG_WARN("store key \"{}\" holds text, not an integer; using {}", key, fallback);
  }
  return fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  if (const auto* odd = std::get_if<Unusable>(&it->second)) {
    LOG_WARN("store key \"{}\" {}, not text; using \"{}\"", key, odd->description, fallback);
  } else {
    LOG_WARN("store key \"{}\" holds an integer, not text; using \"{}\"", key, fallback);
  }
  return std::string(fallback);
}

void MemoryStore::ForEachValue(const std::function<void(std::string_view, std::int32_t)>& onInt,
                               const std::function<void(std::string_view, std::string_view)>& onText) const {
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) onInt(key, *i);
    else if (const auto* text = std::get_if<std::string>(&value)) onText(key, *text);
  }
}

bool MemoryStore::RefuseWrite(std::string_view key) const {
  if (!failWrites_) return false;
  LOG_ERROR("store write of key \"{}\" failed: writes are switched off", key);
  return true;
}

bool MemoryStore::Committed() {
  if (batchDepth_ > 0) batchWrote_ = true;
  else if (onCommit_) onCommit_();
  return true;
}

bool MemoryStore::EndBatch() {
  if (batchDepth_ == 0) {
    LOG_ERROR("memory store: a batch was ended that was never begun");
    return !failWrites_;
  }
  if (--batchDepth_ > 0) return true;
  if (std::exchange(batchWrote_, false) && onCommit_) onCommit_();
  return !failWrites_;
}

bool MemoryStore::SetInt(std::string_view key, std::int32_t value) {
  if (RefuseWrite(key)) return false;
  values_.insert_or_assign(std::string(key), Value(value));
  return Committed();
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
  if (RefuseWrite(key)) return false;
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  return Committed();
}

void MemoryStore::SetUnusable(std::string_view key, std::string description) {
  values_.insert_or_assign(std::string(key), Value(Unusable{std::move(description)}));
}

bool MemoryStore::DeleteKey(std::string_view key) {
  if (RefuseWrite(key)) return false;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return Committed();
}

KeyValueStore::Kind MemoryStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::Missing;
  if (std::holds_alternative<std::int32_t>(it->second)) return Kind::Integer;
  if (std::holds_alternative<std::string>(it->second)) return Kind::Text;
  return Kind::Other;
}

bool MemoryStore::CopyValue(std::string_view from, std::string_view to) {
  auto it = values_.find(from);
  if (it == values_.end() || RefuseWrite(to)) return false;
  Value copy = it->second;  // `to` may name the same entry
  values_.insert_or_assign(std::string(to), std::move(copy));
  return Committed();
}

}  // namespace engine
