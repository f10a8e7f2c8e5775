// The red-slab banner: said the first time a falling ball bounces on a damage slab, then never again on
// this install (stored), not for other slabs, and gone after a few seconds.
#include "view/DamageSlabNotice.h"

#include "balls/BallController.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/SlabBridge.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Scene {
  SceneObject* banner;
  BallController* ball;
  SceneObject* damage;
  SceneObject* neutral;
};

Scene Build(Runtime& rt, GameData& data) {
  Scene s;
  s.banner = rt.CreateObject("Banner");
  s.banner->SetActive(false);
  SceneObject* o = rt.CreateObject("Notice");
  o->SetActive(false);
  auto* notice = o->AddComponent<DamageSlabNotice>();
  notice->banner = s.banner;
  notice->gameData = &data;
  o->SetActive(true);

  SceneObject* ball = rt.CreateObject("Ball");
  ball->SetActive(false);
  s.ball = ball->AddComponent<BallController>();
  ball->AddComponent<DamageSlabWatch>()->controller = s.ball;
  ball->SetActive(true);

  auto slab = [&](const char* name, SlabHealth* health) {
    SceneObject* part = rt.CreateObject(name);
    part->AddComponent<SlabBridge>()->slabHealth = health;
    return part;
  };
  s.damage = slab("Damage Part", rt.CreateObject("Damage Slab")->AddComponent<Damage_Slab_Health>());
  s.neutral = slab("Neutral Part", rt.CreateObject("Neutral Slab")->AddComponent<Neutral_Slab_Health>());
  return s;
}

TEST(DamageSlabNotice, SaidOnceOnTheFirstRedSlabAndNeverAgainOnThisInstall) {
  MemoryStore store;
  GameData data(store);
  {
    Runtime rt;
    Scene s = Build(rt, data);
    rt.StepFrame(1.0f / 60);
    s.ball->HitSlabEvent.Raise(s.neutral, nullptr);
    EXPECT_FALSE(s.banner->ActiveSelf()) << "a neutral slab is not a red one";
    EXPECT_FALSE(data.GetDamageSlabTold());
    s.ball->HitSlabEvent.Raise(s.damage, nullptr);
    EXPECT_TRUE(s.banner->ActiveSelf());
    EXPECT_TRUE(data.GetDamageSlabTold()) << "being told is stored at once";
    rt.RunSeconds(5.0, 1.0f / 60);
    EXPECT_FALSE(s.banner->ActiveSelf()) << "the banner goes after a few seconds";
    s.ball->HitSlabEvent.Raise(s.damage, nullptr);
    EXPECT_FALSE(s.banner->ActiveSelf()) << "said twice in one level";
  }
  // The next level (a new scene on the same store): never again.
  Runtime rt;
  Scene s = Build(rt, data);
  rt.StepFrame(1.0f / 60);
  s.ball->HitSlabEvent.Raise(s.damage, nullptr);
  EXPECT_FALSE(s.banner->ActiveSelf());
}

}  // namespace
