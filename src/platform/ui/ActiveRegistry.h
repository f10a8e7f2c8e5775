#pragma once
// Enabled components of one kind, in enable order, held weakly. Components add themselves in OnEnable
// and leave in OnDisable; entries of destroyed objects (or of a finished runtime) read absent and are pruned.
#include "platform/core/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ActiveRegistry {
 public:
  void Add(T* c) {
    Remove(c);
    entries_.emplace_back(c);
  }
  void Remove(T* c) {
    std::erase_if(entries_, [c](const Ref<T>& r) { T* p = r.Get(); return !p || p == c; });
  }
  std::vector<T*> Live() {
    std::vector<T*> out;
    Live(out);
    return out;
  }
  // Same, into a buffer the caller keeps (nothing allocated once it is big enough).
  void Live(std::vector<T*>& out) {
    std::erase_if(entries_, [](const Ref<T>& r) { return !r; });
    out.clear();
    for (auto& r : entries_)
      if (T* p = r.Get(); p->IsActiveAndEnabled()) out.push_back(p);
  }

 private:
  std::vector<Ref<T>> entries_;
};

}  // namespace engine
