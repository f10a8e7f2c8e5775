#include "merge/SlotInfo.h"

#include "bus/GenericTriggerStay.h"
#include "bus/Tags.h"
#include "merge/Mergeable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void SlotInfo::OnEnable() {
  if (GenericTriggerStay* relay = genericTrigger.Get()) {
    relay->TriggerStayEvent.Subscribe<&SlotInfo::TriggerStay>(this);
    subscribed_ = relay;
  } else {
    LOG_WARN("slot \"{}\" has no trigger relay; it captures no ball", Owner().Name());
  }
}

void SlotInfo::OnDisable() {
  if (GenericTriggerStay* relay = subscribed_.Get()) relay->TriggerStayEvent.Unsubscribe<&SlotInfo::TriggerStay>(this);
  subscribed_ = {};
}

bool SlotInfo::Holds() const {
  const Mergeable* m = mergeableItem.Get();
  return m != nullptr && !m->IsPendingDestroy() && m->State() != Mergeable::BallState::Dead;
}

void SlotInfo::TriggerStay(engine::SceneObject* other) {
  if (!other || Holds() || !other->CompareTag(Tags::Pick)) return;
  Mergeable* ball = other->GetComponent<Mergeable>();
  // Only a released ball on its way changes slot: a resting ball belongs where it lies, so one physics step
  // that reports a ball inside two free volumes moves it once.
  if (!ball || ball->State() != Mergeable::BallState::Returning) return;
  ball->MoveToSlot(*this);
}
