#pragma once
// The level a falling ball shows: its model, materials, the level-change sound and particles. The level follows
// the ball's hit points (through BallHealth::HitEvent) and the damage slab's demotion.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class BallController;
class BallData_Asset;
class BallHealth;
class GameSetting;

class BallLevelController : public engine::Component {
  ENGINE_COMPONENT(BallLevelController)
 public:
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::vector<engine::Ref<engine::ParticleSystem>> meshChangeParticles;
  engine::Ref<BallHealth> ballHealth;
  engine::Ref<BallController> ballController;
  BallData_Asset* ballData = nullptr;
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> AS;
  int lastLevel = -1;  // the level whose model is shown

  // The level for `health` hit points, from `level`; the model changes when that level is not the one shown.
  void UpdateLevel(int health, int level);
  // Shows `newLevel`'s model; with health below the total it is a demotion by damage, heard and seen.
  void ChangeLevel(int newLevel, int health);
  void EnableDisable(bool value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<BallHealth> subscribedTo_;
};
