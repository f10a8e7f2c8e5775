#pragma once
// Says once per install what a red slab does, the first time a falling ball bounces on one: a banner
// over the play for a few seconds ("RED SLABS NEVER BREAK" / "THEY KNOCK A BALL DOWN ONE LEVEL"). Being
// told is stored, so the banner never comes back. `DamageSlabWatch` on each falling ball reports the bounce.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class BallController;
class GameData;
namespace engine {
class MeshRenderer;
}

class DamageSlabNotice : public engine::Component {
  ENGINE_COMPONENT(DamageSlabNotice)
 public:
  static inline engine::Event<void()> DamageSlabMet;

  engine::Ref<engine::SceneObject> banner;
  GameData* gameData = nullptr;
  float showSeconds = 4.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Met();
  void Hide();
};

// On the falling ball: raises DamageSlabNotice::DamageSlabMet when the ball bounces on a damage slab.
class DamageSlabWatch : public engine::Component {
  ENGINE_COMPONENT(DamageSlabWatch)
 public:
  engine::Ref<BallController> controller;

  void OnEnable() override;
  void OnDisable() override;
  void Bounced(engine::SceneObject* touched, engine::MeshRenderer* mesh);

 private:
  engine::Ref<BallController> subscribed_;
};
