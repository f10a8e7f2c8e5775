#include "tower/Currency_Slab_Health.h"

#include "currency/Currency_Animation.h"
#include "currency/Currency_Manager.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

void Currency_Slab_Health::OnStart() {
  SetTotalHealth(std::min(getTotalHealth(), kMaxHealth));
  MaxColor = getTotalHealth();
  UpdateMesh();
}

glm::vec4 Currency_Slab_Health::UpdateMesh() { return Health::UpdateMesh(); }

void Currency_Slab_Health::FlyCoin() {
  Currency_Animation* animation = Currency_Animation::instance.Get();
  Currency_Manager* wallet = Currency_Manager::instance.Get();
  engine::SceneObject* walletParent = wallet ? wallet->currencyParent.Get() : nullptr;
  if (!animation || !walletParent) {
    // The gold is paid all the same; only the decoration is missing.
    if (!reportedNoCoin_)
      LOG_WARN("golden slab \"{}\": no {}; its coins do not fly", Owner().Name(),
               animation ? "wallet coin target" : "coin animation");
    reportedNoCoin_ = true;
    return;
  }
  animation->PlayCurrencyAnimation(&Owner(), walletParent, kGoldPerHit, 0.0f);
}

bool Currency_Slab_Health::DoDamage(int damage, engine::SceneObject* HitBy) {
  FlyCoin();
  StaticEvents::CurrencyEvent.AddCurrency.Raise(kGoldPerHit, &Owner(), 0.0f);
  return SlabHealth::DoDamage(damage, HitBy);
}

void Currency_Slab_Health::BreakSlab() {
  Health::DeathCredentials();
  for (auto& renderer : mesh)
    if (engine::MeshRenderer* r = renderer.Get()) r->SetEnabled(false);
}
