#pragma once
// Records addressed by generational handles: a freed slot's generation moves on, so stale handles miss.
// Records live in one array (the per-step scans walk it in order); a record's address holds only until the
// next insertion, so keep slot indices, not pointers. Wrap a record in unique_ptr when its address must last.
#include "platform/physics/PhysicsServer.h"

#include <optional>
#include <vector>

namespace engine::bullet {

template <class T>
class SlotMap {
 public:
  SlotMap() { slots_.emplace_back(); }  // slot 0 is the null handle

  PhysicsHandle Insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].value.emplace(std::move(value));
    return {index, slots_[index].generation};
  }

  T* Get(PhysicsHandle h) {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.generation == h.generation && s.value ? &*s.value : nullptr;
  }
  const T* Get(PhysicsHandle h) const { return const_cast<SlotMap*>(this)->Get(h); }
  T* At(uint32_t index) { return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr; }
  const T* At(uint32_t index) const { return const_cast<SlotMap*>(this)->At(index); }

  void Erase(PhysicsHandle h) {
    if (!Get(h)) return;
    Slot& s = slots_[h.index];
    s.value.reset();
    ++s.generation;
    free_.push_back(h.index);
  }

  // Slot indices, empty ones included (At returns null for them).
  uint32_t Capacity() const { return uint32_t(slots_.size()); }
  // Records held now.
  std::size_t Size() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    std::optional<T> value;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace engine::bullet
