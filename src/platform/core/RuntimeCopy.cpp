// Copies of hierarchies (Instantiate): every object and component, with the handles inside pointed into the copy.
#include "platform/core/CloneScope.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Depth first, parents before children, with the index of each one's parent in `out` (the root's is 0).
void CollectSubtree(const SceneObject& root, std::vector<const SceneObject*>& out, std::vector<std::size_t>& parents) {
  std::vector<std::pair<const SceneObject*, std::size_t>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto [o, parent] = stack.back();
    stack.pop_back();
    const std::size_t index = out.size();
    out.push_back(o);
    parents.push_back(parent);
    const auto& children = o->GetTransform().Children();
    // Pushed last to first, so the stack hands the children back first to last and siblings keep
    // their order: for children B and C it holds C, then B, and B is visited next. `index` is the
    // slot this object has just taken in `out`.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({&(*it)->Owner(), index});
  }
}

}  // namespace

// Works in three stages: collect the sources and plan their ids, build and link the copies, then
// pose the root. It doesn't refresh activation; each Instantiate does that once the pose is final.
SceneObject* Runtime::CopyHierarchy(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  std::vector<const SceneObject*> sources;
  std::vector<std::size_t> sourceParents;
  CollectSubtree(original, sources, sourceParents);

  // Reserve every id first so that handles copied with the components can be pointed into the copy.
  struct Plan {
    ObjectId object, transform;
    std::vector<ObjectId> components;
  };
  std::vector<Plan> plans(sources.size());
  detail::CloneMap map;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const SceneObject& s = *sources[i];
    plans[i].object = registry::Reserve();
    plans[i].transform = registry::Reserve();
    map[s.Id().Key()] = plans[i].object;
    map[s.transform_.Id().Key()] = plans[i].transform;
    for (auto& c : s.components_) {
      plans[i].components.push_back(registry::Reserve());
      map[c->Id().Key()] = plans[i].components.back();
    }
  }

  std::vector<SceneObject*> made(sources.size());
  {
    detail::CloneScope scope(map);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const SceneObject& s = *sources[i];
      // The ids promised in `map` are queued just before the objects meant to take them are built,
      // the scene object's ahead of its transform's. Anything constructed in between would upset
      // that pairing.
      registry::QueueReserved(plans[i].object);
      registry::QueueReserved(plans[i].transform);
      auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, s));
      SceneObject* o = object.get();
      o->sceneId_ = scenes_.activeId_;
      // Must equal the object's slot in objects_, because RemoveFromStorage finds and swaps
      // entries by this index.
      o->storageIndex_ = objects_.size();
      objects_.push_back(std::move(object));
      made[i] = o;
      // Parents come before children in `sources`, so made[sourceParents[i]] is already filled.
      // The root is skipped because its recorded parent index, 0, is itself.
      if (i > 0) o->transform_.AttachTo(&made[sourceParents[i]]->transform_, INT32_MAX);
      for (std::size_t k = 0; k < s.components_.size(); ++k) {
        const Component& sc = *s.components_[k];
        registry::QueueReserved(plans[i].components[k]);
        std::unique_ptr<Component> copy = sc.CloneComponent();
        // Differing dynamic types mean the clone came from a base class's CloneComponent. The
        // error is logged and the copy is still attached, as that other type.
        if (typeid(*copy) != typeid(sc))
          LOG_ERROR("{} is copied as {}: its class lacks ENGINE_COMPONENT", typeid(sc).name(), copy->TypeName());
        copy->owner_ = o;
        copy->callbacks_ = sc.callbacks_;
        Component& c = *copy;
        o->components_.push_back(std::move(copy));
        OnComponentAttached(c);
      }
    }
  }

  SceneObject* root = made[0];
  // The copy keeps the original's world pose, then goes under `parent` as asked.
  root->transform_.localPosition_ = original.transform_.Position();
  root->transform_.localRotation_ = original.transform_.Rotation();
  root->transform_.localScale_ = original.transform_.LossyScale();
  if (parent) {
    if (!worldPositionStays) {
      root->transform_.localPosition_ = original.transform_.localPosition_;
      root->transform_.localRotation_ = original.transform_.localRotation_;
      root->transform_.localScale_ = original.transform_.localScale_;
      root->transform_.AttachTo(&parent->transform_, INT32_MAX);
    } else {
      const glm::vec3 p = root->transform_.localPosition_;
      const glm::quat q = root->transform_.localRotation_;
      const glm::vec3 sc = root->transform_.localScale_;
      root->transform_.AttachTo(&parent->transform_, INT32_MAX);
      // p, q and sc still hold the world pose, now converted to the new parent's space. With an
      // unrotated, unscaled parent at x 4, a world x of 11 becomes local 7.
      root->transform_.localPosition_ = parent->transform_.InverseTransformPoint(p);
      root->transform_.localRotation_ = SafeNormalize(glm::inverse(parent->transform_.Rotation()) * q);
      const glm::vec3 ps = parent->transform_.LossyScale();
      // Divided per axis: world scale 6 under a parent scale of 2 gives 3. An axis on which the
      // parent's scale is 0 gets 0 instead of a division by zero.
      root->transform_.localScale_ = glm::vec3(ps.x != 0 ? sc.x / ps.x : 0, ps.y != 0 ? sc.y / ps.y : 0,
                                               ps.z != 0 ? sc.z / ps.z : 0);
    }
  }
  ++root->transform_.ownMoves_;  // its pose was written directly above
  if (parent) root->transform_.NoteSubtreeChange();
  return root;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  SceneObject* copy = CopyHierarchy(original, parent, worldPositionStays);
  // Comes last, so hooks run by the activation find the whole hierarchy built, its handles mapped
  // and its parent set.
  RefreshActivation(*copy);
  return copy;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                  SceneObject* parent) {
  // Placed before activation so that OnCreate/OnEnable see the final pose.
  SceneObject* copy = CopyHierarchy(original, parent, false);
  // Position and rotation from CopyHierarchy are replaced here, but its scale stays: the
  // original's local scale under a parent, its world scale without one.
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  RefreshActivation(*copy);
  return copy;
}

}  // namespace engine
