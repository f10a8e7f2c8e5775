#pragma once
// While a template is copied, maps the ids of the originals to the ids reserved for their copies.
#include "platform/core/Object.h"

#include <unordered_map>

namespace engine::detail {

using CloneMap = std::unordered_map<uint64_t, ObjectId>;

const CloneMap* ActiveCloneMap();

// Makes `map` the active remapping for its lifetime; scopes do not nest.
class CloneScope {
 public:
  explicit CloneScope(const CloneMap& map);
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;

 private:
  const CloneMap* previous_;
};

}  // namespace engine::detail
