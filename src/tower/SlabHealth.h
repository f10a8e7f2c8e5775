#pragma once
// A slab's hit points (also the plain slab). It dies by hits: it falls out of its row and its parts stop
// colliding. It is released by its row's break point: it tilts and falls away.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "tower/Health.h"

namespace engine {
class AudioSource;
}
class GameSetting;

class SlabHealth : public Health {
  ENGINE_COMPONENT(SlabHealth)
 public:
  static constexpr int kColorScale = 50;            // hit points shown at the start of the gradient
  static constexpr float kDeathImpulse = 2.5f;      // sideways, when broken by hits
  static constexpr float kReleaseImpulse = 5.0f;    // forward, when released by the break point
  static constexpr float kReleaseTiltDegrees = 25.0f;
  static constexpr float kReleaseTiltSeconds = 0.1f;
  // A slab that falls away is gone once the camera no longer shows it, and at the latest this long after it
  // left its row (by then it has fallen some 30 m): a tall tower's released rows never pile up as bodies the
  // physics world keeps moving.
  static constexpr float kFallAwaySeconds = 2.5f;
  static constexpr float kViewRadius = 1.6f;  // a slab lies within this of its pivot on the tower's axis

  engine::Ref<engine::AudioSource> audioSource;  // made by the maker on the slab object
  GameSetting* gameSetting = nullptr;           // set by the maker

  void OnStart() override;
  void OnDisable() override;

  void SetTotalHealth(int h) override;
  glm::vec4 UpdateMesh() override;
  bool DoDamage(int damage, engine::SceneObject* HitBy) override;
  // The row's break point lets the slab go.
  virtual void BreakSlab();

 protected:
  // Takes every part's collider out of the physics world now and destroys it at the end of the frame:
  // a slab killed or released inside a physics notification gives no ball a second contact.
  void RemovePartColliders(bool meshCollidersOnly);
  // Physics body with an impulse along `direction`, then off to the scene root keeping the world pose; the
  // slab is destroyed once out of view, or kFallAwaySeconds later.
  void FallAway(const glm::vec3& impulse);

 private:
  engine::Routine FallAwayLife();
};
