// The runtime itself: objects made, found and asked to go, and activation with the hooks it runs.
#include "platform/core/Runtime.h"

#include "platform/core/CallLogged.h"
#include "platform/core/CloneScope.h"
#include "platform/core/FloatToInt.h"
#include "platform/core/Log.h"
#include "platform/core/RuntimeEntries.h"

#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

Runtime* g_current = nullptr;

// Nested activation changes made from hooks beyond this are a loop (OnEnable undoing what OnDisable did).
constexpr int kMaxActivationDepth = 32;

}  // namespace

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
void Runtime::Destroy(SceneObject* object) {
  if (!object) return;
  if (object->stage_ == ObjectStage::Destroying) {
    // Its teardown began, but taking it out of the dying hierarchy before its OnDestroy would save it: the
    // request waits in the queue, which passes over it if it is torn down meanwhile.
    destroyQueue_.emplace_back(object);
    return;
  }
  if (object->stage_ != ObjectStage::Alive) return;  // asked already, or gone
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
    CallLogged(HookOf(c, "OnCreate"), [&] { c.OnCreate(); });
  }
  const bool live = c.stage_ == ComponentStage::Created || c.stage_ == ComponentStage::Started;
  const bool want = live && c.enabled_ && o.activeInHierarchy_;
  if (want && !c.active_) {
    c.active_ = true;
    if (c.stage_ == ComponentStage::Created) pendingStart_.emplace_back(&c);
    CallLogged(HookOf(c, "OnEnable"), [&] { c.OnEnable(); });
  } else if (!want && c.active_) {
    Deactivate(c);
  }
  LeaveActivation();
}

void Runtime::Deactivate(Component& c) {
  if (!c.active_) return;
  c.active_ = false;
  CallLogged(HookOf(c, "OnDisable"), [&] { c.OnDisable(); });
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

}  // namespace engine
