#pragma once
// The falling balls' part of the play scene, built in code: the run-long ball data (one model template per
// level), the ball template, the splash mark and burst, the death effect, the direction trigger on the balls'
// way down and the two funnels, and the spawner that ties them together.
#include "platform/core/MathUtil.h"

namespace engine {
class MeshFilter;
class Runtime;
class SceneObject;
}  // namespace engine
class BallController;
class BallData_Asset;
class BallSpawnManager;
class GameSetting;
class GenericTriggerEnter;

namespace scenes {

inline constexpr float kBallVisualRadius = 0.18f;  // a model of size factor 1 drawn on a ball (BallColliderSize)
inline constexpr float kDropDepth = -1.082f;       // z of every drop point, over the middle of the ring

// Fills `data` with one entry per ball level, each pointing at a model template that survives scene loads.
// Templates are made once per runtime: called again (every scene build does), it keeps what is still alive.
void PrepareBallData(engine::Runtime& rt, BallData_Asset& data);
// The level number shown on `ball`, sized to `model` (table and falling balls alike).
void AddBallNumber(engine::Runtime& rt, engine::SceneObject* ball, engine::MeshFilter* model);

// The falling-ball template (tag "Ball", solid sphere on the root, mass 1, the four ball components, a trail,
// level-change particles, a death effect, splash mark and burst). It belongs to the scene being built.
BallController* BuildBallTemplate(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting);

struct BallDropZone {
  float bottomY = 0.45f;  // just above the first row's top
  float topY = 4.0f;      // above every drop point
  float halfWidth = 3.0f; // every table slot's x lies within
};

struct BallSceneParts {
  BallSpawnManager* spawner = nullptr;
  BallController* ballTemplate = nullptr;
  GenericTriggerEnter* directionTrigger = nullptr;
  engine::SceneObject* funnels[2] = {nullptr, nullptr};
};

// The spawner with its template and direction trigger, and the two funnels (for show: balls pass them freely).
BallSceneParts BuildBallScene(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting,
                              const BallDropZone& zone = {});

}  // namespace scenes
