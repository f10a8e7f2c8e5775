// Slab hit points, colours, death and release, for each kind of slab.
#include "currency/Currency_Animation.h"
#include "currency/Currency_Manager.h"
#include "bus/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsServer.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/SlabBridge.h"
#include "tower/Slab_Color_Asset.h"

#include "support/glm_expect.h"
#include "support/tower_world.h"

#include <cmath>

using namespace engine;
using towertest::TowerWorld;

namespace {

constexpr float kEps = 1e-4f;

void ExpectColor(const glm::vec4& a, const glm::vec4& b) {
  testsupport::ExpectNear(glm::vec3(a), glm::vec3(b), kEps);
  EXPECT_NEAR(a.w, b.w, kEps);
}

struct SlabFixture : ::testing::Test {
  SlabFixture() {
    templates = scenes::tower::CreateTowerTemplates(world.rt, &world.data.setting);
    row = world.rt.CreateObject("Helix_1");
  }

  // A slab of `parts` parts of the part template under `row`, made as the builder makes one, given `hp`
  // hit points; its first frame has run.
  template <class Kind>
  Kind* MakeSlab(int parts, int hp, SlabMaker&& maker = SlabMaker{}) {
    SceneObject* slab = world.rt.CreateObject("Slab_0", row);
    auto* health = slab->AddComponent<Kind>();
    const bool golden = std::is_same_v<Kind, Currency_Slab_Health>;
    maker.CreateSlab(health, golden ? &scenes::tower::GoldenSlabColors() : &scenes::tower::SlabColors(),
                     &world.data.setting);
    for (int k = 0; k < parts; ++k) {
      SceneObject* part = world.rt.Instantiate(*templates.part, slab, false);
      part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(k), 0});
      part->AddComponent<SlabBridge>()->slabHealth = health;
      health->mesh.emplace_back(part->GetComponent<MeshRenderer>());
    }
    health->SetTotalHealth(hp);
    world.rt.StepFrame(1.0f / 60.0f);
    return health;
  }

  static glm::vec4 ColorOf(const Health& h) { return h.mesh.front()->GetMaterial().color; }
  static glm::vec4 Plain(float t) { return scenes::tower::SlabColors().color_Gradient.Evaluate(t); }
  static glm::vec4 Gold(float t) { return scenes::tower::GoldenSlabColors().color_Gradient.Evaluate(t); }

  int GoldPaid() const { return gold; }
  void CountGold() {
    StaticEvents::CurrencyEvent.AddCurrency.Subscribe([this](int amount, SceneObject*, float) { gold += amount; });
  }

  ~SlabFixture() override { StaticEvents::CurrencyEvent.AddCurrency.Clear(); }

  TowerWorld world;
  scenes::tower::TowerTemplates templates;
  SceneObject* row = nullptr;
  int gold = 0;
};

TEST_F(SlabFixture, PlainSlabColourFollowsHitPointsAgainstFifty) {
  struct Case {
    int hp, hit;
    float before, after;
    bool dies;
  };
  const std::vector<Case> cases{
      {50, 10, 0.0f, 0.2f, false},  // 50 shows the start, 40 a fifth of the way
      {25, 5, 0.5f, 0.6f, false},
      {80, 10, 0.0f, 0.0f, false},  // more than 50 stays at the start
      {4, 9, 0.92f, 1.0f, true},    // a hit past zero: the end, 0 left, dead in the same call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " hit by " << c.hit);
    SlabHealth* slab = MakeSlab<SlabHealth>(3, c.hp);
    ExpectColor(ColorOf(*slab), Plain(c.before));
    EXPECT_EQ(slab->DoDamage(c.hit, nullptr), c.dies);
    for (auto& r : slab->mesh) ExpectColor(r->GetMaterial().color, Plain(c.after));
    EXPECT_EQ(slab->getHealthCount(), c.dies ? 0 : c.hp - c.hit);
  }
}

TEST_F(SlabFixture, DeathByHitsDropsTheSlabOutOfItsRowAtOnce) {
  world.data.setting.setting.Heptic = true;
  SlabHealth* slab = MakeSlab<SlabHealth>(3, 2);
  SceneObject& o = slab->Owner();
  world.audio->ClearHistory();
  const Ray down{{0.09f, 5, 0.9f}, {0, -1, 0}};  // through the first part
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));

  EXPECT_TRUE(slab->DoDamage(5, nullptr));
  EXPECT_EQ(o.Name(), "Dead");
  EXPECT_EQ(o.Tag(), Tags::Un);
  EXPECT_EQ(o.Parent(), nullptr) << "detached from the row";
  ASSERT_NE(o.GetComponent<PhysicsBody>(), nullptr);
  // The parts leave the physics world now, not at the end of the frame.
  for (auto& r : slab->mesh)
    for (Collider* c : r->Owner().GetComponents<Collider>()) EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(Physics::Raycast(down, hit)) << "nothing left to hit in this frame";
  ASSERT_EQ(world.audio->History().size(), 1u);
  EXPECT_EQ(world.audio->History()[0].clipName, "slab break");
  EXPECT_EQ(world.vibration->Calls(), std::vector<int64_t>{7});

  world.rt.StepFrame(1.0f / 60.0f);
  for (auto& r : slab->mesh) EXPECT_TRUE(r->Owner().GetComponents<Collider>().empty());
  world.rt.RunSeconds(0.5f);
  EXPECT_LT(o.GetTransform().Position().y, -0.5f) << "it falls away";
}

TEST_F(SlabFixture, HittingADeadSlabChangesNothing) {
  SlabHealth* slab = MakeSlab<SlabHealth>(2, 0);
  world.audio->ClearHistory();
  EXPECT_TRUE(slab->DoDamage(3, nullptr));
  EXPECT_EQ(slab->Owner().Name(), "Slab_0");
  EXPECT_EQ(slab->Owner().GetComponent<PhysicsBody>(), nullptr);
  EXPECT_TRUE(world.audio->History().empty());
  EXPECT_TRUE(world.vibration->Calls().empty());
}

TEST_F(SlabFixture, WithVibrationOffADeathStillSounds) {
  world.data.setting.setting.Heptic = false;
  SlabHealth* slab = MakeSlab<SlabHealth>(1, 1);
  world.audio->ClearHistory();
  EXPECT_TRUE(slab->DoDamage(1, nullptr));
  EXPECT_EQ(world.audio->History().size(), 1u);
  EXPECT_TRUE(world.vibration->Calls().empty());
}

TEST_F(SlabFixture, GoldenSlabIsCappedAtFiveAndPaysEveryHit) {
  CountGold();
  auto* slab = MakeSlab<Currency_Slab_Health>(2, 8, Currency_SlabMaker{});
  EXPECT_EQ(slab->getTotalHealth(), 5);
  ExpectColor(ColorOf(*slab), Gold(0.0f));

  const std::vector<std::pair<bool, int>> hits{{false, 3}, {false, 1}, {true, 0}};  // 2 per hit
  for (auto [dies, left] : hits) {
    EXPECT_EQ(slab->DoDamage(2, nullptr), dies);
    EXPECT_EQ(slab->getHealthCount(), left);
  }
  EXPECT_EQ(GoldPaid(), 3) << "the breaking hit pays too";
  ExpectColor(ColorOf(*slab), Gold(1.0f));
  EXPECT_TRUE(slab->DoDamage(2, nullptr)) << "already dead";
  EXPECT_EQ(GoldPaid(), 4) << "a hit on a dead golden slab still pays";
}

TEST_F(SlabFixture, GoldenSlabBelowTheCapStartsAtTheGradientStart) {
  auto* slab = MakeSlab<Currency_Slab_Health>(1, 3, Currency_SlabMaker{});
  EXPECT_EQ(slab->getTotalHealth(), 3);
  ExpectColor(ColorOf(*slab), Gold(0.0f));
  slab->DoDamage(1, nullptr);
  ExpectColor(ColorOf(*slab), Gold(1.0f / 3.0f));
}

TEST_F(SlabFixture, GoldenHitWithoutCoinAnimationOrWalletStillPaysAndDamages) {
  CountGold();
  auto* slab = MakeSlab<Currency_Slab_Health>(1, 5, Currency_SlabMaker{});
  ASSERT_EQ(Currency_Animation::instance.Get(), nullptr);
  ASSERT_EQ(Currency_Manager::instance.Get(), nullptr);
  log::Clear();
  EXPECT_FALSE(slab->DoDamage(1, nullptr));
  EXPECT_FALSE(slab->DoDamage(1, nullptr));
  EXPECT_EQ(GoldPaid(), 2);
  EXPECT_EQ(slab->getHealthCount(), 3);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u) << "one line, not one per hit";
}

TEST_F(SlabFixture, GoldenHitFliesACoinToTheWallet) {
  SceneObject* coin = world.rt.CreateTemplate("Coin");
  SceneObject* anim = world.rt.CreateObject("Currency_Animation");
  anim->SetActive(false);
  anim->AddComponent<Currency_Animation>()->Template = coin;
  anim->SetActive(true);
  SceneObject* walletObject = world.rt.CreateObject("Currency_Manager");
  walletObject->SetActive(false);
  auto* wallet = walletObject->AddComponent<Currency_Manager>();
  wallet->gameSetting = &world.data.setting;
  SceneObject* target = world.rt.CreateObject("coin target");
  wallet->currencyParent = target;
  walletObject->SetActive(true);

  auto* slab = MakeSlab<Currency_Slab_Health>(1, 5, Currency_SlabMaker{});
  slab->DoDamage(1, nullptr);
  world.rt.StepFrame(1.0f / 60.0f);
  int coins = 0;
  for (Transform* t : target->GetTransform().Children()) coins += t->Owner().Name() == "Coin";
  EXPECT_EQ(coins, 1);
  EXPECT_EQ(wallet->Currency, "1");
}

TEST_F(SlabFixture, NeutralAndDamageSlabsNeverChange) {
  auto* neutral = MakeSlab<Neutral_Slab_Health>(2, 7, Neutral_SlabMaker{});
  auto* damage = MakeSlab<Damage_Slab_Health>(2, 7, Damage_SlabMaker{});
  EXPECT_EQ(neutral->DamageImpact, 0);
  EXPECT_EQ(damage->DamageImpact, 1);
  for (int hit = 0; hit < 20; ++hit) {
    EXPECT_FALSE(neutral->DoDamage(100, nullptr));
    EXPECT_FALSE(damage->DoDamage(100, nullptr));
  }
  EXPECT_EQ(neutral->getHealthCount(), 7);
  EXPECT_EQ(damage->getHealthCount(), 7);
  const float grey = 100.0f / 255.0f;
  ExpectColor(ColorOf(*neutral), {grey, grey, grey, 1});
  ExpectColor(ColorOf(*damage), {1, 0, 0, 1});
}

TEST_F(SlabFixture, BridgeForwardsToItsSlabsKind) {
  auto* neutral = MakeSlab<Neutral_Slab_Health>(1, 4, Neutral_SlabMaker{});
  auto* plain = MakeSlab<SlabHealth>(1, 4);
  auto* bridgeN = neutral->mesh[0]->Owner().GetComponent<SlabBridge>();
  auto* bridgeP = plain->mesh[0]->Owner().GetComponent<SlabBridge>();
  EXPECT_EQ(bridgeN->BallDamageFactor(), 0);
  EXPECT_EQ(bridgeP->BallDamageFactor(), 1);
  EXPECT_FALSE(bridgeN->DoDamage(9, nullptr));
  EXPECT_TRUE(bridgeP->DoDamage(9, nullptr));
  world.rt.Destroy(&plain->Owner());
  world.rt.StepFrame(1.0f / 60.0f);
  SlabBridge orphan;
  EXPECT_TRUE(orphan.DoDamage(1, nullptr)) << "a part whose slab is gone has nothing alive to hit";
}

TEST_F(SlabFixture, ReleaseTiltsThenDropsPlainSlabs) {
  world.rt.SharedRandom().InitState(7);
  SlabHealth* slab = MakeSlab<SlabHealth>(3, 10);
  SceneObject& o = slab->Owner();
  slab->BreakSlab();
  EXPECT_EQ(o.Tag(), Tags::Un);
  for (auto& r : slab->mesh) {
    EXPECT_EQ(r->Owner().Tag(), Tags::Un);
    for (Collider* c : r->Owner().GetComponents<Collider>()) EXPECT_FALSE(c->Enabled());
  }
  EXPECT_EQ(o.GetComponent<PhysicsBody>(), nullptr) << "the body comes after the tilt";
  EXPECT_EQ(o.Parent(), row);

  world.rt.RunSeconds(0.12f, 0.01f);
  const glm::vec3 euler = o.GetTransform().LocalEulerAngles();
  const float tilt = euler.z > 180 ? euler.z - 360 : euler.z;
  EXPECT_LE(tilt, 0.0f);
  EXPECT_GE(tilt, -25.0f - kEps);
  ASSERT_NE(o.GetComponent<PhysicsBody>(), nullptr);
  EXPECT_EQ(o.Parent(), nullptr);
  EXPECT_EQ(o.Layer(), Layers::NameToLayer("Default"));
  const glm::vec3 v = o.GetComponent<PhysicsBody>()->Velocity();
  EXPECT_GT(glm::dot(v, o.GetTransform().Forward()), 1.0f) << "pushed forward";
}

TEST_F(SlabFixture, ReleasingASlabThatDiedByHitsAddsNoSecondBody) {
  SlabHealth* slab = MakeSlab<SlabHealth>(2, 1);
  EXPECT_TRUE(slab->DoDamage(1, nullptr));
  slab->BreakSlab();
  world.rt.RunSeconds(0.2f, 0.01f);
  EXPECT_EQ(slab->Owner().GetComponents<PhysicsBody>().size(), 1u);
}

// Falling slabs have a bounded life: each is gone kFallAwaySeconds after it left its row, however it left it
// (a slab that died by hits and was then released keeps the life its death gave it).
TEST_F(SlabFixture, FallingSlabsAreDestroyedAfterTheirFallAwayTime) {
  auto* physics = world.rt.GetServer<PhysicsServer>();
  ASSERT_NE(physics, nullptr);
  SlabHealth* broken = MakeSlab<SlabHealth>(2, 1);
  SlabHealth* released = MakeSlab<SlabHealth>(2, 10);
  SlabHealth* both = MakeSlab<SlabHealth>(2, 1);
  const std::size_t bodiesBefore = physics->BodyCount();
  Ref<SceneObject> brokenObject = &broken->Owner(), releasedObject = &released->Owner(), bothObject = &both->Owner();
  EXPECT_TRUE(broken->DoDamage(1, nullptr));
  EXPECT_TRUE(both->DoDamage(1, nullptr));
  released->BreakSlab();
  both->BreakSlab();
  world.rt.RunSeconds(0.2f, 0.01f);  // past the release's tilt
  EXPECT_EQ(physics->BodyCount(), bodiesBefore + 3);

  world.rt.RunSeconds(SlabHealth::kFallAwaySeconds - 0.3f, 0.02f);
  EXPECT_TRUE(brokenObject && releasedObject && bothObject) << "still falling";
  world.rt.RunSeconds(0.16f, 0.02f);
  EXPECT_FALSE(brokenObject) << "broken at the start: gone after its fall-away time";
  EXPECT_FALSE(bothObject);
  EXPECT_TRUE(releasedObject) << "released 0.1 s later, after its tilt";
  world.rt.RunSeconds(0.2f, 0.02f);
  EXPECT_FALSE(releasedObject);
  EXPECT_EQ(physics->BodyCount(), bodiesBefore);
}

// Sooner where a camera shows that it is out of view: a slab falling while the camera looks at the row stays
// until it leaves the picture.
TEST_F(SlabFixture, FallingSlabsOutOfViewAreDestroyedAtOnce) {
  Camera* camera = world.AddCamera();
  camera->GetTransform().SetPosition({0, 0.5f, -12});
  camera->GetTransform().LookAt({0, 0, 0});
  SlabHealth* seen = MakeSlab<SlabHealth>(2, 1);
  Ref<SceneObject> object = &seen->Owner();
  const double brokenAt = world.rt.Time().time;
  EXPECT_TRUE(seen->DoDamage(1, nullptr));
  world.rt.RunSeconds(0.2f, 0.02f);
  EXPECT_TRUE(object) << "still in the picture";
  while (object && world.rt.Time().time - brokenAt < SlabHealth::kFallAwaySeconds) world.rt.StepFrame(0.02f);
  EXPECT_LT(world.rt.Time().time - brokenAt, SlabHealth::kFallAwaySeconds - 0.5) << "gone once out of view";

  camera->GetTransform().SetPosition({0, 200, -12});  // looking far past the row
  SlabHealth* unseen = MakeSlab<SlabHealth>(2, 1);
  object = &unseen->Owner();
  EXPECT_TRUE(unseen->DoDamage(1, nullptr));
  world.rt.RunSeconds(0.05f, 0.02f);
  EXPECT_FALSE(object);
}

TEST_F(SlabFixture, ReleasedGoldenSlabIsHiddenButStillHittable) {
  CountGold();
  auto* slab = MakeSlab<Currency_Slab_Health>(2, 5, Currency_SlabMaker{});
  slab->BreakSlab();
  world.rt.RunSeconds(0.3f, 0.01f);
  EXPECT_EQ(slab->Owner().Parent(), row) << "stays where it is";
  EXPECT_EQ(slab->Owner().GetComponent<PhysicsBody>(), nullptr);
  for (auto& r : slab->mesh) {
    EXPECT_FALSE(r->Enabled());
    EXPECT_EQ(r->Owner().Tag(), Tags::Slab);
    ASSERT_EQ(r->Owner().GetComponents<Collider>().size(), 1u);
    EXPECT_TRUE(r->Owner().GetComponent<Collider>()->Enabled());
  }
  auto* bridge = slab->mesh[0]->Owner().GetComponent<SlabBridge>();
  EXPECT_FALSE(bridge->DoDamage(1, nullptr));
  EXPECT_EQ(slab->getHealthCount(), 4);
  EXPECT_EQ(GoldPaid(), 1);
}

// A ball's trigger resting in a part: the first contact kills the slab; the steps left in the same frame
// must report no more contact with it.
struct KillOnTouch : Component {
  ENGINE_COMPONENT(KillOnTouch)
 public:
  int enters = 0, staysAfterKill = 0;
  bool killed = false;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    if (auto* part = other.Owner().GetComponent<SlabBridge>()) killed = part->DoDamage(1000, &Owner()) || killed;
  }
  void OnTriggerStay(Collider& other) override {
    if (killed && other.Owner().GetComponent<SlabBridge>()) ++staysAfterKill;
  }
};

TEST_F(SlabFixture, SlabKilledInsideAPhysicsNotificationLeavesTheWorldAtOnce) {
  SlabHealth* slab = MakeSlab<SlabHealth>(4, 10);
  SceneObject* ball = world.rt.CreateObject("Ball");
  ball->SetActive(false);
  ball->SetTag(Tags::Ball);
  // Inside the second part (headings 11.25 to 22.5), at the ball's drop radius.
  const float heading = glm::radians(16.875f);
  ball->GetTransform().SetPosition({1.08f * std::sin(heading), 0.3f, 1.08f * std::cos(heading)});
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(0.05f);
  sphere->SetTrigger(true);
  ball->AddComponent<PhysicsBody>()->SetKinematic(true);
  auto* probe = ball->AddComponent<KillOnTouch>();
  ball->SetActive(true);

  world.rt.StepFrame(0.1f);  // five physics steps in one frame
  EXPECT_TRUE(probe->killed);
  EXPECT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->staysAfterKill, 0);
  EXPECT_EQ(slab->Owner().Name(), "Dead");
}

}  // namespace
