#include "platform/core/Runtime.h"

#include "platform/core/CloneScope.h"
#include "platform/core/FloatToInt.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

namespace engine {
namespace {

Runtime* g_current = nullptr;

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* c : root.GetTransform().Children()) CollectSubtree(c->Owner(), out);
}

void CollectSubtree(const SceneObject& root, std::vector<const SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* c : root.GetTransform().Children()) CollectSubtree(std::as_const(c->Owner()), out);
}

}  // namespace

struct Runtime::RoutineEntry {
  uint64_t id;
  Ref<Component> owner;
  const Component* ownerAddress;
  Routine::Handle handle;
  bool running = false;
  bool finished = false;
};

Runtime::Runtime(RuntimeOptions options) : options_(options), random_(options.randomSeed) {
  if (options_.virtualClock) {
    auto vc = std::make_unique<VirtualClock>(options_.virtualStartTicks);
    virtualClock_ = vc.get();
    clock_ = std::move(vc);
  } else {
    clock_ = std::make_unique<SystemClock>();
  }
  previous_ = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  DestroyEverything(false);
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  while (!servers_.empty()) servers_.pop_back();
  g_current = previous_;
}

Runtime& Runtime::Current() {
  if (!g_current) {
    LOG_ERROR("no engine runtime is running");
    log::Logger().flush();
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

// ---------------------------------------------------------------- objects

SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* raw = object.get();
  raw->sceneId_ = scenes_.activeId_;
  raw->storageIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent) raw->transform_.AttachTo(&parent->transform_, INT32_MAX);
  RefreshActivation(*raw);
  return raw;
}

SceneObject* Runtime::CreateTemplate(std::string name) {
  SceneObject* t = CreateObject(std::move(name));
  t->isTemplate_ = true;
  RefreshActivation(*t);
  return t;
}

SceneObject* Runtime::CopyHierarchy(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  std::vector<const SceneObject*> sources;
  CollectSubtree(original, sources);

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
      registry::QueueReserved(plans[i].object);
      registry::QueueReserved(plans[i].transform);
      auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, s));
      SceneObject* o = object.get();
      o->sceneId_ = scenes_.activeId_;
      o->storageIndex_ = objects_.size();
      objects_.push_back(std::move(object));
      made[i] = o;
      if (i > 0) {
        const SceneObject* sourceParent = s.Parent();
        auto it = std::find(sources.begin(), sources.end(), sourceParent);
        o->transform_.AttachTo(&made[std::size_t(it - sources.begin())]->transform_, INT32_MAX);
      }
      for (std::size_t k = 0; k < s.components_.size(); ++k) {
        const Component& sc = *s.components_[k];
        registry::QueueReserved(plans[i].components[k]);
        std::unique_ptr<Component> copy = sc.CloneComponent();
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
      root->transform_.localPosition_ = parent->transform_.InverseTransformPoint(p);
      root->transform_.localRotation_ = SafeNormalize(glm::inverse(parent->transform_.Rotation()) * q);
      const glm::vec3 ps = parent->transform_.LossyScale();
      root->transform_.localScale_ = glm::vec3(ps.x != 0 ? sc.x / ps.x : 0, ps.y != 0 ? sc.y / ps.y : 0,
                                               ps.z != 0 ? sc.z / ps.z : 0);
    }
  }
  root->transform_.Invalidate();
  return root;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  SceneObject* copy = CopyHierarchy(original, parent, worldPositionStays);
  RefreshActivation(*copy);
  return copy;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                  SceneObject* parent) {
  // Placed before activation so that OnCreate/OnEnable see the final pose.
  SceneObject* copy = CopyHierarchy(original, parent, false);
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  RefreshActivation(*copy);
  return copy;
}

void Runtime::Destroy(SceneObject* object) {
  if (!object || object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void Runtime::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  if (object->Parent()) {
    LOG_WARN("only root objects survive scene loads; \"{}\" has a parent", object->Name());
    return;
  }
  object->persistent_ = true;
}

std::vector<SceneObject*> Runtime::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->Parent()) roots.push_back(o.get());
  return roots;
}

SceneObject* Runtime::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Runtime::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (auto& o : objects_)
    if (o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o.get());
  return found;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::OnComponentAttached(Component& c) {
  if (c.callbacks_ != 0) {
    c.frameListIndex_ = int32_t(frameList_.size());
    frameList_.push_back(&c);
  }
}

void Runtime::RefreshComponent(Component& c) {
  if (c.destroyed_ || !c.owner_) return;
  SceneObject& o = *c.owner_;
  if (!c.created_ && o.activeInHierarchy_) {
    c.created_ = true;
    CallGuarded(c, "OnCreate", [&] { c.OnCreate(); });
    if (c.destroyed_) return;
  }
  const bool want = c.enabled_ && o.activeInHierarchy_ && c.created_ && !c.destroyed_;
  if (want && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    if (!c.started_) pendingStart_.emplace_back(&c);
    CallGuarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.enabledCalled_) {
    c.enabledCalled_ = false;
    CallGuarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Runtime::RefreshActivation(SceneObject& root) {
  std::vector<Ref<SceneObject>> changed;
  struct Walk {
    std::vector<Ref<SceneObject>>& changed;
    void operator()(SceneObject& o, bool parentActive) {
      const bool now = !o.isTemplate_ && parentActive && o.activeSelf_;
      if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.emplace_back(&o);
      }
      for (Transform* c : o.transform_.Children()) (*this)(c->Owner(), now);
    }
  };
  SceneObject* parent = root.Parent();
  Walk{changed}(root, parent ? parent->activeInHierarchy_ : true);
  for (auto& ref : changed) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!o->activeInHierarchy_) StopRoutinesOf(c);
      RefreshComponent(c);
    }
  }
}

void Runtime::RunPendingStarts() {
  for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_ || !c->enabledCalled_) continue;  // a disabled one is queued again when enabled
      c->started_ = true;
      CallGuarded(*c, "OnStart", [&] { c->OnStart(); });
    }
  }
}

void Runtime::RunFrameList(uint8_t callback) {
  const std::size_t n = frameList_.size();  // components added during the pass wait for the next frame
  for (std::size_t i = 0; i < n && i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (!(c->callbacks_ & callback) || !c->enabledCalled_ || !c->started_ || c->destroyed_) continue;
    switch (callback) {
      case ComponentCallbacks::kFixedUpdate: CallGuarded(*c, "OnFixedUpdate", [&] { c->OnFixedUpdate(); }); break;
      case ComponentCallbacks::kUpdate: CallGuarded(*c, "OnUpdate", [&] { c->OnUpdate(); }); break;
      case ComponentCallbacks::kLateUpdate: CallGuarded(*c, "OnLateUpdate", [&] { c->OnLateUpdate(); }); break;
    }
  }
}

// ---------------------------------------------------------------- routines and scheduled calls

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.owner_->activeInHierarchy_ || owner.IsPendingDestroy()) {
    LOG_WARN("routine not started: \"{}\" is inactive", owner.owner_->Name());
    h.destroy();
    return {};
  }
  auto entry = std::make_unique<RoutineEntry>(RoutineEntry{nextRoutineId_++, Ref<Component>(&owner), &owner, h});
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  ResumeOne(e);
  return e.finished ? RoutineHandle{} : RoutineHandle{e.id};
}

void Runtime::ResumeOne(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) {
    e.finished = true;
    if (auto err = e.handle.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        LOG_ERROR("routine of {} threw: {}", e.ownerAddress ? "a component" : "?", ex.what());
      } catch (...) {
        LOG_ERROR("routine threw");
      }
    }
  }
}

void Runtime::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e->id == handle.id) e->finished = true;
}

void Runtime::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines_)
    if (e->ownerAddress == &owner) {
      e->finished = true;
      e->ownerAddress = nullptr;
    }
}

void Runtime::ResumeRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.finished || e.running) continue;
    if (!e.owner) {
      e.finished = true;
      continue;
    }
    auto& p = e.handle.promise();
    if (time_.frameCount < p.resumeFrame) continue;
    using W = Routine::promise_type::Wait;
    bool ready = true;
    if (p.wait == W::Seconds) ready = time_.time >= p.resumeAt;
    else if (p.wait == W::Until) ready = !p.until || p.until();
    if (ready && !e.finished) ResumeOne(e);
  }
  // Frames of finished routines are freed here, never while they run.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
    if (!e->finished || e->running) return false;
    e->handle.destroy();
    return true;
  });
}

void Runtime::Invoke(Component& owner, std::function<void()> call, float delay) {
  if (std::isnan(delay)) LOG_WARN("scheduled call with a delay of NaN seconds runs at once");
  invokes_.push_back({Ref<Component>(&owner), time_.time + (std::isnan(delay) ? 0.0 : double(delay)), std::move(call)});
}

void Runtime::CancelInvokesOf(const Component& owner) {
  for (auto& inv : invokes_)
    if (inv.owner.RawId() == owner.Id()) inv.call = nullptr;
}

void Runtime::RunInvokes() {
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!invokes_[i].call) continue;
    if (!invokes_[i].owner) {
      invokes_[i].call = nullptr;
      continue;
    }
    if (time_.time < invokes_[i].due) continue;
    auto call = std::move(invokes_[i].call);
    invokes_[i].call = nullptr;
    Component* owner = invokes_[i].owner.Get();
    CallGuarded(*owner, "scheduled call", call);
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.call; });
}

// ---------------------------------------------------------------- frame

void Runtime::StepFrame(float dt) {
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime);
  time_.time += double(time_.deltaTime);
  time_.smoothDeltaTime = time_.frameCount == 0 ? dt : time_.smoothDeltaTime * 0.8f + dt * 0.2f;
  if (virtualClock_) virtualClock_->AdvanceSeconds(dt);

  input_.BeginFrame();
  for (auto& [type, s] : servers_) s->BeginFrame();
  RunPendingStarts();

  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < options_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.fixedTime += double(time_.fixedDeltaTime);
    RunFrameList(ComponentCallbacks::kFixedUpdate);
    for (auto& [type, s] : servers_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);  // drop the backlog
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunPendingStarts();
  RunFrameList(ComponentCallbacks::kUpdate);
  ResumeRoutines();
  RunInvokes();
  for (auto& [type, s] : servers_) s->AfterUpdate();
  RunFrameList(ComponentCallbacks::kLateUpdate);
  for (auto& [type, s] : servers_) s->Render();

  ProcessDestroyQueue();
  scenes_.AdvanceBackgroundLoad();
  if (scenes_.pendingSet_) {
    scenes_.pendingSet_ = false;
    SwitchScene(scenes_.pending_);
  }
  for (auto& [type, s] : servers_) s->EndFrame();
  ++time_.frameCount;
}

void Runtime::RunFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) StepFrame(dt);
}

void Runtime::RunSeconds(float seconds, float dt) {
  if (!(dt > 0)) return;
  const int frames = DoubleToInt32(std::ceil(double(seconds) / double(dt) - 1e-6));
  RunFrames(frames, dt);
}

// ---------------------------------------------------------------- destruction and scenes

void Runtime::ProcessDestroyQueue() {
  for (int pass = 0; pass < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++pass) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
  }
}

void Runtime::DestroyComponentNow(Component& c) {
  c.destroyed_ = true;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    CallGuarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.created_) CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  StopRoutinesOf(c);
  CancelInvokesOf(c);
  if (c.frameListIndex_ >= 0) {
    const auto idx = std::size_t(c.frameListIndex_);
    frameList_[idx] = frameList_.back();
    frameList_[idx]->frameListIndex_ = int32_t(idx);
    frameList_.pop_back();
    c.frameListIndex_ = -1;
  }
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void Runtime::DestroyNow(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
  for (auto& ref : refs)
    if (SceneObject* o = ref.Get())
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.enabledCalled_) {
          c.enabledCalled_ = false;
          CallGuarded(c, "OnDisable", [&] { c.OnDisable(); });
        }
      }
  for (auto& ref : refs)
    if (SceneObject* o = ref.Get())
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.created_) CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
      }

  // Objects parented into the dying hierarchy during those calls go too.
  subtree.clear();
  CollectSubtree(root, subtree);
  for (SceneObject* o : subtree)
    for (auto& c : o->components_) {
      StopRoutinesOf(*c);
      CancelInvokesOf(*c);
      if (c->frameListIndex_ >= 0) {
        const auto idx = std::size_t(c->frameListIndex_);
        frameList_[idx] = frameList_.back();
        frameList_[idx]->frameListIndex_ = int32_t(idx);
        frameList_.pop_back();
        c->frameListIndex_ = -1;
      }
    }
  root.transform_.Detach();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveFromStorage(**it);
}

void Runtime::RemoveFromStorage(SceneObject& o) {
  const std::size_t idx = o.storageIndex_;
  std::unique_ptr<SceneObject> doomed = std::move(objects_[idx]);
  if (idx != objects_.size() - 1) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->storageIndex_ = idx;
  }
  objects_.pop_back();
  doomed->transform_.children_.clear();
  doomed.reset();
}

void Runtime::DestroyEverything(bool keepPersistent) {
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
      if (!o->Parent() && !(keepPersistent && o->persistent_)) roots.emplace_back(o.get());
    if (roots.empty()) break;
    for (auto& ref : roots)
      if (SceneObject* o = ref.Get()) DestroyNow(*o);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  pendingStart_.clear();
}

void Runtime::SwitchScene(const std::string& name) {
  auto it = scenes_.scenes_.find(SceneManager::Fold(name));
  if (it == scenes_.scenes_.end()) return;
  DestroyEverything(true);
  ++scenes_.activeId_;
  scenes_.active_ = it->second.first;
  LOG_INFO("scene \"{}\" loaded", it->second.first);
  auto builder = it->second.second;  // the builder may register scenes
  builder(*this);
}

}  // namespace engine
