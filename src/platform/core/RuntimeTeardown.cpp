// Teardown: destroy requests done at the end of the frame, hierarchies torn down while their own hooks change
// them, scene switches.
#include "platform/core/CallLogged.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Rounds of late arrivals (objects joining a hierarchy while it is torn down) handled in one teardown.
constexpr int kMaxTeardownRounds = 16;

bool IsDying(const SceneObject* o) { return o && o->Stage() >= ObjectStage::Destroying; }

}  // namespace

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
  if (created) CallLogged(HookOf(c, "OnDestroy"), [&] { c.OnDestroy(); });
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
    if (created) CallLogged(HookOf(c, "OnDestroy"), [&] { c.OnDestroy(); });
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
