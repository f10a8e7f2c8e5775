#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace detail {
void AbsentRefDereferenced(const char* type) {
  LOG_ERROR("dereferenced an absent handle to {}", type);
  log::Logger().flush();
  std::abort();
}
}  // namespace detail

Component::~Component() {
  if (Runtime* rt = Runtime::TryCurrent()) {
    rt->StopRoutinesOf(*this);
    rt->CancelInvokesOf(*this);
  }
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->runtime_->RefreshComponent(*this);
}

bool Component::IsPendingDestroy() const {
  return destroyRequested_ || stage_ >= ComponentStage::Destroying || (owner_ && owner_->IsPendingDestroy());
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return owner_->runtime_->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) owner_->runtime_->StopRoutine(handle);
  handle = {};
}

void Component::Invoke(std::function<void()> call, float delaySeconds) {
  owner_->runtime_->Invoke(*this, std::move(call), delaySeconds);
}

void Component::CancelInvokes() { owner_->runtime_->CancelInvokesOf(*this); }

}  // namespace engine
