#include "platform/core/Runtime.h"

#include "platform/core/CloneScope.h"
#include "platform/core/FloatToInt.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

namespace engine {
namespace {

Runtime* g_current = nullptr;

// Nested activation changes made from hooks beyond this are a loop (OnEnable undoing what OnDisable did).
constexpr int kMaxActivationDepth = 32;
// Rounds of late arrivals (objects joining a hierarchy while it is torn down) handled in one teardown.
constexpr int kMaxTeardownRounds = 16;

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
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({&(*it)->Owner(), index});
  }
}

bool IsDying(const SceneObject* o) { return o && o->Stage() >= ObjectStage::Destroying; }

}  // namespace

struct Runtime::RoutineEntry {
  uint64_t id;
  const void* ownerKey = nullptr;  // indexed under this component until its routines are ended
  Ref<Component> owner;
  Routine::Handle handle;  // null once the frame is destroyed
  bool running = false;
  bool stopAsked = false;  // stopped while running: its frame goes as soon as it suspends
};

struct Runtime::InvokeEntry {
  const void* ownerKey = nullptr;
  Ref<Component> owner;
  double due;
  std::function<void()> call;  // null once run or cancelled
};

Runtime::Runtime(RuntimeOptions options) : options_(options), random_(options.randomSeed) {
  invokes_.KeepSpares(true);
  if (options_.virtualClock) {
    auto vc = std::make_unique<VirtualClock>(options_.virtualStartTicks, options_.virtualTicksPerRead);
    virtualClock_ = vc.get();
    clock_ = std::move(vc);
  } else {
    clock_ = std::make_unique<SystemClock>();
  }
  previous_ = g_current;
  g_current = this;
}

Runtime::~Runtime() {
  DestroyEverything(false, 64);
  if (!objects_.empty())
    LOG_ERROR("{} objects kept being created while the runtime was torn down; freed without their hooks",
              objects_.size());
  routines_.ForEach([this](RoutineEntry& e) { EndRoutineFrame(e); });
  routines_.Clear();
  routineById_.clear();
  invokes_.Clear();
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
  if (parent) {
    raw->transform_.AttachTo(&parent->transform_, INT32_MAX);
    raw->transform_.NoteSubtreeChange();
  }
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
      registry::QueueReserved(plans[i].object);
      registry::QueueReserved(plans[i].transform);
      auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, s));
      SceneObject* o = object.get();
      o->sceneId_ = scenes_.activeId_;
      o->storageIndex_ = objects_.size();
      objects_.push_back(std::move(object));
      made[i] = o;
      if (i > 0) o->transform_.AttachTo(&made[sourceParents[i]]->transform_, INT32_MAX);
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
  ++root->transform_.ownMoves_;  // its pose was written directly above
  if (parent) root->transform_.NoteSubtreeChange();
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
  if (!object || object->stage_ != ObjectStage::Alive) return;  // asked already, or going already
  object->stage_ = ObjectStage::PendingDestroy;
  destroyQueue_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || component->destroyRequested_ || component->stage_ >= ComponentStage::Destroying) return;
  component->destroyRequested_ = true;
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
  for (int hook = 0; hook < 3; ++hook) {
    if (!(c.callbacks_ & (1u << hook))) continue;
    c.frameListIndex_[hook] = int32_t(frameLists_[hook].size());
    frameLists_[hook].push_back(&c);
  }
}

bool Runtime::EnterActivation(const SceneObject& o) {
  if (activationDepth_ >= kMaxActivationDepth) {
    if (!activationLoopLogged_)
      LOG_ERROR("activation of \"{}\" keeps changing from its own OnEnable/OnDisable; stopped after {} nested changes",
                o.Name(), kMaxActivationDepth);
    activationLoopLogged_ = true;
    return false;
  }
  ++activationDepth_;
  return true;
}

void Runtime::LeaveActivation() {
  if (--activationDepth_ == 0) activationLoopLogged_ = false;
}

void Runtime::RefreshComponent(Component& c) {
  if (!c.owner_ || !EnterActivation(*c.owner_)) return;
  SceneObject& o = *c.owner_;
  if (c.stage_ == ComponentStage::Constructed && o.activeInHierarchy_) {
    c.stage_ = ComponentStage::Created;
    CallGuarded(c, "OnCreate", [&] { c.OnCreate(); });
  }
  const bool live = c.stage_ == ComponentStage::Created || c.stage_ == ComponentStage::Started;
  const bool want = live && c.enabled_ && o.activeInHierarchy_;
  if (want && !c.active_) {
    c.active_ = true;
    if (c.stage_ == ComponentStage::Created) pendingStart_.emplace_back(&c);
    CallGuarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!want && c.active_) {
    Deactivate(c);
  }
  LeaveActivation();
}

void Runtime::Deactivate(Component& c) {
  if (!c.active_) return;
  c.active_ = false;
  CallGuarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::RefreshActivation(SceneObject& root) {
  if (!EnterActivation(root)) return;
  std::vector<Ref<SceneObject>> changed;
  struct Walk {
    std::vector<Ref<SceneObject>>& changed;
    void operator()(SceneObject& o, bool parentActive) {
      const bool now = !o.isTemplate_ && parentActive && o.activeSelf_ && o.stage_ < ObjectStage::Destroying;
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
  LeaveActivation();
}

void Runtime::RunPendingStarts() {
  for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->stage_ != ComponentStage::Created || !c->active_) continue;  // queued again when enabled
      c->stage_ = ComponentStage::Started;
      CallGuarded(*c, "OnStart", [&] { c->OnStart(); });
    }
  }
}

void Runtime::RunFrameList(uint8_t callback) {
  const std::vector<Component*>& list = frameLists_[std::countr_zero(unsigned(callback))];
  const std::size_t n = list.size();  // components added during the pass wait for the next frame
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->active_ || c->stage_ != ComponentStage::Started) continue;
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
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->handle = h;
  RoutineEntry& e = routines_.Add(&owner, std::move(entry));
  routineById_[e.id] = &e;
  const uint64_t id = e.id;
  ResumeOne(e);
  return e.handle ? RoutineHandle{id} : RoutineHandle{};
}

void Runtime::ResumeOne(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) {
    if (auto err = e.handle.promise().error) {
      const Component* owner = e.owner.Get();
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        LOG_ERROR("routine of {} threw: {}", owner ? owner->TypeName() : "a destroyed component", ex.what());
      } catch (...) {
        LOG_ERROR("routine of {} threw", owner ? owner->TypeName() : "a destroyed component");
      }
    }
  }
  if (e.handle.done() || e.stopAsked) EndRoutineFrame(e);
}

// The frame's locals are destroyed here, while their component is still whole.
void Runtime::EndRoutineFrame(RoutineEntry& e) {
  if (Routine::Handle h = std::exchange(e.handle, {})) h.destroy();
}

void Runtime::FinishRoutine(RoutineEntry& e) {
  if (!e.handle) return;
  if (e.running) e.stopAsked = true;  // never free a frame under its own feet
  else EndRoutineFrame(e);
}

void Runtime::StopRoutine(RoutineHandle handle) {
  auto it = routineById_.find(handle.id);
  if (it != routineById_.end()) FinishRoutine(*it->second);
}

void Runtime::StopRoutinesOf(const Component& owner) {
  for (RoutineEntry* e : routines_.Release(&owner)) FinishRoutine(*e);
}

void Runtime::ResumeRoutines() {
  const std::size_t n = routines_.Size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = routines_.At(i);
    if (!e.handle || e.running) continue;
    if (!e.owner) {
      EndRoutineFrame(e);
      continue;
    }
    auto& p = e.handle.promise();
    if (time_.frameCount < p.resumeFrame) continue;
    using W = Routine::promise_type::Wait;
    bool ready = true;
    if (p.wait == W::Seconds) ready = time_.time >= p.resumeAt;
    else if (p.wait == W::Until) ready = !p.until || p.until();
    if (ready && e.handle) ResumeOne(e);
  }
  routines_.Sweep([this](RoutineEntry& e) {
    if (e.handle) return false;
    routineById_.erase(e.id);
    return true;
  });
}

void Runtime::Invoke(Component& owner, std::function<void()> call, float delay) {
  if (std::isnan(delay)) LOG_WARN("scheduled call with a delay of NaN seconds runs at once");
  std::unique_ptr<InvokeEntry> entry = invokes_.Spare();  // a steady flow of calls reuses its entries
  entry->owner = &owner;
  entry->due = time_.time + (std::isnan(delay) ? 0.0 : double(delay));
  entry->call = std::move(call);
  invokes_.Add(&owner, std::move(entry));
}

void Runtime::CancelInvokesOf(const Component& owner) {
  for (InvokeEntry* inv : invokes_.Release(&owner)) inv->call = nullptr;
}

void Runtime::RunInvokes() {
  const std::size_t n = invokes_.Size();
  for (std::size_t i = 0; i < n; ++i) {
    InvokeEntry& inv = invokes_.At(i);
    if (!inv.call) continue;
    if (!inv.owner) {
      inv.call = nullptr;
      continue;
    }
    if (time_.time < inv.due) continue;
    auto call = std::move(inv.call);
    inv.call = nullptr;
    Component* owner = inv.owner.Get();
    CallGuarded(*owner, "scheduled call", call);
  }
  invokes_.Sweep([](InvokeEntry& e) { return !e.call; });
}

// ---------------------------------------------------------------- frame

void Runtime::StepFrame(float dt) {
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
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
    // An entry names an object someone asked to destroy; one that was taken out of a dying hierarchy (and
    // so lives again) still honours its own request.
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get(); o && o->stage_ < ObjectStage::Destroying) DestroyNow(*o);
  }
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.stage_ >= ComponentStage::Destroying) return;
  const bool created = c.stage_ != ComponentStage::Constructed;
  c.stage_ = ComponentStage::Destroying;
  Deactivate(c);
  if (created) CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.stage_ = ComponentStage::Destroyed;
  StopRoutinesOf(c);
  CancelInvokesOf(c);
  RemoveFromFrameList(c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// Tears a hierarchy down: first every OnDisable (parents first), then every OnDestroy, then frees it. Whatever
// joins the hierarchy during those hooks (created under it, moved into it) is torn down with it; whatever
// leaves it before its own OnDestroy lives on. Nothing is freed before its hooks have run.
void Runtime::DestroyNow(SceneObject& root) {
  std::vector<Ref<SceneObject>> dying;
  EnlistForTeardown(root, dying);
  RefreshActivation(root);  // dying objects are inactive: this runs their OnDisable

  for (std::size_t next = 0, round = 0; round < kMaxTeardownRounds; ++round) {
    for (; next < dying.size(); ++next) {
      SceneObject* o = dying[next].Get();
      if (!o || o->stage_ != ObjectStage::Destroying) continue;
      if (o != &root && !IsDying(o->Parent())) {
        Revive(*o);
        continue;
      }
      RunDestroyHooks(*o, dying);
    }
    // Late arrivals under objects whose hooks have run already.
    const std::size_t before = dying.size();
    for (std::size_t i = 0; i < before; ++i)
      if (SceneObject* o = dying[i].Get(); o && o->stage_ == ObjectStage::Destroyed)
        for (Transform* c : std::vector<Transform*>(o->transform_.Children())) EnlistForTeardown(c->Owner(), dying);
    if (dying.size() == before) break;
  }
  FreeTornDown(root, dying);
}

void Runtime::EnlistForTeardown(SceneObject& o, std::vector<Ref<SceneObject>>& dying) {
  if (o.stage_ >= ObjectStage::Destroying) return;  // enlisted already: its own visit takes its children
  o.stage_ = ObjectStage::Destroying;
  dying.emplace_back(&o);
  for (Transform* c : o.transform_.Children()) EnlistForTeardown(c->Owner(), dying);
}

void Runtime::RunDestroyHooks(SceneObject& o, std::vector<Ref<SceneObject>>& dying) {
  for (Transform* c : std::vector<Transform*>(o.transform_.Children())) EnlistForTeardown(c->Owner(), dying);
  // By index: OnDestroy may add components, which were never created and go silently.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.stage_ >= ComponentStage::Destroying) continue;
    const bool created = c.stage_ != ComponentStage::Constructed;
    c.stage_ = ComponentStage::Destroying;
    Deactivate(c);  // already done by the activation refresh, unless a loop guard cut it short
    if (created) CallGuarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.stage_ = ComponentStage::Destroyed;
    StopRoutinesOf(c);
    CancelInvokesOf(c);
  }
  o.stage_ = ObjectStage::Destroyed;
  for (Transform* c : std::vector<Transform*>(o.transform_.Children())) EnlistForTeardown(c->Owner(), dying);
}

// Taken out of a dying hierarchy before its OnDestroy: it and what it carries live on, enabled again.
void Runtime::Revive(SceneObject& o) {
  MarkAlive(o);
  RefreshActivation(o);
}

void Runtime::MarkAlive(SceneObject& o) {
  if (o.stage_ == ObjectStage::Destroying) o.stage_ = ObjectStage::Alive;
  for (Transform* c : o.transform_.Children()) MarkAlive(c->Owner());
}

void Runtime::FreeTornDown(SceneObject& root, std::vector<Ref<SceneObject>>& dying) {
  // Only when the rounds ran out: objects still joining are kept, as root objects, rather than freed unfinished.
  std::vector<Ref<SceneObject>> kept;
  for (auto& ref : dying)
    if (SceneObject* o = ref.Get(); o && o->stage_ == ObjectStage::Destroyed)
      for (Transform* c : std::vector<Transform*>(o->transform_.Children()))
        if (c->owner_->stage_ != ObjectStage::Destroyed) {
          c->DetachToRoot();
          MarkAlive(*c->owner_);
          kept.emplace_back(c->owner_);
        }
  if (!kept.empty())
    LOG_ERROR("objects kept joining \"{}\" while it was destroyed; {} of them are kept as root objects",
              root.Name(), kept.size());

  std::vector<SceneObject*> doomed;
  for (auto& ref : dying)
    if (SceneObject* o = ref.Get(); o && o->stage_ == ObjectStage::Destroyed) {
      doomed.push_back(o);
      ref.Reset();  // an object enlisted twice (moved out and back in) is freed once
    }
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) RemoveFromFrameList(*c);
    Transform* parent = o->transform_.parent_;
    if (parent && parent->owner_->stage_ != ObjectStage::Destroyed) o->transform_.Detach();  // left a live parent
  }
  for (SceneObject* o : doomed) {
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
    RemoveFromStorage(*o);
  }
  for (auto& ref : kept)
    if (SceneObject* o = ref.Get()) RefreshActivation(*o);
}

void Runtime::RemoveFromFrameList(Component& c) {
  for (int hook = 0; hook < 3; ++hook) {
    if (c.frameListIndex_[hook] < 0) continue;
    std::vector<Component*>& list = frameLists_[hook];
    const auto idx = std::size_t(c.frameListIndex_[hook]);
    list[idx] = list.back();
    list[idx]->frameListIndex_[hook] = int32_t(idx);
    list.pop_back();
    c.frameListIndex_[hook] = -1;
  }
}

void Runtime::RemoveFromStorage(SceneObject& o) {
  const std::size_t idx = o.storageIndex_;
  std::unique_ptr<SceneObject> doomed = std::move(objects_[idx]);
  if (idx != objects_.size() - 1) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->storageIndex_ = idx;
  }
  objects_.pop_back();
  doomed.reset();
}

void Runtime::DestroyEverything(bool keepPersistent, int passes) {
  // Roots made by OnDestroy calls of one pass go in the next.
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
      if (!o->Parent() && !(keepPersistent && o->persistent_) && o->stage_ < ObjectStage::Destroying)
        roots.emplace_back(o.get());
    if (roots.empty()) break;
    for (auto& ref : roots)
      if (SceneObject* o = ref.Get(); o && o->stage_ < ObjectStage::Destroying) DestroyNow(*o);
  }
}

void Runtime::SwitchScene(const std::string& name) {
  auto it = scenes_.scenes_.find(SceneManager::Fold(name));
  if (it == scenes_.scenes_.end()) return;
  DestroyEverything(true, 8);
  ProcessDestroyQueue();  // what the teardown asked for (a persistent object's Destroy) is done now
  ++scenes_.activeId_;
  scenes_.active_ = it->second.first;
  LOG_INFO("scene \"{}\" loaded", it->second.first);
  auto builder = it->second.second;  // the builder may register scenes
  builder(*this);
}

}  // namespace engine
