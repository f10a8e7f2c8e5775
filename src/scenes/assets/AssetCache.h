#pragma once
// Caches for generated assets: each asset is made on first request and shared for the rest of the run.
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace assets {

// One asset per distinct key (shape parameters, level, ...). Entries are never dropped: keys are few.
template <typename Key, typename T>
class KeyedCache {
 public:
  std::shared_ptr<const T> Get(const Key& key, const std::function<std::shared_ptr<const T>()>& make) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    auto made = make();
    entries_.emplace(key, made);
    return made;
  }

 private:
  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const T>> entries_;
};

}  // namespace assets
