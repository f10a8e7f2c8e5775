// The quick sphere tests against a ring part's hull, a box (their faces instead of GJK) and another sphere
// agree with GJK: the same
// hits and misses, the same first touch, on paths of every direction around the part, at the scales parts get.
#include "platform/physics/bullet/FacedHull.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "scenes/assets/TowerMeshes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using engine::bullet::FacedHull;

// GJK's answer: the distance between the hull's core and the segment a .. a + (b - a) t.
btScalar CoreDistance(const btConvexShape& hull, const btVector3& a, const btVector3& b, btScalar t, btScalar radius) {
  const btVector3 d = (b - a) * t;
  btQuaternion turn = btQuaternion::getIdentity();
  if (d.length() > SIMD_EPSILON) turn = shortestArcQuat(btVector3(0, 1, 0), d.normalized());
  const btCapsuleShape path(radius, d.length());
  const btTransform pose(turn, a + d * 0.5f);
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(&path, pose, &hull, btTransform::getIdentity(), -pose.getOrigin(), r)) return -1;
  return r.distance;
}

// Paths of every direction around `shape` (and straight down, as balls fall): the quick entry agrees with GJK.
template <class Quick>
void ExpectAgreesWithGjk(const btConvexShape& shape, btScalar radius, Quick quickEntry) {
  const btScalar reach = radius + shape.getMargin();

  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  std::mt19937 random(7);
  auto around = [&] {
    std::uniform_real_distribution<float> u(0, 1);
    const btVector3 pad(0.3f, 0.3f, 0.3f);
    const btVector3 l = lo - pad, h = hi + pad;
    return btVector3(l.x() + (h.x() - l.x()) * u(random), l.y() + (h.y() - l.y()) * u(random),
                     l.z() + (h.z() - l.z()) * u(random));
  };
  int hits = 0, misses = 0, atEdges = 0, grazing = 0;
  for (int i = 0; i < 1500; ++i) {
    const btVector3 a = around();
    // Half the paths fall straight down, as balls do; the rest go every way.
    const btVector3 b = i % 2 ? around() : a - btVector3(0, 0.3f + 0.7f * float(i % 7) / 7, 0);
    const btScalar quick = quickEntry(a, b);
    if (quick == engine::bullet::kAtEdge) {
      ++atEdges;
      continue;
    }
    // GJK from sphere positions along the path, closely spaced (GJK on the long capsule itself can miss a
    // grazing touch by centimetres, which is one reason the sweep prefers the faces).
    constexpr int kSamples = 500;
    btScalar nearest = BT_LARGE_FLOAT, first = -1;
    for (int k = 0; k <= kSamples; ++k) {
      const btVector3 x = a + (b - a) * (btScalar(k) / kSamples);
      const btScalar distance = CoreDistance(shape, x, x, 1, radius);
      nearest = std::min(nearest, distance);
      if (first < 0 && distance < reach) first = btScalar(k) / kSamples;
    }
    const btScalar spacing = (b - a).length() / kSamples;
    if (std::abs(nearest - reach) < spacing + 1e-4f) {
      ++grazing;  // a touch within a hair of the samples: either answer will do
      continue;
    }
    const bool touches = nearest < reach;
    ASSERT_EQ(quick >= 0, touches) << "path " << i;
    if (!touches) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_NEAR(quick * (b - a).length(), first * (b - a).length(), spacing + 1e-4f) << "path " << i;
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
  EXPECT_LT(atEdges, hits + misses) << "the quick test decides most paths";
}

TEST(SweptSphereEntry, FaceTestAgreesWithGjk) {
  const btScalar radius = 0.05f;
  for (const glm::vec3 scale : {glm::vec3(1), glm::vec3(1, 1.2f, 1), glm::vec3(1.1f, 1.25f, 1.0f)}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale.x << ", " << scale.y << ", " << scale.z);
    engine::bullet::ShapeFactory factory;
    engine::ColliderShape wanted;
    wanted.kind = engine::ColliderShape::Kind::ConvexMesh;
    wanted.mesh = assets::RingPartColliderMesh();
    auto made = factory.Make(wanted, glm::vec3(1, 1.2f, 1));
    ASSERT_TRUE(made.shape);
    std::shared_ptr<btCollisionShape> shape = made.shape;
    if (scale != glm::vec3(1, 1.2f, 1)) {  // a part's own copy, resized in place (scaled faces)
      bool own = false;
      shape = engine::bullet::ShapeFactory::Resize(made.shape, own, wanted, glm::vec3(1, 1.2f, 1), scale);
      ASSERT_TRUE(shape);
    }
    const FacedHull* hull = FacedHull::Of(*shape);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->FaceCount(), 6) << "8 corners, 6 faces";
    ExpectAgreesWithGjk(*hull, radius,
                        [&](const btVector3& a, const btVector3& b) { return hull->SphereEntry(a, b, radius); });
  }
}

TEST(SweptSphereEntry, SphereTestAgreesWithGjk) {  // another ball
  const btScalar radius = 0.05f;
  btSphereShape other(0.2f);
  ExpectAgreesWithGjk(other, radius, [&](const btVector3& a, const btVector3& b) {
    return engine::bullet::SphereEntry(btVector3(0, 0, 0), other.getRadius(), a, b, radius);
  });
}

TEST(SweptSphereEntry, BoxTestAgreesWithGjk) {
  const btScalar radius = 0.05f;
  btBoxShape box(btVector3(1.5f, 0.45f, 1.5f));  // a break point's box
  box.setMargin(0.04f);
  ExpectAgreesWithGjk(box, radius, [&](const btVector3& a, const btVector3& b) {
    return engine::bullet::SphereEntry(box.getHalfExtentsWithoutMargin(), a, b, radius + box.getMargin());
  });
}

}  // namespace
