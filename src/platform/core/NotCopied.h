#pragma once
// A member that copies of a component must not share (a physics body, a pending handle, a cache):
// copying yields a default value.
#include <utility>

namespace engine {

template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(T value) : value_(std::move(value)) {}
  NotCopied(const NotCopied&) : value_() {}
  NotCopied(NotCopied&&) noexcept = default;
  NotCopied& operator=(const NotCopied&) { return *this; }
  NotCopied& operator=(NotCopied&&) noexcept = default;
  NotCopied& operator=(T value) {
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
