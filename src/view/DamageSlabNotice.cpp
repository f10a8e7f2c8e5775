#include "view/DamageSlabNotice.h"

#include "balls/BallController.h"
#include "platform/core/SceneObject.h"
#include "save/GameData.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/SlabBridge.h"

void DamageSlabNotice::OnEnable() { DamageSlabMet.Subscribe<&DamageSlabNotice::Met>(this); }

void DamageSlabNotice::OnDisable() {
  DamageSlabMet.Unsubscribe<&DamageSlabNotice::Met>(this);
  CancelInvokes();
}

void DamageSlabNotice::Met() {
  if (!gameData || gameData->GetDamageSlabTold()) return;
  gameData->SetDamageSlabTold();
  if (engine::SceneObject* b = banner.Get()) b->SetActive(true);
  CancelInvokes();
  Invoke([this] { Hide(); }, showSeconds);
}

void DamageSlabNotice::Hide() {
  if (engine::SceneObject* b = banner.Get()) b->SetActive(false);
}

void DamageSlabWatch::OnEnable() {
  if (BallController* c = controller.Get()) {
    c->HitSlabEvent.Subscribe<&DamageSlabWatch::Bounced>(this);
    subscribed_ = c;
  }
}

void DamageSlabWatch::OnDisable() {
  if (BallController* c = subscribed_.Get()) c->HitSlabEvent.Unsubscribe<&DamageSlabWatch::Bounced>(this);
  subscribed_ = {};
}

void DamageSlabWatch::Bounced(engine::SceneObject* touched, engine::MeshRenderer*) {
  if (!touched) return;
  const SlabBridge* bridge = touched->GetComponent<SlabBridge>();
  if (bridge && dynamic_cast<const Damage_Slab_Health*>(bridge->slabHealth.Get())) DamageSlabNotice::DamageSlabMet.Raise();
}
