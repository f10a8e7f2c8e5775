#include "scenes/balls/BallScene.h"

#include "balls/BallController.h"
#include "balls/BallData_Asset.h"
#include "balls/BallHealth.h"
#include "balls/BallLevelController.h"
#include "balls/BallSpawnManager.h"
#include "balls/BallSplashHandler.h"
#include "balls/SplashInfo.h"
#include "bus/GameSetting.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/Tags.h"
#include "merge/Mergeable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/BlobShadowCaster.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/NumberSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/balls/BallColliderSize.h"
#include "view/BallNumber.h"
#include "view/DamageSlabNotice.h"

#include <algorithm>

namespace scenes {
namespace {

constexpr float kModelScale = kBallVisualRadius / 0.5f;  // the models fit a sphere of radius 0.5
// Two small funnels side by side over the drop line, their rims meeting in the middle.
constexpr assets::FunnelShape kFunnelShape{.topRadius = 0.32f, .bottomRadius = 0.12f, .height = 0.34f, .wall = 0.03f};
constexpr float kSplashScale = 0.3f;                      // the 128-pixel mark at about 0.38 units

bool BallDataAlive(const BallData_Asset& data) {
  if (int(data.ballDataStructs.size()) != assets::BallModelCount()) return false;
  return std::all_of(data.ballDataStructs.begin(), data.ballDataStructs.end(),
                     [](const BallDataStruct& e) { return bool(e.BallMeshes); });
}

engine::ParticleSystem* AddBurst(engine::SceneObject* o, int count, float lifetime, float speed, float size) {
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->main.duration = lifetime;
  p->main.looping = false;
  p->main.startLifetime = engine::MinMaxFloat(lifetime * 0.6f, lifetime);
  p->main.startSpeed = engine::MinMaxFloat(speed * 0.5f, speed);
  p->main.startSize = engine::MinMaxFloat(size * 0.6f, size);
  p->main.simulationSpace = engine::ParticleSimulationSpace::World;
  p->main.gravityModifier = 0.4f;
  p->emission.rateOverTime = 0;
  p->emission.bursts = {engine::ParticleBurst{0, count, 1, 0.01f}};
  p->shape.shapeType = engine::ParticleShapeType::Sphere;
  p->shape.radius = 0.1f;
  p->sizeOverLifetime.enabled = true;
  p->sizeOverLifetime.endScale = 0;
  return p;
}

engine::ParticleSystem* BuildDeathEffect(engine::Runtime& rt) {
  engine::SceneObject* root = rt.CreateTemplate("Ball Death Effect");
  engine::ParticleSystem* puff = AddBurst(root, 24, 0.6f, 2.5f, 0.35f);
  puff->main.playOnAwake = true;
  puff->main.stopAction = engine::ParticleStopAction::Destroy;  // plays once and removes itself
  engine::SceneObject* sparks = rt.CreateObject("Sparks", root);
  engine::ParticleSystem* s = AddBurst(sparks, 12, 0.45f, 4.0f, 0.15f);
  s->main.playOnAwake = true;
  return puff;
}

engine::ParticleSystem* BuildSplashBurst(engine::Runtime& rt) {
  engine::SceneObject* o = rt.CreateTemplate("Splash Burst");
  engine::ParticleSystem* p = AddBurst(o, 10, 0.5f, 1.8f, 0.2f);
  p->main.playOnAwake = false;  // pooled: played on every bounce
  return p;
}

engine::SceneObject* BuildSplashMark(engine::Runtime& rt) {
  engine::SceneObject* o = rt.CreateTemplate("Splash");
  o->GetTransform().SetLocalScale(glm::vec3(kSplashScale));
  auto* sr = o->AddComponent<engine::SpriteRenderer>(assets::SplashMarkSprite());
  sr->color = {1, 1, 1, 0.1f};
  o->AddComponent<SplashInfo>()->spriteRenderer = sr;
  return o;
}

}  // namespace

void AddBallNumber(engine::Runtime& rt, engine::SceneObject* ball, engine::MeshFilter* model) {
  engine::SceneObject* o = rt.CreateObject("Number", ball);
  auto* sprite = o->AddComponent<engine::SpriteRenderer>();
  sprite->SetEnabled(false);  // until the ball's level is known
  auto* number = ball->AddComponent<BallNumber>();
  number->label = sprite;
  number->model = model;
  number->spriteForLevel = &assets::BallNumberSprite;
  number->labelShare = 0.82f;
}

void PrepareBallData(engine::Runtime& rt, BallData_Asset& data) {
  if (BallDataAlive(data)) return;
  data.ballDataStructs.clear();
  for (int level = 1; level <= assets::BallModelCount(); ++level) {
    assets::BallModelPtr model = assets::BallModelForLevel(level);
    engine::SceneObject* o = rt.CreateTemplate(model->name);
    rt.DontDestroyOnLoad(o);
    o->AddComponent<engine::MeshFilter>(model->mesh);
    auto* renderer = o->AddComponent<engine::MeshRenderer>(engine::Material::Create(model->name, model->color));
    AddBallNumber(rt, o, o->GetComponent<engine::MeshFilter>());
    data.ballDataStructs.push_back(BallDataStruct{renderer, assets::BounceClips(level)});
  }
  data.Ball_Level = 1;
}

BallController* BuildBallTemplate(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting) {
  PrepareBallData(rt, data);
  engine::Layers::Register(Tags::BallLayer);

  engine::SceneObject* ball = rt.CreateTemplate("Ball");
  ball->SetTag(Tags::Ball);
  auto* body = ball->AddComponent<engine::PhysicsBody>();
  body->SetMass(1);
  body->SetDetectionMode(engine::CollisionDetection::ContinuousDynamic);
  auto* sphere = ball->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(kBallVisualRadius);

  engine::SceneObject* model = rt.CreateObject("Model", ball);
  model->GetTransform().SetLocalScale(glm::vec3(kModelScale));
  engine::SceneObject* meshObject = rt.CreateObject("BallMesh", model);
  auto* filter = meshObject->AddComponent<engine::MeshFilter>();
  auto* renderer = meshObject->AddComponent<engine::MeshRenderer>();

  // A soft shadow on the slab below shows where the ball will land.
  ball->AddComponent<engine::BlobShadowCaster>()->radius = kBallVisualRadius;

  auto* trail = ball->AddComponent<engine::TrailRenderer>();
  trail->time = 0.25f;
  trail->startWidth = kBallVisualRadius * 1.4f;
  trail->endWidth = 0;
  trail->startColor = {1, 1, 1, 0.6f};
  trail->endColor = {1, 1, 1, 0};
  trail->minVertexDistance = 0.05f;

  engine::SceneObject* change = rt.CreateObject("Level Change", ball);
  engine::ParticleSystem* changeFx = AddBurst(change, 14, 0.4f, 2.0f, 0.18f);
  changeFx->main.playOnAwake = false;

  // One source for each sound of the ball, on the object that leaves the ball at its creation: the death
  // and the level drop of a contact must not be cut off by the bounce that follows them in that contact.
  engine::SceneObject* audio = rt.CreateObject("Ball Audio", ball);
  auto* source = audio->AddComponent<engine::AudioSource>();
  auto* deathSource = audio->AddComponent<engine::AudioSource>();
  auto* levelSource = audio->AddComponent<engine::AudioSource>();

  auto* controller = ball->AddComponent<BallController>();
  auto* health = ball->AddComponent<BallHealth>();
  auto* levels = ball->AddComponent<BallLevelController>();
  auto* splash = ball->AddComponent<BallSplashHandler>();

  controller->BallMesh = renderer;
  controller->rb = body;
  controller->collider = sphere;
  controller->AS = source;
  controller->gameSetting = &setting;
  controller->ballHealth = health;
  controller->ballLevelController = levels;
  controller->BallData = &data;

  health->mesh = {renderer};
  health->deathParticleTemplate = BuildDeathEffect(rt);
  health->trailRenderer = trail;
  health->ballLevelController = levels;
  health->ballController = controller;
  health->gameSetting = &setting;
  health->AS = deathSource;

  levels->meshFilter = filter;
  levels->meshRenderer = renderer;
  levels->meshChangeParticles = {changeFx};
  levels->ballHealth = health;
  levels->ballController = controller;
  levels->ballData = &data;
  levels->gameSetting = &setting;
  levels->AS = levelSource;

  AddBallNumber(rt, ball, filter);
  ball->AddComponent<DamageSlabWatch>()->controller = controller;
  auto* size = ball->AddComponent<BallColliderSize>();
  size->sphere = sphere;
  size->controller = controller;

  splash->ballController = controller;
  splash->splashTemplate = BuildSplashMark(rt);
  splash->SplashParticleTemplate = BuildSplashBurst(rt);
  return controller;
}

BallSceneParts BuildBallScene(engine::Runtime& rt, BallData_Asset& data, GameSetting& setting,
                              const BallDropZone& zone) {
  BallSceneParts parts;
  parts.ballTemplate = BuildBallTemplate(rt, data, setting);

  engine::SceneObject* direction = rt.CreateObject("Ball Direction Trigger");
  const float height = std::max(0.1f, zone.topY - zone.bottomY);
  direction->GetTransform().SetPosition({0, zone.bottomY + height / 2, kDropDepth});
  auto* box = direction->AddComponent<engine::BoxCollider>();
  box->SetSize({zone.halfWidth * 2, height, 1.0f});
  box->SetTrigger(true);
  parts.directionTrigger = direction->AddComponent<GenericTriggerEnter>();

  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* funnel = rt.CreateObject(i == 0 ? "Funnel_0" : "Funnel_1");
    funnel->GetTransform().SetPosition({i == 0 ? -0.32f : 0.32f, zone.bottomY + 0.35f, kDropDepth});
    funnel->AddComponent<engine::MeshFilter>(assets::FunnelMesh(kFunnelShape));
    funnel->AddComponent<engine::MeshRenderer>(engine::Material::Create("Funnel", assets::FunnelColor()));
    parts.funnels[i] = funnel;
  }

  engine::SceneObject* spawnerObject = rt.CreateObject("BallSpawnManager");
  spawnerObject->SetActive(false);
  parts.spawner = spawnerObject->AddComponent<BallSpawnManager>();
  parts.spawner->BallTemplate = parts.ballTemplate;
  parts.spawner->BallDirectionCollider = parts.directionTrigger;
  parts.spawner->sendTableBall = [](Mergeable* ball, glm::vec3 target, float seconds) {
    ball->SpawnMyBall(&ball->Owner(), target, ball->Level, seconds);
  };
  spawnerObject->SetActive(true);
  return parts;
}

}  // namespace scenes
