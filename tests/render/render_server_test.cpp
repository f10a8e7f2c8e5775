// The render server's bookkeeping: registration, culling, layers, camera order, transparency order.
#include "support/render_test_scene.h"

#include "platform/render/BlobShadowCaster.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct RenderServerTest : rendertest::HeadlessRender {
  SceneObject* Quad(const glm::vec3& p, MaterialPtr m = Material::Create("m")) {
    return rendertest::AddQuad(rt, "q", p, std::move(m));
  }
  // Refers into the server's last frame, so call it again after each step. at() throws if the
  // frame has no such pass.
  const render::CameraPass& Pass(std::size_t i = 0) { return server.LastFrame().passes.at(i); }
};

TEST_F(RenderServerTest, DrawsEnabledRenderersOnlyAndForgetsDestroyedOnes) {
  std::vector<SceneObject*> quads;
  for (int i = 0; i < 6; ++i) quads.push_back(Quad({float(i) * 0.1f, 0, 0}));
  quads[1]->SetActive(false);
  quads[3]->GetComponent<MeshRenderer>()->SetEnabled(false);
  rt.Destroy(quads[4]);
  rt.StepFrame(0.016f);  // destruction happens after this frame's drawing
  // Six less the inactive quad 1 and the disabled quad 3. Quad 4 is still drawn here and drops out
  // in the next frame, which leaves three.
  EXPECT_EQ(Pass().opaque.size(), 4u);
  rt.StepFrame(0.016f);
  EXPECT_EQ(Pass().opaque.size(), 3u);
  // Inactive and disabled renderers are not counted either, though they are drawn again once
  // switched back on.
  EXPECT_EQ(server.RendererCount(), 3u);
  quads[1]->SetActive(true);
  quads[3]->GetComponent<MeshRenderer>()->SetEnabled(true);
  rt.StepFrame(0.016f);
  EXPECT_EQ(Pass().opaque.size(), 5u);
}

// Each frame lists the shadows of that frame's casters only: a caster that moved, or went away, leaves
// nothing behind in later frames.
TEST_F(RenderServerTest, BlobShadowsAreThoseOfThisFramesCasters) {
  SceneObject* ball = Quad({0, 1, 0});
  ball->AddComponent<BlobShadowCaster>()->radius = 0.2f;
  for (int i = 0; i < 3; ++i) {
    ball->GetTransform().SetPosition({0, 1.0f + float(i), 0});
    rt.StepFrame(0.016f);
    ASSERT_EQ(server.LastFrame().blobShadows.size(), 1u) << "frame " << i;
    // The height goes 1, 2, 3 with the ball, so a shadow kept from an earlier frame fails this
    // check or the size check above.
    EXPECT_FLOAT_EQ(server.LastFrame().blobShadows[0].center.y, 1.0f + float(i));
  }
  ball->SetActive(false);
  rt.StepFrame(0.016f);
  EXPECT_TRUE(server.LastFrame().blobShadows.empty());
}

TEST_F(RenderServerTest, CullsWhatTheCameraCannotSeeAndHonoursItsLayerMask) {
  Quad({0, 0, 0});
  Quad({0, 0, -20});  // behind the camera
  Quad({50, 0, 0});   // far off to the side
  SceneObject* hidden = Quad({0, 1, 0});
  hidden->SetLayer(5);
  // Clears bit 5 alone, so the camera still sees the other layers.
  camera->cullingMask = ~(1u << 5);
  rt.StepFrame(0.016f);
  EXPECT_EQ(Pass().opaque.size(), 1u);
  // Only the two quads out of view count as culled; the one hidden by its layer does not.
  EXPECT_EQ(server.LastStats().meshesCulled, 2);
}

TEST_F(RenderServerTest, CamerasDrawInDepthOrderAndTransparentThingsFarthestFirst) {
  SceneObject* overlay = rt.CreateObject("overlay");
  overlay->GetTransform().SetPosition({0, 0, -10});
  Camera* second = overlay->AddComponent<Camera>();
  second->depth = 1;
  // Clearing depth alone keeps the first camera's picture underneath, so this pass must come
  // second and leave the colour as it is.
  second->clearFlags = CameraClearFlags::DepthOnly;
  camera->depth = 0;

  auto glass = [] {
    auto m = Material::Create("glass", {1, 1, 1, 0.5f}, Shading::Unlit);
    m->transparent = true;
    return m;
  };
  // The nearer quad is made first, so creation order alone would give the wrong result.
  Quad({0, 0, 2}, glass());
  Quad({0, 0, 8}, glass());
  SceneObject* sprite = rt.CreateObject("sprite");
  sprite->GetTransform().SetPosition({0, 0, 5});
  sprite->AddComponent<SpriteRenderer>(rendertest::WholeSprite(rendertest::QuadrantTexture()));
  rt.StepFrame(0.016f);

  ASSERT_EQ(server.LastFrame().passes.size(), 2u);
  EXPECT_TRUE(Pass(0).clearColor);
  EXPECT_FALSE(Pass(1).clearColor);
  const auto& order = Pass(0).transparentOrder;
  ASSERT_EQ(order.size(), 3u);
  // Depth is measured from the camera at z = -10: the quads at z = 8 and z = 2 lie at 18 and 12,
  // and the sprite at z = 5 comes between them at 15. Meshes and sprites are different kinds of
  // draw, and this one list interleaves them.
  EXPECT_NEAR(order[0].viewDepth, 18.0f, 1e-4f);
  EXPECT_EQ(order[1].kind, render::TransparentEntry::Kind::Dynamic);
  EXPECT_NEAR(order[2].viewDepth, 12.0f, 1e-4f);
}

TEST_F(RenderServerTest, SpriteQuadIsSizedByPixelsPerUnitAndTintedByItsColour) {
  SceneObject* o = rt.CreateObject("sprite");
  auto* sr = o->AddComponent<SpriteRenderer>(rendertest::WholeSprite(rendertest::QuadrantTexture(), 1));
  sr->color = {1, 1, 1, 0.25f};
  // Only x is stretched: the sprite stays 2 x 2 in its local size but covers 6 x 2 in the world.
  o->GetTransform().SetLocalScale({3, 1, 1});
  rt.StepFrame(0.016f);
  EXPECT_EQ(sr->LocalSize(), glm::vec2(2, 2));  // 2 texels at one texel per unit
  const auto& v = Pass().vertices;
  ASSERT_EQ(v.size(), 6u);
  // The box starts inside out, so the first vertex sets both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& vertex : v) {
    lo = glm::min(lo, vertex.position);
    hi = glm::max(hi, vertex.position);
    EXPECT_EQ(vertex.color.w, 0.25f);
  }
  EXPECT_EQ(hi - lo, glm::vec3(6, 2, 0));
}

}  // namespace
