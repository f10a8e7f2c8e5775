/*
 * Changes to a node are stored here first and then passed to the Runtime, which works out the
 * resulting activation.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

// Parent, components and the template and persistent flags are not copied, so a copy of a template
// starts as an ordinary node, not yet active in the hierarchy.
SceneObject::SceneObject(Runtime& runtime, const SceneObject& source)
    : Object(), runtime_(&runtime), name_(source.name_), tag_(source.tag_), layer_(source.layer_),
      activeSelf_(source.activeSelf_), transform_(*this) {
  transform_.localPosition_ = source.transform_.localPosition_;
  transform_.localRotation_ = source.transform_.localRotation_;
  transform_.localScale_ = source.transform_.localScale_;
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_->RefreshActivation(*this);
}

bool SceneObject::IsPendingDestroy() const {
  // A child whose own stage is still Alive reports true once any ancestor has left Alive.
  for (const SceneObject* o = this; o; o = o->Parent())
    if (o->stage_ != ObjectStage::Alive) return true;
  return false;
}

void SceneObject::OnParentChanged() { runtime_->RefreshActivation(*this); }

void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks) {
  Component& c = *component;
  c.owner_ = this;
  c.callbacks_ = callbacks;
  components_.push_back(std::move(component));
  // Owner, callbacks and list entry must be set by now, so the runtime gets a component that
  // GetComponent can already find.
  runtime_->OnComponentAttached(c);
  runtime_->RefreshComponent(c);
}

}  // namespace engine
