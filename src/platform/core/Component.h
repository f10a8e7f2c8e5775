#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, as the runtime calls it (inactive objects get no calls):
//   OnCreate      once, when the object is first active in the hierarchy
//   OnEnable      whenever the component becomes active-and-enabled
//   OnStart       once, before its first OnFixedUpdate/OnUpdate
//   OnFixedUpdate every fixed step; OnUpdate every frame; OnLateUpdate after every frame's updates
//   OnDisable     whenever it stops being active-and-enabled (also before destruction)
//   OnDestroy     once, at the end of the frame in which it (or its object) was destroyed, if it was created
// Trigger and collision notifications go to every component of the objects involved.
//
// Every concrete component puts ENGINE_COMPONENT(Type) in its class body; copying a template copies
// each component with its copy constructor (wrap members that must not be shared in NotCopied<>).
#include "platform/core/Lifecycle.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const { return active_; }
  // Destroy was asked for it or its object, or its teardown has begun.
  bool IsPendingDestroy() const;
  ComponentStage Stage() const { return stage_; }

  template <class T>
  T* GetComponent() const;

  // Timed routines: run until their first wait at once; end with the component or when its object is
  // deactivated. Starting one on an inactive object logs a warning and does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  // Scheduled call after `delaySeconds` of game time; survives deactivation, ends with the component.
  void Invoke(std::function<void()> call, float delaySeconds);
  void CancelInvokes();

  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  virtual const char* TypeName() const = 0;

  // Called by the runtime only.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  // Whether the concrete type overrides OnTriggerStay: a stay is sent every step, to those only.
  bool HearsTriggerStay() const;

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_), callbacks_(other.callbacks_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class SceneObject;
  friend class Runtime;
  friend struct ComponentCallbacks;

  SceneObject* owner_ = nullptr;
  ComponentStage stage_ = ComponentStage::Constructed;
  bool enabled_ = true;  // as asked by SetEnabled
  bool active_ = false;  // OnEnable ran and its OnDisable has not (derived: enabled, object active, not dying)
  // Destroy(component) was asked. A request, not a stage: until the end of the frame the component still
  // starts and updates like any other.
  bool destroyRequested_ = false;
  uint8_t callbacks_ = 0;  // which per-frame hooks (and OnTriggerStay) the concrete type overrides
  int32_t frameListIndex_[3] = {-1, -1, -1};  // place in each per-hook list of the runtime, -1: not listed
};

// Which per-frame hooks a component type overrides, so the runtime only visits those (the first three have
// a list each), and whether it hears trigger stays.
struct ComponentCallbacks {
  static constexpr uint8_t kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kTriggerStay = 8;
  template <class T>
  static constexpr uint8_t Of() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>) m |= kTriggerStay;
    return m;
  }
};

inline bool Component::HearsTriggerStay() const { return callbacks_ & ComponentCallbacks::kTriggerStay; }

}  // namespace engine

#define ENGINE_COMPONENT(Type)                                                                  \
 public:                                                                                        \
  std::unique_ptr<::engine::Component> CloneComponent() const override {                        \
    return std::make_unique<Type>(*this);                                                       \
  }                                                                                             \
  const char* TypeName() const override { return #Type; }                                       \
                                                                                                \
 private:
