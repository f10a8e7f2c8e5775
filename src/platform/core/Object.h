#pragma once
// Identity of everything a weak handle can name (scene objects, transforms, components).
// Ids are generational: a slot's generation changes when its object dies, so a stale id never resolves.
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 names nothing
  uint32_t generation = 0;

  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
  uint64_t Key() const { return (uint64_t(index) << 32) | generation; }
};

class Object;

namespace registry {
// The live object behind an id, or null when it was destroyed (or never existed).
Object* Lookup(ObjectId id);
// Reserves an id that the next constructed Object takes (queue order). Used when copying templates,
// so that every copy's id is known before any component is copied.
ObjectId Reserve();
void QueueReserved(ObjectId id);
// While a copy is being made, handles copied inside the copied hierarchy are redirected to the copy.
ObjectId Remapped(ObjectId id);
}  // namespace registry

class Object {
 public:
  ObjectId Id() const { return id_; }
  virtual ~Object();

 protected:
  Object();
  // A copy is a new object with an identity of its own.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }

 private:
  ObjectId id_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  std::size_t operator()(const engine::ObjectId& id) const noexcept { return std::hash<uint64_t>{}(id.Key()); }
};
