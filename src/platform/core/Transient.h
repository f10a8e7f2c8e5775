#pragma once
// A member that copies of a component must not share (a physics body, a pending handle, a cache):
// copying yields a default value.
#include <utility>

namespace engine {

template <class T>
class Transient {
 public:
  Transient() = default;
  Transient(T value) : value_(std::move(value)) {}
  Transient(const Transient&) : value_() {}
  Transient(Transient&&) noexcept = default;
  Transient& operator=(const Transient&) { return *this; }
  Transient& operator=(Transient&&) noexcept = default;
  Transient& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& Value() { return value_; }
  const T& Value() const { return value_; }

 private:
  T value_{};
};

}  // namespace engine
