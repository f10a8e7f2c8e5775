#include "platform/core/LogOnce.h"

#include "platform/core/Runtime.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace engine::detail {

bool FirstLogOf(std::string_view key) {
  if (Runtime* runtime = Runtime::TryCurrent()) return runtime->ClaimLogOnce(key);
  static std::mutex mutex;
  static std::unordered_set<std::string> claimed;
  const std::lock_guard lock(mutex);
  return claimed.emplace(key).second;
}

}  // namespace engine::detail
