#pragma once
// Entries owned by components (running routines, scheduled calls), kept in the order they were made and
// indexed by owner, so that ending everything one component has costs what it has, not what everyone has.
// Entry must have a `const void* ownerKey` member: the owner while the entry is indexed, null after.
// Swept entries and emptied owner lists are kept for reuse (Spare), so a steady flow of entries allocates
// nothing once the most that were ever alive at once have been made.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::detail {

template <class Entry>
class OwnedEntries {
 public:
  Entry& Add(const void* owner, std::unique_ptr<Entry> entry) {
    Entry& e = *entry;
    e.ownerKey = owner;
    order_.push_back(std::move(entry));
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) {
      if (spareLists_.empty()) {
        it = byOwner_.try_emplace(owner).first;
      } else {
        auto node = std::move(spareLists_.back());
        spareLists_.pop_back();
        node.key() = owner;
        it = byOwner_.insert(std::move(node)).position;
      }
    }
    it->second.push_back(&e);
    return e;
  }

  // An entry to fill and Add: one swept earlier (every member to be set again), or a new one.
  std::unique_ptr<Entry> Spare() {
    if (spare_.empty()) return std::make_unique<Entry>();
    std::unique_ptr<Entry> e = std::move(spare_.back());
    spare_.pop_back();
    return e;
  }

  std::size_t Size() const { return order_.size(); }
  // Stable while entries are added (the order holds pointers); invalidated only by Sweep.
  Entry& At(std::size_t index) { return *order_[index]; }

  // Takes the owner's entries out of the index; they stay in the order until swept. Returned by value, so
  // entries added for the same owner while the caller ends these are indexed afresh.
  std::vector<Entry*> Release(const void* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return {};
    std::vector<Entry*> out = std::move(it->second);
    byOwner_.erase(it);
    for (Entry* e : out) e->ownerKey = nullptr;
    return out;
  }

  // Drops the entries `done` says are over. `done` must not add or end entries.
  template <class Done>
  void Sweep(Done&& done) {
    std::erase_if(order_, [&](std::unique_ptr<Entry>& e) {
      if (!done(*e)) return false;
      Unindex(*e);
      if (keepsSpares_) spare_.push_back(std::move(e));
      return true;
    });
  }
  // Whether swept entries are kept for Spare (entries holding something that must end at once are not).
  void KeepSpares(bool on) { keepsSpares_ = on; }

  template <class F>
  void ForEach(F&& f) {
    for (auto& e : order_) f(*e);
  }

  void Clear() {
    order_.clear();
    byOwner_.clear();
    spare_.clear();
    spareLists_.clear();
  }

 private:
  void Unindex(Entry& e) {
    if (!e.ownerKey) return;
    auto it = byOwner_.find(e.ownerKey);
    if (it == byOwner_.end()) return;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), &e);
    if (pos != list.end()) {
      *pos = list.back();
      list.pop_back();
    }
    if (list.empty()) spareLists_.push_back(byOwner_.extract(it));  // the node and its list's buffer
  }

  using ByOwner = std::unordered_map<const void*, std::vector<Entry*>>;
  std::vector<std::unique_ptr<Entry>> order_;
  ByOwner byOwner_;
  std::vector<std::unique_ptr<Entry>> spare_;
  std::vector<typename ByOwner::node_type> spareLists_;
  bool keepsSpares_ = false;
};

}  // namespace engine::detail
