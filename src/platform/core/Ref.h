#pragma once
// Weak handle to an Object. It never dangles: once the object is destroyed it reads as absent.
// While a template is being copied, every handle made or assigned (copy construction, assignment in a
// constructor body, construction from a pointer) that names an object of the copied hierarchy names that
// object's copy instead; handles to anything outside the hierarchy are kept as they are.
#include "platform/core/Object.h"

#include <cstdlib>
#include <typeinfo>
#include <type_traits>

namespace engine {

namespace detail {
[[noreturn]] void AbsentRefDereferenced(const char* type);
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(registry::Remapped(IdOf(target))) {}
  Ref(const Ref& other) : id_(registry::Remapped(other.id_)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(registry::Remapped(other.RawId())) {}
  Ref& operator=(const Ref& other) {
    id_ = registry::Remapped(other.id_);
    return *this;
  }

  T* Get() const {
    Object* object = registry::Lookup(id_);
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  T* operator->() const {
    T* p = Get();
    if (!p) detail::AbsentRefDereferenced(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  ObjectId RawId() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  static ObjectId IdOf(T* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<Object*>(target)->Id();
    } else {
      auto* object = dynamic_cast<Object*>(target);
      return object ? object->Id() : ObjectId{};
    }
  }

  ObjectId id_;
};

}  // namespace engine
