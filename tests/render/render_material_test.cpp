// Shared materials and per-renderer instances.
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderServer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Members initialise in declaration order, so rt must stay above server, whose initialiser calls
// into it. gtest builds a new fixture for each test, so a write to the shared grey never reaches
// the next test.
struct Fixture : ::testing::Test {
  Runtime rt;
  RenderServer& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  MaterialPtr shared = Material::Create("shared", {0.5f, 0.5f, 0.5f, 1});

  MeshRenderer* MakeRenderer(const char* name) {
    return rt.CreateObject(name)->AddComponent<MeshRenderer>(shared);
  }
};

using RenderMaterial = Fixture;

TEST_F(RenderMaterial, WritingThroughOneRendererLeavesTheSharedMaterialAndTheOthersAlone) {
  MeshRenderer* a = MakeRenderer("a");
  MeshRenderer* b = MakeRenderer("b");
  EXPECT_FALSE(a->HasOwnMaterial());
  // Calling GetMaterial is what creates the instance; reading through SharedMaterial, as the
  // checks below do, creates none.
  a->GetMaterial().color = {1, 0, 0, 1};
  EXPECT_TRUE(a->HasOwnMaterial());
  EXPECT_NE(a->SharedMaterial(), shared);                     // the slot now holds the instance
  EXPECT_EQ(a->SharedMaterial()->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(b->SharedMaterial(), shared);
  // Later writes reuse the same instance.
  Material* first = &a->GetMaterial();
  a->GetMaterial().color = {0, 1, 0, 1};
  // Compares addresses, because a second instance with the same colour would pass a colour check.
  EXPECT_EQ(&a->GetMaterial(), first);
  // Writing the shared material changes every renderer still holding it.
  shared->color = {0, 0, 1, 1};
  EXPECT_EQ(b->SharedMaterial()->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(a->SharedMaterial()->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderMaterial, CopiesShareTheSourceMaterialUntilTheyWriteTheirOwn) {
  SceneObject* original = rt.CreateTemplate("template");
  auto* r = original->AddComponent<MeshRenderer>(shared);
  r->GetMaterial().color = {1, 0, 0, 1};
  const MaterialPtr instance = r->SharedMaterial();

  SceneObject* copy = rt.Instantiate(*original);
  auto* c = copy->GetComponent<MeshRenderer>();
  // The copy starts on the template's instance without owning it, so its first GetMaterial call
  // has to make another. Writing in place would turn the template blue as well.
  EXPECT_EQ(c->SharedMaterial(), instance);
  EXPECT_FALSE(c->HasOwnMaterial());
  c->GetMaterial().color = {0, 0, 1, 1};
  EXPECT_EQ(instance->color, glm::vec4(1, 0, 0, 1));  // the template's look is untouched
}

TEST_F(RenderMaterial, SettingSharedMaterialsDropsTheInstanceAndEmptyRenderersGetTheirKindsDefault) {
  MeshRenderer* a = MakeRenderer("a");
  a->GetMaterial().color = {1, 0, 0, 1};
  // Puts the shared material back in the slot, so the red written above no longer shows on this
  // renderer.
  a->SetSharedMaterial(shared);
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_EQ(a->SharedMaterial(), shared);

  auto* mesh = rt.CreateObject("m")->AddComponent<MeshRenderer>();
  // Has to be read before GetMaterial: the slot stays null until that call fills it with a
  // default, lit for a mesh, unlit and transparent for a trail.
  EXPECT_EQ(mesh->SharedMaterial(), nullptr);
  EXPECT_EQ(mesh->GetMaterial().shading, Shading::Lit);
  auto* trail = rt.CreateObject("t")->AddComponent<TrailRenderer>();
  trail->GetMaterial().color = {0, 1, 0, 1};
  EXPECT_TRUE(trail->GetMaterial().transparent);
  EXPECT_EQ(trail->GetMaterial().shading, Shading::Unlit);

  // Several slots: GetMaterials makes an instance of each.
  a->SetSharedMaterials({shared, shared});
  const auto& own = a->GetMaterials();
  ASSERT_EQ(own.size(), 2u);
  // Both slots held the same pointer, yet each gets an instance of its own, so a write to one slot
  // cannot recolour the other.
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[1], shared);
  EXPECT_NE(own[0], own[1]);
}

}  // namespace
