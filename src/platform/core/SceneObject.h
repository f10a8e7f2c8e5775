#pragma once
// A node of a scene: name, tag, collision layer, activation, a transform and its components.
// Created and destroyed through the Runtime; other code holds Ref<SceneObject>.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    transform_.NoteSubtreeChange();
  }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Templates are never active in the hierarchy; their copies are ordinary objects.
  bool IsTemplate() const { return isTemplate_; }
  // Destroy was asked for it or a parent, or its teardown has begun.
  bool IsPendingDestroy() const;
  ObjectStage Stage() const { return stage_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneObject* Parent() const { return transform_.Parent() ? &transform_.Parent()->Owner() : nullptr; }
  void SetParent(SceneObject* parent, bool worldPositionStays = true) {
    transform_.SetParent(parent ? &parent->transform_ : nullptr, worldPositionStays);
  }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), ComponentCallbacks::Of<T>());
    return raw;
  }
  // First component that is a T (base classes included), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* p = GetComponent<T>()) return p;
    for (Transform* c : transform_.Children())
      if (T* p = c->Owner().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
      if (T* p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Used by Transform; children order is the transform's.
  int RootIndex() const { return 0; }
  void OnParentChanged();

 private:
  friend class Runtime;
  friend class Component;
  SceneObject(Runtime& runtime, std::string name);
  SceneObject(Runtime& runtime, const SceneObject& source);  // copies the node's own state only

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
      for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* c : transform_.Children()) c->Owner().CollectInChildren(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component, uint8_t callbacks);

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  ObjectStage stage_ = ObjectStage::Alive;
  bool activeSelf_ = true;          // as asked by SetActive
  bool activeInHierarchy_ = false;  // derived: active self, parent active, not a template, not being destroyed
  bool isTemplate_ = false;
  bool persistent_ = false;  // survives scene loads
  int sceneId_ = 0;
  std::size_t storageIndex_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
