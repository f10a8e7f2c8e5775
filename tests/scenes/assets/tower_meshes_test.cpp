#include "mesh_checks.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using assets::kRingPartDegrees;
using assets::RingShape;

constexpr float kPi = std::numbers::pi_v<float>;

// Heading about y in degrees, 0 along +z, growing towards +x, in [0, 360).
float Heading(const glm::vec3& p) { return engine::WrapDegrees(glm::degrees(std::atan2(p.x, p.z))); }
float Radius(const glm::vec3& p) { return std::hypot(p.x, p.z); }

glm::vec3 Turned(const glm::vec3& p, float degrees) { return engine::EulerToQuat({0, degrees, 0}) * p; }

// Inside (or on) a convex mesh: behind every face plane.
float DistanceOutside(const engine::Mesh& hull, const glm::vec3& p) {
  float worst = -std::numeric_limits<float>::max();
  for (std::size_t t = 0; t < hull.indices.size(); t += 3) {
    const glm::vec3 n = glm::normalize(assets_test::FaceCross(hull, t));
    worst = std::max(worst, glm::dot(p - hull.positions[hull.indices[t]], n));
  }
  return worst;
}

TEST(AssetsTowerMeshesTest, RingPartIsAnElevenPointTwoFiveDegreeSectorPivotedAtTheCentre) {
  const RingShape shape;
  const auto mesh = assets::RingPartMesh();
  assets_test::ExpectWellFormed(*mesh);
  assets_test::ExpectClosed(*mesh);

  float minHeading = 360, maxHeading = 0, minRadius = 1e9f, maxRadius = 0, minY = 1e9f, maxY = -1e9f;
  for (const auto& p : mesh->positions) {
    const float h = Heading(p) > 180.0f ? Heading(p) - 360.0f : Heading(p);
    minHeading = std::min(minHeading, h);
    maxHeading = std::max(maxHeading, h);
    minRadius = std::min(minRadius, Radius(p));
    maxRadius = std::max(maxRadius, Radius(p));
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The sector reaches a hair past both ends into its neighbours, never visibly far.
  EXPECT_LT(minHeading, -1e-3f);
  EXPECT_GT(minHeading, -0.05f);
  EXPECT_GT(maxHeading, 11.25f + 1e-3f);
  EXPECT_LT(maxHeading, 11.25f + 0.05f);
  EXPECT_NEAR(minRadius, shape.innerRadius, 1e-5f);
  EXPECT_NEAR(maxRadius, shape.outerRadius, 1e-5f);
  EXPECT_NEAR(minY, 0.0f, 1e-6f);
  EXPECT_NEAR(maxY, shape.thickness, 1e-6f);
  // The ball's drop line (radius 1.082) lands on the ring, and splash marks at 0.268 lie just above its top.
  EXPECT_LT(shape.innerRadius, 1.082f);
  EXPECT_GT(shape.outerRadius, 1.082f);
  EXPECT_LT(shape.thickness, 0.268f);

  // Outward winding and the expected size: the sector's volume, short only by the chords of the arcs.
  const float theta = glm::radians(kRingPartDegrees);
  const float exact = 0.5f * theta * (shape.outerRadius * shape.outerRadius - shape.innerRadius * shape.innerRadius) *
                      shape.thickness;
  EXPECT_NEAR(assets_test::SignedVolume(*mesh), exact, exact * 0.01f);
}

TEST(AssetsTowerMeshesTest, ThirtyTwoTurnedPartsTileTheRingWithoutOverlapOrGap) {
  const RingShape shape;
  const auto part = assets::RingPartMesh();
  const auto collider = assets::RingPartColliderMesh();
  EXPECT_FLOAT_EQ(kRingPartDegrees * assets::kRingPartsPerRing, 360.0f);

  // Each turned copy stays inside its own 11.25 degree slot, but for the hair it reaches into its neighbours.
  for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
    const float from = kRingPartDegrees * float(j);
    for (const auto& p : part->positions) {
      const float offset = engine::WrapDegrees(Heading(Turned(p, from)) - from + 0.1f) - 0.1f;
      ASSERT_GE(offset, -0.05f) << "part " << j;
      ASSERT_LE(offset, kRingPartDegrees + 0.05f) << "part " << j;
    }
  }

  // Every point of the ring's body lies in exactly one turned collider.
  const float chordRadius = shape.outerRadius * std::cos(glm::radians(kRingPartDegrees * 0.5f));
  int checked = 0;
  // Headings 0.37 + 1.7 k never come within 0.02 degrees of a part boundary (a multiple of 11.25).
  for (int k = 0; k < 212; ++k) {
    const float heading = 0.37f + 1.7f * float(k);
    for (float r : {shape.innerRadius + 0.01f, 0.8f, 1.082f, chordRadius - 0.01f}) {
      const glm::vec3 p = glm::vec3(std::sin(glm::radians(heading)), 0, std::cos(glm::radians(heading))) * r +
                          glm::vec3(0, shape.thickness * 0.5f, 0);
      int inside = 0;
      for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
        // Take the point into part j's own frame instead of turning the collider.
        if (DistanceOutside(*collider, Turned(p, -kRingPartDegrees * float(j))) < -1e-5f) ++inside;
      }
      ASSERT_EQ(inside, 1) << "heading " << heading << " radius " << r;
      ++checked;
    }
  }
  EXPECT_GT(checked, 800);
}

TEST(AssetsTowerMeshesTest, ColliderIsTheConvexHullOfTheSectorCorners) {
  const RingShape shape;
  const auto collider = assets::RingPartColliderMesh();
  ASSERT_EQ(collider->positions.size(), 8u);
  ASSERT_EQ(collider->indices.size(), 36u);  // six quad faces
  assets_test::ExpectClosed(*collider);
  EXPECT_GT(assets_test::SignedVolume(*collider), 0.0f);

  // The corners: inner and outer radius, at both end headings, underside and top.
  for (float r : {shape.innerRadius, shape.outerRadius}) {
    for (float h : {0.0f, kRingPartDegrees}) {
      for (float y : {0.0f, shape.thickness}) {
        const glm::vec3 corner = glm::vec3(std::sin(glm::radians(h)), 0, std::cos(glm::radians(h))) * r +
                                 glm::vec3(0, y, 0);
        int found = 0;
        for (const auto& p : collider->positions) found += glm::length(p - corner) < 1e-5f;
        EXPECT_EQ(found, 1) << r << " " << h << " " << y;
      }
    }
  }
  // Convex: no corner lies in front of any face.
  for (const auto& p : collider->positions) EXPECT_LE(DistanceOutside(*collider, p), 1e-5f);
  // It matches the drawn part: the part bulges out only by the outer arc's sagitta.
  const float sagitta = shape.outerRadius * (1.0f - std::cos(glm::radians(kRingPartDegrees * 0.5f)));
  for (const auto& p : assets::RingPartMesh()->positions) EXPECT_LE(DistanceOutside(*collider, p), sagitta + 1e-4f);
}

TEST(AssetsTowerMeshesTest, RingShapeParametersAreHonouredAndUnusableOnesClamped) {
  const RingShape custom{0.3f, 2.0f, 0.1f};
  const auto mesh = assets::RingPartMesh(custom);
  const engine::Bounds b = mesh->ComputeBounds();
  EXPECT_NEAR(b.Max().y, 0.1f, 1e-6f);
  float maxRadius = 0;
  for (const auto& p : mesh->positions) maxRadius = std::max(maxRadius, Radius(p));
  EXPECT_NEAR(maxRadius, 2.0f, 1e-5f);
  EXPECT_EQ(assets::RingPartMesh(custom), mesh) << "made once per shape";
  EXPECT_NE(assets::RingPartMesh(), mesh);

  engine::log::Clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const RingShape& bad : {RingShape{nan, 1.0f, 0.2f}, RingShape{1.0f, 0.5f, 0.2f}, RingShape{0.4f, 1.0f, -1.0f}}) {
    const auto m = assets::RingPartMesh(bad);
    assets_test::ExpectWellFormed(*m);
    assets_test::ExpectClosed(*m);
    EXPECT_GT(assets_test::SignedVolume(*m), 0.0f);
    assets_test::ExpectClosed(*assets::RingPartColliderMesh(bad));
  }
  EXPECT_GE(engine::log::CountAtLeast(spdlog::level::warn), 3u);
}

TEST(AssetsTowerMeshesTest, SolidsAreClosedOutwardAndSized) {
  const RingShape shape;
  struct Case {
    engine::MeshPtr mesh;
    float volume;  // expected, within 2 %
  };
  const float coinChamfer = 0.02f;
  const Case cases[] = {
      {assets::LastPlatformMesh(), kPi * shape.outerRadius * shape.outerRadius * shape.thickness},
      {assets::CenterPoleMesh(0.42f, 3.0f), kPi * 0.42f * 0.42f * 3.0f},
      {assets::CoinMesh(), kPi * 0.25f * 0.1f - 2.0f * kPi * 0.5f * coinChamfer * coinChamfer},
  };
  for (const auto& c : cases) {
    assets_test::ExpectWellFormed(*c.mesh);
    assets_test::ExpectClosed(*c.mesh);
    EXPECT_NEAR(assets_test::SignedVolume(*c.mesh), c.volume, c.volume * 0.02f) << c.mesh->name;
  }
  // The platform's top is level with the parts' top, under the splash height.
  EXPECT_NEAR(assets::LastPlatformMesh()->ComputeBounds().Max().y, shape.thickness, 1e-6f);
  EXPECT_NEAR(assets::CenterPoleMesh(0.42f, 3.0f)->ComputeBounds().Max().y, 3.0f, 1e-6f);
  // The coin faces along z.
  const engine::Bounds coin = assets::CoinMesh()->ComputeBounds();
  EXPECT_NEAR(coin.extents.z, 0.05f, 1e-5f);
  EXPECT_NEAR(coin.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(coin.extents.y, 0.5f, 1e-3f);
}

TEST(AssetsTowerMeshesTest, FunnelIsAnOpenFrustumWideEndUp) {
  const assets::FunnelShape shape;
  const auto mesh = assets::FunnelMesh();
  assets_test::ExpectWellFormed(*mesh);
  float topR = 0, bottomR = 1e9f;
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    const glm::vec3 p = mesh->positions[i];
    if (p.y > shape.height - 1e-5f) topR = std::max(topR, Radius(p));
    if (p.y < 1e-5f) bottomR = std::min(bottomR, Radius(p));
  }
  EXPECT_NEAR(topR, shape.topRadius, 1e-5f);
  EXPECT_NEAR(bottomR, shape.bottomRadius - shape.wall, 1e-5f);  // the opening a ball passes
  // Open: nothing covers the axis.
  for (const auto& p : mesh->positions) EXPECT_GT(Radius(p), shape.bottomRadius - shape.wall - 1e-5f);
}

TEST(AssetsTowerMeshesTest, SlotPadIsAClosedTrayFacingUp) {
  const auto pad = assets::SlotPadMesh();
  assets_test::ExpectWellFormed(*pad);
  assets_test::ExpectClosed(*pad);
  EXPECT_GT(assets_test::SignedVolume(*pad), 0.0f);
  const engine::Bounds b = pad->ComputeBounds();
  EXPECT_NEAR(b.Min().y, 0.0f, 1e-6f);
  EXPECT_NEAR(b.Max().y, 0.075f, 1e-6f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-3f);
}

TEST(AssetsTowerMeshesTest, QuadFacesMinusZAndLiesFlatWhenTurnedNinetyAboutX) {
  const auto quad = assets::QuadMesh();
  assets_test::ExpectWellFormed(*quad);
  ASSERT_EQ(quad->indices.size(), 6u);
  for (std::size_t t = 0; t < 6; t += 3) {
    const glm::vec3 n = glm::normalize(assets_test::FaceCross(*quad, t));
    EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    EXPECT_NEAR((engine::EulerToQuat({90, 0, 0}) * n).y, 1.0f, 1e-5f);  // a splash mark faces up
  }
  const engine::Bounds b = quad->ComputeBounds();
  EXPECT_NEAR(b.Size().x, 1.0f, 1e-6f);
  EXPECT_NEAR(b.Size().y, 1.0f, 1e-6f);
  for (std::size_t i = 0; i < 4; ++i) {  // uv (0, 0) bottom-left, (1, 1) top-right
    EXPECT_FLOAT_EQ(quad->uvs[i].x, quad->positions[i].x + 0.5f);
    EXPECT_FLOAT_EQ(quad->uvs[i].y, quad->positions[i].y + 0.5f);
  }
}

}  // namespace
