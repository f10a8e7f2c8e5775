#pragma once
// A convex hull that also knows its faces as planes, so that a moving sphere can be tested against it with a
// few dot products instead of GJK: a tower's ring parts are hulls of 8 corners and 6 faces. Hulls of many faces
// keep none (FaceCount() 0) and are left to GJK.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <array>

namespace engine::bullet {

inline constexpr btScalar kAtEdge = -2;

// How far along the segment a..b a sphere's centre first comes within `reach` of the convex solid bounded
// by `planes` (unit outward normal xyz, offset w; inside, n.p <= w): 0 to 1, negative when it never does, or
// kAtEdge when the first touch is at an edge or corner of the solid, which this test leaves to GJK.
btScalar SphereEntry(const btVector4* planes, int count, const btVector3& a, const btVector3& b, btScalar reach);

// The same against a sphere of `sphereRadius` at `center`, exactly.
btScalar SphereEntry(const btVector3& center, btScalar sphereRadius, const btVector3& a, const btVector3& b,
                     btScalar radius);

// The same against a box (its half extents with the margin inside them, as Bullet keeps it), in its frame.
btScalar SphereEntry(const btVector3& half, const btVector3& a, const btVector3& b, btScalar radius);

class FacedHull final : public btConvexHullShape {
 public:
  static constexpr int kMaxFaces = 12;
  static constexpr int kMaxPoints = 16;

  FacedHull() { setUserIndex(kTag); }
  FacedHull(const btScalar* points, int count, int stride) : btConvexHullShape(points, count, stride) {
    setUserIndex(kTag);
    FindFaces();
  }

  // The hull's faces from its corners (unscaled): call once the points are in.
  void FindFaces();

  int FaceCount() const { return faceCount_; }
  // Face i in the hull's unscaled frame: unit outward normal (x, y, z) and offset w; inside, n.p <= w.
  const btVector4& Face(int i) const { return faces_[std::size_t(i)]; }

  // How far along the segment a..b (the hull's frame) a sphere of `radius` first touches the hull (its corners
  // plus its margin): 0 to 1, negative when it never does, or kAtEdge when the first touch is at an edge or a
  // corner, which this test leaves to GJK. Needs faces.
  btScalar SphereEntry(const btVector3& a, const btVector3& b, btScalar radius) const;

  // The shape as a faced hull, or null.
  static const FacedHull* Of(const btCollisionShape& shape) {
    return shape.getUserIndex() == kTag ? static_cast<const FacedHull*>(&shape) : nullptr;
  }

 private:
  static constexpr int kTag = 0x46484C4C;
  std::array<btVector4, kMaxFaces> faces_{};
  int faceCount_ = 0;
};

}  // namespace engine::bullet
