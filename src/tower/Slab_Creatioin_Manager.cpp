#include "tower/Slab_Creatioin_Manager.h"

#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "save/Tutorial.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "save/GameData.h"
#include "tower/Chance.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/GapLayout.h"
#include "tower/HitPoints.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/SlabBridge.h"
#include "tower/Slab_Break_Point.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Exclusive upper bound of "a whole number from 1 to `largest`".
std::int32_t UpTo(std::int32_t largest) { return largest == kIntMax ? kIntMax : largest + 1; }

engine::Random& SharedRandom() { return engine::Runtime::Current().SharedRandom(); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Slab_Creatioin_Manager::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&Slab_Creatioin_Manager::SetInitialCamera>(this);
  StaticEvents::TutorialEvents.TutorialGameEvent.Subscribe<&Slab_Creatioin_Manager::SetInitialCamera>(this);
}

void Slab_Creatioin_Manager::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&Slab_Creatioin_Manager::SetInitialCamera>(this);
  StaticEvents::TutorialEvents.TutorialGameEvent.Unsubscribe<&Slab_Creatioin_Manager::SetInitialCamera>(this);
}

void Slab_Creatioin_Manager::OnStart() { Build(); }

// ---------------------------------------------------------------- the record

Level Slab_Creatioin_Manager::ClampedForBuild(Level level) {
  std::string changed;
  auto limit = [&changed](std::int32_t& value, const char* name, std::int32_t low, std::int32_t high) {
    const std::int32_t wanted = value;
    value = std::clamp(value, low, high);
    if (value == wanted) return;
    if (!changed.empty()) changed += ", ";
    changed += std::string(name) + " " + std::to_string(wanted) + " -> " + std::to_string(value);
  };
  limit(level.HelixLength, "HelixLength", 1, kMaxHelixLength);
  limit(level.GapSize, "GapSize", 1, kIntMax);
  limit(level.SlabSize, "SlabSize", 1, kIntMax);
  if (!changed.empty()) LOG_WARN("level record cannot be built as it stands; building with {}", changed);
  return level;
}

bool Slab_Creatioin_Manager::Ready() const {
  const char* missing = nullptr;
  if (!SlabTemplate) missing = "part template";
  else if (!HelixTemplate) missing = "row template";
  else if (!slab_Break_PointTemplate) missing = "break point template";
  else if (!LastPlatform) missing = "last platform template";
  else if (!gameSetting || !gameSetting->levelController) missing = "level record";
  if (!missing) return true;
  LOG_ERROR("helix builder has no {}; no tower is built", missing);
  return false;
}

// ---------------------------------------------------------------- the tower

void Slab_Creatioin_Manager::Build() {
  if (!Ready()) return;
  const std::int32_t levelNumber = gameSetting->gameData ? gameSetting->gameData->GetLevelNumber() : 1;
  const Level L = ClampedForBuild(gameSetting->levelController->CurrentLevel);
  // The tutorial level is built with the tutorial's values but as many rows as the record says.
  const Level R = levelNumber == 1 ? Tutorial::TutorialSetting(L) : L;
  const int N = L.HelixLength;
  helixList.assign(std::size_t(N), {});
  slab_Break_Points_List.assign(std::size_t(N), {});
  SlabList1.reserve(SlabList1.size() + std::size_t(N) * 8);

  engine::SceneObject* parent = HelixParent.Get();
  for (int i = 0; i <= N - 2; ++i) {
    engine::SceneObject* row = CreateAllSlabs(R, i + 1, i == N - 2);
    row->SetParent(parent, true);
    row->GetTransform().SetLocalPosition({0.0f, -kRowSpacing * float(i), 0.0f});
    helixList[std::size_t(i)] = row;
  }

  engine::SceneObject* platform = Last_Platform();
  platform->SetParent(parent, true);
  platform->GetTransform().SetLocalPosition({0.0f, -kRowSpacing * float(N - 1), 0.0f});
  helixList.back() = platform;
  PlaceCelebration(platform);
  Slab_Break_Point* platformBreak = AddBreakPoint(platform);
  slab_Break_Points_List.back() = platformBreak;
  if (platformBreak) platformBreak->Slabs = {engine::Ref<engine::SceneObject>(platform)};
  // The platform stays put while the player turns the rows.
  platform->SetParent(nullptr, true);

  for (int j = 0; j < N; ++j) {
    Slab_Break_Point* breakPoint = slab_Break_Points_List[std::size_t(j)].Get();
    if (!breakPoint) continue;
    breakPoint->AheadHelix = helixList[std::size_t(std::min(j + 1, N - 1))];
    if (j == N - 1) breakPoint->Stop = true;
  }

  DistributeHitPoints(R.SlabHealthCount);

  if (levelNumber == 1) {
    StaticEvents::TutorialEvents.TutorialGameEvent.Raise();
    StaticEvents::TutorialEvents.Tutorial1Event.Raise();
  }
  if (gameSetting->IsTutorialComplete()) StaticEvents::PreStartGameEvent.Raise();
}

engine::SceneObject* Slab_Creatioin_Manager::CreateAllSlabs(const Level& level, int index, bool lastRow) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject* row = rt.Instantiate(*HelixTemplate);
  helix = row;
  row->SetName("Helix_" + std::to_string(index));
  row->SetParent(nullptr, true);
  row->GetTransform().SetPosition(glm::vec3(0.0f));
  row->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  row->SetActive(true);

  rotationYAngle = 0.0f;
  SlabCount = kPartsPerRow;
  std::vector<engine::SceneObject*> slabs;
  while (SlabCount > 0) {
    const int wanted = SlabCount == kPartsPerRow ? level.GapSize : SharedRandom().Range(1, UpTo(level.SlabSize));
    engine::SceneObject* slab = CreateSlab(level, index, std::min(wanted, SlabCount), lastRow);
    SetHelixParent(slab);
    slabs.push_back(slab);
  }

  if (Slab_Break_Point* breakPoint = AddBreakPoint(row)) {
    slab_Break_Points_List[std::size_t(index - 1)] = breakPoint;
    breakPoint->Slabs.assign(slabs.begin(), slabs.end());
  }
  MakeGaps(level, index, lastRow, slabs);
  return row;
}

engine::SceneObject* Slab_Creatioin_Manager::CreateSlab(const Level& level, int index, int value, bool lastRow) {
  engine::Runtime& rt = engine::Runtime::Current();
  std::vector<engine::SceneObject*> parts;
  std::vector<SlabBridge*> bridges;
  parts.reserve(std::size_t(std::max(value, 0)));
  bridges.reserve(parts.capacity());
  for (int k = 0; k < value; ++k) {
    engine::SceneObject* part = rt.Instantiate(*SlabTemplate);
    part->SetName(std::to_string(SlabCount));
    engine::Transform& t = part->GetTransform();
    t.SetPosition(glm::vec3(0.0f));
    t.SetRotation(engine::EulerToQuat({0.0f, rotationYAngle, 0.0f}));
    t.SetLocalScale({1.0f, kPartHeightScale, 1.0f});
    rotationYAngle += kPartDegrees;
    bridges.push_back(part->AddComponent<SlabBridge>());
    SlabCount -= 1;
    part->SetActive(true);
    parts.push_back(part);
  }

  engine::SceneObject* slab = rt.CreateObject("Slab_" + std::to_string(SlabCount));
  // The slab faces the way its first part does and stays at the origin.
  if (!parts.empty()) slab->GetTransform().SetRotation(parts.front()->GetTransform().Rotation());

  // Every slab reseeds from the clock, so a retried level gets a new layout.
  engine::Random& random = SharedRandom();
  random.InitState(std::uint32_t(std::uint64_t(rt.GetClock().NowTicks())));

  SlabHealth* health = nullptr;
  SlabMaker* maker = nullptr;
  const Slab_Color_Asset* color = Slab_Color;
  bool golden = false;
  if (lastRow) {
    health = slab->AddComponent<Currency_Slab_Health>();
    maker = &currencySlabMaker;
    golden = true;
  } else if (index < 2 || ChanceTest(level.NeutralSlab, random)) {
    health = slab->AddComponent<Neutral_Slab_Health>();
    maker = &neutralSlabMaker;
  } else if (ChanceTest(level.DamageSlab, random)) {
    health = slab->AddComponent<Damage_Slab_Health>();
    maker = &damageSlabMaker;
  } else if (ChanceTest(level.GoldenSlab, random)) {
    health = slab->AddComponent<Currency_Slab_Health>();
    maker = &currencySlabMaker;
    golden = true;
  } else {
    health = slab->AddComponent<SlabHealth>();
    maker = &slabMaker;
  }
  if (golden) color = Currency_Slab_Color;
  SlabHealth* h = maker->CreateSlab(health, color, gameSetting);
  SlabList1.push_back(h);

  slab->GetTransform().SetPosition(glm::vec3(0.0f));
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
  renderers.reserve(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    parts[k]->SetParent(slab, true);
    bridges[k]->slabHealth = h;
    if (!golden) h->slab_Color = Slab_Color;
    renderers.emplace_back(parts[k]->GetComponent<engine::MeshRenderer>());
  }
  h->mesh = std::move(renderers);
  return slab;
}

void Slab_Creatioin_Manager::SetHelixParent(engine::SceneObject* child) {
  child->SetParent(helix.Get(), true);
  child->GetTransform().SetAsLastSibling();
}

Slab_Break_Point* Slab_Creatioin_Manager::AddBreakPoint(engine::SceneObject* parent) {
  engine::SceneObject* copy = engine::Runtime::Current().Instantiate(slab_Break_PointTemplate->Owner(), parent, false);
  copy->GetTransform().SetLocalPose({0.0f, -kBreakPointDrop, 0.0f}, glm::quat(1, 0, 0, 0));
  copy->SetActive(true);
  Slab_Break_Point* breakPoint = copy->GetComponent<Slab_Break_Point>();
  if (!breakPoint) LOG_ERROR("break point template \"{}\" has no break point component", copy->Name());
  return breakPoint;
}

engine::SceneObject* Slab_Creatioin_Manager::Last_Platform() {
  engine::SceneObject* platform = engine::Runtime::Current().Instantiate(*LastPlatform);
  platform->SetName("Last Slab");
  platform->SetTag(Tags::Win);
  platform->AddComponent<engine::MeshCollider>()->SetTrigger(true);
  platform->SetActive(true);
  return platform;
}

void Slab_Creatioin_Manager::PlaceCelebration(engine::SceneObject* platform) {
  engine::SceneObject* effect = CeleberationParticle.Get();
  if (!effect) {
    LOG_WARN("helix builder has no celebration effect; the last platform shows none");
    return;
  }
  effect->SetActive(false);
  engine::SceneObject* copy = engine::Runtime::Current().Instantiate(*effect, platform, false);
  engine::Transform& t = copy->GetTransform();
  t.SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  t.SetLocalScale(glm::vec3(1.0f));
  t.SetAsFirstSibling();
}

// ---------------------------------------------------------------- gaps

void Slab_Creatioin_Manager::MakeGaps(const Level& level, int index, bool lastRow,
                                      const std::vector<engine::SceneObject*>& slabs) {
  engine::Random& random = SharedRandom();
  const int repeat = random.Range(1, UpTo(level.GapRepeatRate));
  const bool gapped = ChanceTest(level.Gaps, random) || index == 1;
  if (gapped && !lastRow) PartToDisable(index == 1 ? 1 : repeat, RefineSlabParts(level, slabs));

  // A row nothing can break and no gap opens would stop every ball: open one of its slabs.
  int unbreakable = 0;
  for (engine::SceneObject* slab : slabs) {
    if (!slab || !slab->ActiveSelf()) continue;
    if (slab->GetComponent<Neutral_Slab_Health>() || slab->GetComponent<Damage_Slab_Health>()) ++unbreakable;
  }
  if (unbreakable > 0 && unbreakable == int(slabs.size()))
    slabs[std::size_t(random.Range(0, unbreakable))]->SetActive(false);
}

std::vector<engine::SceneObject*> Slab_Creatioin_Manager::RefineSlabParts(
    const Level& level, const std::vector<engine::SceneObject*>& parts) {
  std::vector<Order> entries;
  std::vector<engine::SceneObject*> objects;
  entries.reserve(parts.size());
  objects.reserve(parts.size());
  for (engine::SceneObject* part : parts) {
    if (!part) continue;
    if (SlabHealth* health = part->GetComponent<SlabHealth>()) {
      entries.push_back(Order{int(health->mesh.size()), health});
      objects.push_back(part);
    }
  }
  std::vector<engine::SceneObject*> result;
  result.reserve(objects.size());
  for (std::size_t i : GapCandidateOrder(entries, level.GapSize)) result.push_back(objects[i]);
  return result;
}

void Slab_Creatioin_Manager::PartToDisable(int DisableCount, const std::vector<engine::SceneObject*>& parts) {
  const int k = GapsToOpen(DisableCount, parts.size());
  for (int i = 0; i < k; ++i)
    if (parts[std::size_t(i)]) parts[std::size_t(i)]->SetActive(false);
}

// ---------------------------------------------------------------- hit points

std::vector<int> Slab_Creatioin_Manager::CalculteHP(int totalObjects, int numGroups) {
  return SpreadHitPoints(totalObjects, numGroups);
}

void Slab_Creatioin_Manager::DistributeHitPoints(int total) {
  const std::vector<int> hp = CalculteHP(total, int(SlabList1.size()));
  for (std::size_t i = hp.size(); i-- > 0;) {
    if (SlabHealth* slab = SlabList1[i].Get()) slab->SetTotalHealth(std::min(hp[i], kMaxSlabHealth));
  }
  // The first half of every row is softer.
  for (auto& element : helixList) {
    engine::SceneObject* row = element.Get();
    if (!row) continue;
    const auto& children = row->GetTransform().Children();
    const int softened = SoftenedChildren(int(children.size()));
    for (int p = 0; p < softened; ++p) {
      SlabHealth* slab = children[std::size_t(p)]->Owner().GetComponent<SlabHealth>();
      if (slab) slab->SetTotalHealth(SoftenedHealth(slab->getTotalHealth()));
    }
  }
}

// ---------------------------------------------------------------- camera

void Slab_Creatioin_Manager::SetInitialCamera() {
  if (!StaticEvents::getCameraEvent.Raise().value_or(nullptr)) {
    LOG_ERROR("helix builder finds no camera; the camera stays where it is");
    return;
  }
  StaticEvents::CameraEntryEvent.Raise(helixList.empty() ? nullptr : helixList.front().Get());
}
