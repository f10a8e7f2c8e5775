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
    entries_.push_back(std::make_unique<Entry>(Entry{nullptr, nullptr, id.value, std::move(handler)}));
    return id;
  }
  void Unsubscribe(SubscriptionId id) {
    if (id.value == 0) return;
    RemoveLast([&](const Entry& e) { return e.token == id.value; });
  }

  // Calls every handler; a query returns the last handler's result, or nothing without handlers.
  Result Raise(Args... args) {
    if (entries_.empty()) {
      if constexpr (std::is_void_v<R>) return;
      else return std::nullopt;
    }
    RaiseScope scope(*this);
    // Entries live on the heap, so handlers subscribed meanwhile (which may grow the list) move nothing.
    const std::size_t n = entries_.size();
    if constexpr (std::is_void_v<R>) {
      for (std::size_t i = 0; i < n; ++i)
        if (Entry& e = *entries_[i]; !e.removed) e.handler(args...);
    } else {
      std::optional<R> last;
      for (std::size_t i = 0; i < n; ++i)
        if (Entry& e = *entries_[i]; !e.removed) last = e.handler(args...);
      return last;
    }
  }

  std::size_t Count() const { return entries_.size() - removedCount_; }
  void Clear() {
    for (auto& e : entries_)
      if (!e->removed) Mark(*e);
    Sweep();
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

  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e) { ++event.raising_; }
    ~RaiseScope() {
      if (--event.raising_ == 0) event.Sweep();
    }
    Event& event;
  };

  void Add(const void* instance, const void* method, std::function<R(Args...)> handler) {
    entries_.push_back(std::make_unique<Entry>(Entry{instance, method, 0, std::move(handler)}));
  }
  void Remove(const void* instance, const void* method) {
    RemoveLast([&](const Entry& e) { return e.instance == instance && e.method == method; });
  }
  template <class Match>
  void RemoveLast(Match match) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (!(*it)->removed && match(**it)) {
        Mark(**it);
        Sweep();
        return;
      }
  }
  void Mark(Entry& e) {
    e.removed = true;
    ++removedCount_;
  }
  // Drops marked entries, unless a raise is walking the list.
  void Sweep() {
    if (raising_ > 0 || removedCount_ == 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    removedCount_ = 0;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t removedCount_ = 0;  // marked entries still in the list
  int raising_ = 0;               // nested raises in progress
  uint64_t nextToken_ = 0;
};

}  // namespace engine
