#include "scenes/balls/BallColliderSize.h"

#include "balls/BallController.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/assets/BallModels.h"
#include "scenes/balls/BallScene.h"

namespace scenes {

float BallColliderSize::RadiusForLevel(int level) { return kBallVisualRadius * assets::BallSizeFactor(level); }

void BallColliderSize::OnEnable() {
  engine::SphereCollider* s = sphere.Get();
  const BallController* c = controller.Get();
  if (!s || !c || c->InFallingForm() || s->IsTrigger()) return;  // the falling form keeps its small collider
  s->SetRadius(RadiusForLevel(c->GetLevel()));
}

}  // namespace scenes
