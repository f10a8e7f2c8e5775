#include "platform/core/Object.h"

#include "platform/core/CloneScope.h"
#include "platform/core/Log.h"

#include <deque>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool reserved = false;
};

// Single-threaded by design: the whole game runs on the main thread.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null id
  std::vector<uint32_t> free;
  std::deque<ObjectId> queued;

  ObjectId Allocate() {
    uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[index].reserved = true;
    return {index, slots[index].generation};
  }

  ObjectId Register(Object* object) {
    ObjectId id;
    if (!queued.empty()) {
      id = queued.front();
      queued.pop_front();
    } else {
      id = Allocate();
    }
    Slot& slot = slots[id.index];
    slot.object = object;
    slot.reserved = false;
    return id;
  }

  void Unregister(ObjectId id) {
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& slot = slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    free.push_back(id.index);
  }
};

Registry& Shared() {
  static Registry registry;
  return registry;
}

}  // namespace

namespace registry {

Object* Lookup(ObjectId id) {
  auto& r = Shared();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

ObjectId Reserve() { return Shared().Allocate(); }
void QueueReserved(ObjectId id) { Shared().queued.push_back(id); }

ObjectId Remapped(ObjectId id) {
  const auto* map = detail::ActiveCloneMap();
  if (!map || !id) return id;
  auto it = map->find(id.Key());
  return it == map->end() ? id : it->second;
}

}  // namespace registry

Object::Object() : id_(Shared().Register(this)) {}
Object::Object(const Object&) : id_(Shared().Register(this)) {}
Object::~Object() { Shared().Unregister(id_); }

}  // namespace engine
