#pragma once
// Multicast callback list. Handlers run synchronously in subscription order. A member-function handler
// is identified by (instance, method), so unsubscribing removes exactly that handler. Raising while
// handlers come and go is safe: handlers added during a raise wait for the next one, handlers removed
// during a raise are not called any more, and nobody else is skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct SubscriptionId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

template <class Signature>
class Event;

template <class R, class... Args>
class Event<R(Args...)> {
 public:
  using Result = std::conditional_t<std::is_void_v<R>, void, std::optional<R>>;

  Event() = default;
  // A copy (of a component holding an event) starts with no subscribers.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  template <auto Method, class C>
  void Subscribe(C* instance) {
    Add(instance, &kMethodKey<Method>, [instance](Args... args) -> R {
      return (instance->*Method)(std::forward<Args>(args)...);
    });
  }

  // Removes the most recent subscription of exactly this method on this instance.
  template <auto Method, class C>
  void Unsubscribe(C* instance) {
    Remove(instance, &kMethodKey<Method>);
  }

  // Free handlers are identified by the returned id.
  SubscriptionId Subscribe(std::function<R(Args...)> handler) {
    SubscriptionId id{++nextToken_};
    entries_.push_back(std::make_shared<Entry>(Entry{nullptr, nullptr, id.value, std::move(handler)}));
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->token == id.value && id.value != 0) {
        (*it)->removed = true;
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  // Calls every handler; a query returns the last handler's result, or nothing without handlers.
  Result Raise(Args... args) {
    if (entries_.empty()) {
      if constexpr (std::is_void_v<R>) return;
      else return std::nullopt;
    }
    auto snapshot = entries_;
    if constexpr (std::is_void_v<R>) {
      for (auto& e : snapshot)
        if (!e->removed) e->handler(args...);
    } else {
      std::optional<R> last;
      for (auto& e : snapshot)
        if (!e->removed) last = e->handler(args...);
      return last;
    }
  }

  std::size_t Count() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

 private:
  struct Entry {
    const void* instance;
    const void* method;
    uint64_t token;
    std::function<R(Args...)> handler;
    bool removed = false;
  };

  template <auto Method>
  static inline const char kMethodKey = 0;

  void Add(const void* instance, const void* method, std::function<R(Args...)> handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{instance, method, 0, std::move(handler)}));
  }
  void Remove(const void* instance, const void* method) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->instance == instance && (*it)->method == method) {
        (*it)->removed = true;
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  uint64_t nextToken_ = 0;
};

}  // namespace engine
