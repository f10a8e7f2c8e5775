// The frame: its order, the per-frame hooks, routines and their waits, scheduled calls.
#include "platform/core/FloatToInt.h"
#include "platform/core/CallLogged.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeEntries.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- starts and per-frame hooks

void Runtime::RunPendingStarts() {
  // OnStart may create components that need starting too, so the queue is drained in passes. After
  // 16 passes the remainder stays queued for the next call, which keeps an endless chain of
  // creations from hanging the frame.
  for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->stage_ != ComponentStage::Created || !c->active_) continue;  // queued again when enabled
      // Set before the hook runs, so a second reference to the same component in the queue fails
      // the stage check and OnStart isn't repeated.
      c->stage_ = ComponentStage::Started;
      CallLogged(HookOf(*c, "OnStart"), [&] { c->OnStart(); });
    }
  }
}

void Runtime::RunFrameList(uint8_t callback) {
  // `callback` must be a single bit, whose position picks the list: a value of 4 has two trailing
  // zeros and selects frameLists_[2].
  const std::vector<Component*>& list = frameLists_[std::countr_zero(unsigned(callback))];
  const std::size_t n = list.size();  // components added during the pass wait for the next frame
  // The current size is checked as well as `n`, so a list that shrinks during the pass isn't read
  // beyond its end.
  for (std::size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->active_ || c->stage_ != ComponentStage::Started) continue;
    switch (callback) {
      case ComponentCallbacks::kFixedUpdate: CallLogged(HookOf(*c, "OnFixedUpdate"), [&] { c->OnFixedUpdate(); }); break;
      case ComponentCallbacks::kUpdate: CallLogged(HookOf(*c, "OnUpdate"), [&] { c->OnUpdate(); }); break;
      case ComponentCallbacks::kLateUpdate: CallLogged(HookOf(*c, "OnLateUpdate"), [&] { c->OnLateUpdate(); }); break;
    }
  }
}

// ---------------------------------------------------------------- routines and scheduled calls

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  // From here the runtime owns the coroutine frame, so a refusal below has to destroy it.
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
  // The routine runs at once, up to its first suspension. If it finishes or is stopped within that
  // stretch, its frame is already gone and the caller gets an empty handle.
  ResumeOne(e);
  return e.handle ? RoutineHandle{id} : RoutineHandle{};
}

void Runtime::ResumeOne(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) {
    // An exception that ended the routine was kept in its promise. It is rethrown inside
    // CallLogged to be treated like one from a hook; the owner may have been destroyed meanwhile,
    // hence the check before naming it.
    if (auto err = e.handle.promise().error) {
      const Component* owner = e.owner.Get();
      CallLogged([&] { return fmt::format("routine of {}", owner ? owner->TypeName() : "a destroyed component"); },
                 [&] { std::rethrow_exception(err); });
    }
  }
  if (e.handle.done() || e.stopAsked) EndRoutineFrame(e);
}

// The frame's locals are destroyed here, while their component is still whole.
void Runtime::EndRoutineFrame(RoutineEntry& e) {
  // The handle is cleared before the frame is destroyed, so a local's destructor that stops this
  // routine again finds nothing to end and the frame isn't destroyed twice.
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
  // Routines started during this pass have already run their first stretch in StartRoutine, so
  // they lie beyond `n` and wait for a later frame.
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
    // Measured in scaled game time, so a time scale of 0 holds the wait. An Until wait without a
    // predicate counts as ready.
    if (p.wait == W::Seconds) ready = time_.time >= p.resumeAt;
    else if (p.wait == W::Until) ready = !p.until || p.until();
    if (ready && e.handle) ResumeOne(e);
  }
  // Ended entries are removed only after the loop, which keeps its indices valid. The id goes at
  // the same time, so routineById_ keeps no pointer to a removed entry.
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
  // A delay of 2.5 at time 10 is due at 12.5 and runs in the first frame whose time reaches that.
  // Zero or negative delays are due at the next RunInvokes.
  entry->due = time_.time + (std::isnan(delay) ? 0.0 : double(delay));
  entry->call = std::move(call);
  invokes_.Add(&owner, std::move(entry));
}

void Runtime::CancelInvokesOf(const Component& owner) {
  for (InvokeEntry* inv : invokes_.Release(&owner)) inv->call = nullptr;
}

void Runtime::RunInvokes() {
  // Calls scheduled by a running call lie beyond `n`, so one that reschedules itself with no delay
  // runs once per frame instead of looping here.
  const std::size_t n = invokes_.Size();
  for (std::size_t i = 0; i < n; ++i) {
    InvokeEntry& inv = invokes_.At(i);
    if (!inv.call) continue;
    if (!inv.owner) {
      inv.call = nullptr;
      continue;
    }
    if (time_.time < inv.due) continue;
    // Taken out of the entry before it runs, so a CancelInvokesOf made from inside the call clears
    // the entry without destroying the function being executed.
    auto call = std::move(inv.call);
    inv.call = nullptr;
    Component* owner = inv.owner.Get();
    CallLogged(HookOf(*owner, "scheduled call"), call);
  }
  invokes_.Sweep([](InvokeEntry& e) { return !e.call; });
}

// ---------------------------------------------------------------- frame

void Runtime::StepFrame(float dt) {
  // Written as a negated comparison so that NaN is caught along with negative values; such a frame
  // still runs, with no time passing.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  // The cap applies before the scale: with a maximum of 0.25 and a scale of 2, a frame of 1 second
  // advances the game by 0.5.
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
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The small
  // tolerance stops rounding from delaying a step that is due; the slightly negative remainder it
  // can leave is set to 0 below.
  while (fixedAccumulator_ + 1e-7 >= step && steps < options_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= step;
    ++steps;
    // Hooks that read deltaTime during a fixed step get the fixed length; the frame's own value is
    // put back afterwards.
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.fixedTime += double(time_.fixedDeltaTime);
    RunFrameList(ComponentCallbacks::kFixedUpdate);
    for (auto& [type, s] : servers_) s->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // Still a whole step or more here means the step limit was hit. With 0.51 accumulated, a step of
  // 0.02 and a limit of 8, 0.35 is left and only about 0.01 is kept.
  if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);  // drop the backlog
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  // Components created during the fixed steps get their OnStart before this frame's OnUpdate.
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
    // Cleared before the switch, so a scene change requested by a teardown hook or the new scene's
    // builder stays pending for the next frame.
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
  // Rounds up to whole frames: 0.05 seconds at 0.02 each is 2.5, so 3 frames run. Subtracting 1e-6
  // keeps a quotient such as 60.0000005 at 60 instead of adding a frame.
  const int frames = DoubleToInt32(std::ceil(double(seconds) / double(dt) - 1e-6));
  RunFrames(frames, dt);
}

}  // namespace engine
