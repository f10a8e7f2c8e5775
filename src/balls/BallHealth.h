#pragma once
// A falling ball's hit points: they start at the level's full count, fall by the ball's own damage on every
// slab contact, choose the level shown (through HitEvent) and end in the ball's death, with its effect.
#include "tower/Health.h"

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine
class BallController;
class BallLevelController;
class GameSetting;

class BallHealth : public Health {
  ENGINE_COMPONENT(BallHealth)
 public:
  static constexpr float kDeathEffectScale = 0.35f;
  static constexpr float kDeathEffectHeight = 0.15f;

  engine::Ref<engine::ParticleSystem> deathParticleTemplate;
  engine::Ref<engine::TrailRenderer> trailRenderer;
  // Raised after every hit the ball takes, with the hit points left and the current level.
  engine::Event<void(int healthLeft, int level)> HitEvent;
  // Set on the first tutorial level: the ball takes no damage.
  bool DontTakeDamageBool = false;

  engine::Ref<BallLevelController> ballLevelController;
  engine::Ref<BallController> ballController;
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> AS;

  void SetTotalHealth(int h) override;
  glm::vec4 UpdateMesh() override;
  bool DoDamage(int damage, engine::SceneObject* HitBy) override;
  int BallDamageFactor() override;

  // Ends the ball now, immune or not: for a ball that can no longer reach anything.
  void Die();

 private:
  void ParticleHandler();
  void PlaceDeathEffect();
  void Died();
  glm::vec4 BallColor() const;
};
