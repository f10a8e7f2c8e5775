// Trails: points follow the object over time and the ribbon is built from them.
#include "support/render_test_scene.h"

#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct RenderTrail : rendertest::HeadlessRender {
  TrailRenderer* trail = nullptr;

  void SetUp() override {
    HeadlessRender::SetUp();
    trail = rt.CreateObject("ball")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.2f;
  }
  void MoveAndStep(const glm::vec3& p) {
    trail->GetTransform().SetPosition(p);
    rt.StepFrame(0.1f);
  }
};

TEST_F(RenderTrail, KeepsPointsAsTheObjectMovesAndDropsThemAfterTheirTime) {
  MoveAndStep({0, 0, 0});
  MoveAndStep({0, 0.05f, 0});  // closer than the minimum distance: no new point
  EXPECT_EQ(trail->PositionCount(), 1);
  MoveAndStep({0, 1, 0});
  MoveAndStep({0, 2, 0});
  EXPECT_EQ(trail->PositionCount(), 3);
  EXPECT_EQ(trail->GetPosition(2), glm::vec3(0, 2, 0));
  for (int i = 0; i < 5; ++i) MoveAndStep({0, 2, 0});
  EXPECT_EQ(trail->PositionCount(), 1);  // the old points expired; a resting object keeps one where it is
  trail->Clear();
  EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(RenderTrail, RibbonFacesTheCameraAndCarriesTheMaterialColour) {
  trail->GetMaterial().color = {0, 1, 0, 1};
  MoveAndStep({0, 0, 0});
  MoveAndStep({0, 1, 0});
  MoveAndStep({0, 2, 0});
  const auto& pass = server.LastFrame().passes.at(0);
  ASSERT_EQ(pass.dynamic.size(), 1u);
  EXPECT_EQ(pass.vertices.size(), 2u * 6u);  // two segments
  for (const auto& v : pass.vertices) {
    EXPECT_NEAR(std::abs(v.position.x), 0.1f, 1e-5f);  // half the width to each side, across the view
    EXPECT_NEAR(v.position.z, 0.0f, 1e-5f);
    EXPECT_EQ(v.color, glm::vec4(0, 1, 0, 1));
  }
}

TEST_F(RenderTrail, StopsGrowingWhenNotEmitting) {
  MoveAndStep({0, 0, 0});
  trail->emitting = false;
  MoveAndStep({0, 1, 0});
  MoveAndStep({0, 2, 0});
  EXPECT_EQ(trail->PositionCount(), 1);
}

}  // namespace
