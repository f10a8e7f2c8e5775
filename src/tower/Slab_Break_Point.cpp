#include "tower/Slab_Break_Point.h"

#include "bus/GameSetting.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "tower/SlabHealth.h"
#include "bus/SoundDataAsset.h"

void Slab_Break_Point::OnEnable() {
  subscribed_ = false;
  GenericTriggerEnter* relay = triggerEnter.Get();
  if (!relay) {
    LOG_ERROR("break point \"{}\" has no trigger relay; it can never fire", Owner().Name());
    return;
  }
  relay->TriggerEnterEvent.Subscribe<&Slab_Break_Point::TriggerEnter>(this);
  subscribed_ = true;
}

void Slab_Break_Point::OnDisable() {
  if (!subscribed_) return;
  if (GenericTriggerEnter* relay = triggerEnter.Get())
    relay->TriggerEnterEvent.Unsubscribe<&Slab_Break_Point::TriggerEnter>(this);
  subscribed_ = false;
}

void Slab_Break_Point::TriggerEnter(engine::SceneObject* other) {
  if (Stop) return;
  if (!other || !other->CompareTag(Tags::Ball)) return;
  Stop = true;
  for (auto& slab : Slabs) RotateSlab(slab.Get());
  SetCamera();
  if (gameSetting && gameSetting->SoundData) gameSetting->SoundData->PlaySlab_Break_Point_Sound(AS.Get());
  else LOG_WARN("break point \"{}\" has no sound data; its sound is skipped", Owner().Name());
}

void Slab_Break_Point::RotateSlab(engine::SceneObject* slab) {
  if (!slab) return;
  if (SlabHealth* health = slab->GetComponent<SlabHealth>()) health->BreakSlab();
}

void Slab_Break_Point::SetCamera() {
  if (StaticEvents::CameraFollowEvent.Count() == 0) {
    LOG_WARN("break point \"{}\" finds no camera follow; the camera stays", Owner().Name());
    return;
  }
  StaticEvents::CameraFollowEvent.Raise(AheadHelix.Get());
}
