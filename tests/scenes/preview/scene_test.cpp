#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/PointerInput.h"
#include "scenes/Backends.h"
#include "scenes/preview/PreviewScene.h"

#include <gtest/gtest.h>

using namespace engine;

// The showcase scene runs on the headless backends with no window, and a drag turns the tower.
TEST(PreviewScene, RunsHeadlessAndTurnsUnderADrag) {
  Runtime rt;
  scenes::InstallHeadlessBackends(rt);
  scenes::RegisterPreviewScene(rt);
  rt.Scenes().LoadScene("preview");
  log::Clear();
  rt.RunFrames(30, 1.0f / 60);
  SceneObject* tower = rt.Find("Helix");
  ASSERT_NE(tower, nullptr);
  const glm::quat before = tower->GetTransform().Rotation();

  auto* pointer = rt.GetServer<PointerInput>();
  ASSERT_NE(pointer, nullptr);
  pointer->Down({200, 600});
  rt.StepFrame(1.0f / 60);
  for (int i = 1; i <= 10; ++i) {
    pointer->Move({200.0f + 20.0f * i, 600});
    rt.StepFrame(1.0f / 60);
  }
  pointer->Up({400, 600});
  rt.RunFrames(30, 1.0f / 60);
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * tower->GetTransform().Rotation()));
  EXPECT_GT(turned, 10.0f);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 0u);
}

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "scenes/assets/PropMeshes.h"

// A new box collider on an object with a mesh takes the mesh's bounds.
TEST(ColliderMeshes, NewBoxTakesTheMeshBounds) {
  Runtime rt;
  scenes::InstallHeadlessBackends(rt);
  SceneObject* coin = rt.CreateObject("coin");
  coin->AddComponent<MeshFilter>(assets::CoinMesh());
  auto* box = coin->AddComponent<BoxCollider>();
  EXPECT_NEAR(box->Size().x, 1.0f, 1e-3f);
  EXPECT_NEAR(box->Size().z, 0.1f, 1e-3f);
}
