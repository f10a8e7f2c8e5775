#pragma once
// The engine: owns the scene objects, runs their lifecycle and the frame loop, keeps time, scenes,
// routines, scheduled calls, the shared random generator and the servers.
//
// One Runtime is current at a time (the game has one; every test makes its own).
// Frame order: servers' BeginFrame; pending OnStart; fixed steps (OnFixedUpdate, servers' FixedStep);
// OnUpdate; routines and scheduled calls; servers' AfterUpdate; OnLateUpdate; servers' Render;
// end of frame: destruction, scene change, servers' EndFrame.
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/OwnedEntries.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Server.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct RuntimeOptions {
  bool virtualClock = true;  // headless runs: time advances only through StepFrame
  int64_t virtualStartTicks = 638000000000000000;
  int64_t virtualTicksPerRead = VirtualClock::kTicksPerRead;  // 0: only frames move the virtual clock
  uint32_t randomSeed = 0x2545F491u;
  int maxFixedStepsPerFrame = 8;  // a long frame runs at most this many physics steps
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  // --- objects ---
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A template lives with its scene but is never active; Instantiate makes working copies of it.
  SceneObject* CreateTemplate(std::string name);
  // Copies the whole hierarchy and its components. Handles inside the copy that pointed into the
  // original hierarchy point into the copy. The copy is active if the original's root is (templates too).
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool worldPositionStays = false);
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent, and so does anything created under or
  // moved into the hierarchy while it is torn down. A child moved out of it before its own OnDestroy lives on,
  // unless it was asked to go itself.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(SceneObject* object);
  std::vector<SceneObject*> RootObjects() const;
  SceneObject* Find(std::string_view name) const;  // active objects only
  std::vector<SceneObject*> FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (auto& o : objects_)
      if (o->ActiveInHierarchy() && !o->IsPendingDestroy())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
  }
  std::size_t ObjectCount() const { return objects_.size(); }

  // --- frames ---
  void StepFrame(float deltaSeconds);
  void RunFrames(int count, float deltaSeconds);
  void RunSeconds(float seconds, float deltaSeconds = 1.0f / 60.0f);
  const FrameTime& Time() const { return time_; }
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
  // From the next frame on, deltaTime and time advance `scale` times the real time (0: the game holds
  // still: no fixed step, routine wait, scheduled call or tween moves on; frames, input and drawing go on).
  // unscaledDeltaTime stays the real one. A negative or non-finite scale counts as 1.
  void SetTimeScale(float scale) { time_.timeScale = scale >= 0.0f && scale < 1e6f ? scale : 1.0f; }
  const Clock& GetClock() const { return *clock_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  SceneManager& Scenes() { return scenes_; }
  InputState& Input() { return input_; }
  ScreenInfo& Screen() { return screen_; }
  Random& SharedRandom() { return random_; }

  // True the first time `key` is claimed in this runtime: whoever claims it first says its once-only log line.
  bool ClaimLogOnce(std::string_view key) { return loggedOnce_.emplace(key).second; }

  // --- servers ---
  template <class Interface>
  Interface& AddServer(std::unique_ptr<Interface> server) {
    Interface& ref = *server;
    servers_.push_back({typeid(Interface), std::move(server)});
    return ref;
  }
  template <class Interface>
  Interface* GetServer() const {
    for (auto& [type, s] : servers_)
      if (type == typeid(Interface)) return static_cast<Interface*>(s.get());
    return nullptr;
  }

  // --- used by SceneObject / Component ---
  void RefreshComponent(Component& c);
  void RefreshActivation(SceneObject& root);
  void OnComponentAttached(Component& c);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  void Invoke(Component& owner, std::function<void()> call, float delay);
  void CancelInvokesOf(const Component& owner);

 private:
  struct RoutineEntry;
  struct InvokeEntry;

  SceneObject* CopyHierarchy(const SceneObject& original, SceneObject* parent, bool worldPositionStays);
  bool EnterActivation(const SceneObject& o);
  void LeaveActivation();
  void Deactivate(Component& c);
  void RunPendingStarts();
  void RunFrameList(uint8_t callback);
  void ResumeRoutines();
  void RunInvokes();
  void ProcessDestroyQueue();
  void DestroyNow(SceneObject& root);
  void EnlistForTeardown(SceneObject& o, std::vector<Ref<SceneObject>>& dying);
  void RunDestroyHooks(SceneObject& o, std::vector<Ref<SceneObject>>& dying);
  void Revive(SceneObject& o);
  void MarkAlive(SceneObject& o);
  void FreeTornDown(SceneObject& root, std::vector<Ref<SceneObject>>& dying);
  void DestroyComponentNow(Component& c);
  void SwitchScene(const std::string& name);
  void DestroyEverything(bool keepPersistent, int passes);
  void RemoveFromFrameList(Component& c);
  void RemoveFromStorage(SceneObject& o);
  void ResumeOne(RoutineEntry& e);
  void FinishRoutine(RoutineEntry& e);
  void EndRoutineFrame(RoutineEntry& e);

  RuntimeOptions options_;
  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  FrameTime time_;
  double fixedAccumulator_ = 0;
  Random random_;
  SceneManager scenes_;
  InputState input_;
  ScreenInfo screen_;
  bool quitRequested_ = false;
  std::unordered_set<std::string> loggedOnce_;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  // One list per per-frame hook (fixed, update, late), of the components that override it: a frame walks
  // only those that have something to run.
  std::vector<Component*> frameLists_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  detail::OwnedEntries<RoutineEntry> routines_;  // in start order, indexed by owner
  std::unordered_map<uint64_t, RoutineEntry*> routineById_;
  uint64_t nextRoutineId_ = 1;
  detail::OwnedEntries<InvokeEntry> invokes_;
  int activationDepth_ = 0;  // nested activation changes made from inside OnEnable/OnDisable/OnCreate
  bool activationLoopLogged_ = false;
  std::vector<std::pair<std::type_index, std::unique_ptr<Server>>> servers_;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
