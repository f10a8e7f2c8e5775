/*
 * Makes the objects a helix tower is copied from and wires them to the builder that copies them.
 * BuildPlayTower first creates the templates, then the helix parent with its drag components, and
 * last the builder, which receives pointers to all of these and to the two slab gradients. Its
 * object stays inactive until the last field is set. The same setting pointer goes to the break
 * point template and to the builder, so it has to outlive the tower.
 */
#include "scenes/tower/PlayTower.h"

#include "bus/GameSetting.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/Tags.h"
#include "save/LevelControllerAsset.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/gesture/ManualRotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/GameLayers.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/TowerMeshes.h"
#include "tower/HelixRotation.h"
#include "tower/Slab_Break_Point.h"
#include "tower/Slab_Color_Asset.h"
#include "tower/Slab_Creatioin_Manager.h"

namespace scenes::tower {
namespace {

// The break point's trigger: the whole ring across, and deep (from just under the row nearly down to the
// next row's top), so a fast ball cannot step over it between two physics steps.
constexpr glm::vec3 kBreakBoxSize{3.0f, 0.9f, 3.0f};
// Half the depth is 0.45, so with this centre the box spans y 0 down to -0.9 in the break point's
// own space.
constexpr glm::vec3 kBreakBoxCenter{0.0f, -0.45f, 0.0f};

// The slot is the caller's static pointer: the first call fills it, and later calls ignore the
// gradient and return the same asset. The address therefore stays valid for builders that were
// handed it earlier.
const Slab_Color_Asset& MakeAsset(const Slab_Color_Asset*& slot, const engine::Gradient& gradient) {
  if (!slot) slot = new Slab_Color_Asset{gradient};  // run-lived, like every data asset
  return *slot;
}

}  // namespace

const Slab_Color_Asset& SlabColors() {
  static const Slab_Color_Asset* asset = nullptr;
  return MakeAsset(asset, *assets::SlabColorGradient());
}

// Needs a static of its own; with one slot for both, whichever gradient was asked for first would
// colour the plain and the golden slabs alike.
const Slab_Color_Asset& GoldenSlabColors() {
  static const Slab_Color_Asset* asset = nullptr;
  return MakeAsset(asset, *assets::CurrencySlabColorGradient());
}

TowerTemplates CreateTowerTemplates(engine::Runtime& rt, GameSetting* setting) {
  // Comes first because the NameToLayer lookups below need the game's layer names to be
  // registered.
  RegisterGameLayers();
  TowerTemplates t;

  t.part = rt.CreateTemplate("Part");
  t.part->SetTag(Tags::Slab);
  t.part->SetLayer(engine::Layers::NameToLayer(kSlabLayer));
  t.part->AddComponent<engine::MeshFilter>(assets::RingPartMesh());
  t.part->AddComponent<engine::MeshRenderer>(engine::Material::Create("Slab"));
  t.part->AddComponent<engine::MeshCollider>()->SetMesh(assets::RingPartColliderMesh());

  t.row = rt.CreateTemplate("Helix");

  t.breakPoint = rt.CreateTemplate("Slab_Break_Point");
  t.breakPoint->SetLayer(engine::Layers::NameToLayer(kBreakPointLayer));
  auto* box = t.breakPoint->AddComponent<engine::BoxCollider>();
  box->SetCenter(kBreakBoxCenter);
  box->SetSize(kBreakBoxSize);
  // A trigger reports the ball without stopping it, so the ball falls on through the gap.
  box->SetTrigger(true);
  auto* relay = t.breakPoint->AddComponent<GenericTriggerEnter>();
  auto* source = t.breakPoint->AddComponent<engine::AudioSource>();
  auto* breakPoint = t.breakPoint->AddComponent<Slab_Break_Point>();
  // The break point works with the relay and the audio source of its own object, so both are added
  // before it and handed over here.
  breakPoint->triggerEnter = relay;
  breakPoint->AS = source;
  breakPoint->gameSetting = setting;

  t.lastPlatform = rt.CreateTemplate("Last Platform");
  t.lastPlatform->AddComponent<engine::MeshFilter>(assets::LastPlatformMesh());
  t.lastPlatform->AddComponent<engine::MeshRenderer>(
      engine::Material::Create("Last Platform", assets::LastPlatformColor()));

  t.celebration = rt.CreateTemplate("Celebration");
  auto* burst = t.celebration->AddComponent<engine::ParticleSystem>();
  burst->main.looping = false;
  burst->main.duration = 1.5f;
  burst->main.startLifetime = {0.6f, 1.2f};
  burst->main.startSpeed = {2.0f, 4.0f};
  burst->main.startSize = {0.05f, 0.12f};
  burst->main.startColor = assets::CoinColor();
  burst->main.gravityModifier = 0.6f;
  // With no steady rate, the particles come from the burst list alone, and with looping off the
  // effect plays once.
  burst->emission.rateOverTime = 0.0f;
  burst->emission.bursts = {engine::ParticleBurst{0.0f, 60, 1, 0.01f}};
  t.celebration->GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
  return t;
}

PlayTower BuildPlayTower(engine::Runtime& rt, GameSetting* setting) {
  PlayTower scene;
  scene.templates = CreateTowerTemplates(rt, setting);

  scene.helixParent = rt.CreateObject("Helix");
  scene.helixParent->AddComponent<engine::ManualRotation>();  // both start disabled
  // A drag that starts on a panel or a button is the UI's: it turns nothing.
  scene.helixParent->AddComponent<engine::FingerUpdate>()->pressTaken = [] {
    // Looked up on every call, so the lambda keeps no pointer to a UI system that may be gone.
    // Without a UI event system the press counts as free and may turn the tower.
    auto* ui = engine::Runtime::Current().GetServer<engine::UIEventSystem>();
    return ui && ui->PressTakenByUI();
  };
  scene.rotation = scene.helixParent->AddComponent<HelixRotation>();

  engine::SceneObject* o = rt.CreateObject("Slab_Creatioin_Manager");
  // Inactive while the fields are filled, so the builder cannot start on a half-wired set of
  // templates. A new builder field belongs before the SetActive(true) below.
  o->SetActive(false);
  auto* builder = o->AddComponent<Slab_Creatioin_Manager>();
  builder->Slab_Color = &SlabColors();
  builder->Currency_Slab_Color = &GoldenSlabColors();
  builder->SlabTemplate = scene.templates.part;
  builder->HelixTemplate = scene.templates.row;
  builder->HelixParent = scene.helixParent;
  builder->CeleberationParticle = scene.templates.celebration;
  // This one is passed as its component, not as its scene object like the other templates.
  builder->slab_Break_PointTemplate = scene.templates.breakPoint->GetComponent<Slab_Break_Point>();
  builder->LastPlatform = scene.templates.lastPlatform;
  builder->gameSetting = setting;
  o->SetActive(true);
  scene.builder = builder;
  return scene;
}

}  // namespace scenes::tower
