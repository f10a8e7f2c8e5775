#include "platform/physics/bullet/FacedHull.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {

void FacedHull::FindFaces() {
  faceCount_ = 0;
  const int n = getNumPoints();
  if (n < 4 || n > kMaxPoints) return;
  const btVector3* p = getUnscaledPoints();
  btVector3 lo = p[0], hi = p[0];
  for (int i = 1; i < n; ++i) {
    lo.setMin(p[i]);
    hi.setMax(p[i]);
  }
  const btScalar tolerance = btScalar(1e-5) * std::max(btScalar(1e-3), (hi - lo).length());
  // A face is a plane through three corners with every corner on one side of it.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k) {
        btVector3 normal = (p[j] - p[i]).cross(p[k] - p[i]);
        const btScalar length = normal.length();
        if (length <= btScalar(1e-7)) continue;  // three corners on a line
        normal /= length;
        btScalar offset = normal.dot(p[i]);
        bool below = true, above = true;
        for (int m = 0; m < n && (below || above); ++m) {
          const btScalar s = normal.dot(p[m]) - offset;
          below = below && s <= tolerance;
          above = above && s >= -tolerance;
        }
        if (!below && !above) continue;
        if (!below) {
          normal = -normal;
          offset = -offset;
        }
        bool known = false;
        for (int f = 0; f < faceCount_ && !known; ++f) {
          const btVector4& face = faces_[std::size_t(f)];
          known = normal.dot(btVector3(face.x(), face.y(), face.z())) > 1 - 1e-5f &&
                  std::abs(offset - face.w()) <= tolerance;
        }
        if (known) continue;
        if (faceCount_ == kMaxFaces) {  // too many for the quick test
          faceCount_ = 0;
          return;
        }
        faces_[std::size_t(faceCount_++)] = btVector4(normal.x(), normal.y(), normal.z(), offset);
      }
  if (faceCount_ < 4) faceCount_ = 0;  // flat: no closed hull
}

// The centre must come within radius + margin of the hull: within every face pushed out by that much is
// necessary, so a segment clipped away by the pushed faces misses. Where it comes in, the touch is exact when
// the foot of the centre on the face it crossed lies on the hull; otherwise the first touch is at an edge or
// corner.
btScalar FacedHull::SphereEntry(const btVector3& a, const btVector3& b, btScalar radius) const {
  const btVector3 d = b - a;
  const btVector3& scaling = getLocalScaling();
  const bool scaled = scaling != btVector3(1, 1, 1);
  const btScalar reach = radius + getMargin();
  std::array<btVector3, kMaxFaces> normals;
  std::array<btScalar, kMaxFaces> offsets;
  btScalar t0 = 0, t1 = 1;
  int entered = -1;
  for (int i = 0; i < faceCount_; ++i) {
    const btVector4& f = faces_[std::size_t(i)];
    btVector3 n(f.x(), f.y(), f.z());
    btScalar w = f.w();
    if (scaled) {  // the plane n.p = w of the unscaled corners, for corners scaled by `scaling`
      n = n / scaling;
      const btScalar length = n.length();
      n /= length;
      w /= length;
    }
    normals[std::size_t(i)] = n;
    offsets[std::size_t(i)] = w;
    const btScalar outside = n.dot(a) - w - reach, towards = n.dot(d);
    if (towards == 0) {
      if (outside > 0) return -1;
      continue;
    }
    const btScalar t = -outside / towards;
    if (towards < 0) {
      if (t > t0) {
        t0 = t;
        entered = i;
      }
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return -1;
  }
  const btVector3 x = a + d * t0;
  if (entered < 0) {  // within every pushed face at the start: the face it is farthest out of decides
    btScalar farthest = -BT_LARGE_FLOAT;
    for (int i = 0; i < faceCount_; ++i)
      if (const btScalar s = normals[std::size_t(i)].dot(x) - offsets[std::size_t(i)]; s > farthest) {
        farthest = s;
        entered = i;
      }
    if (farthest <= 0) return 0;  // the centre is within the corners' hull
  }
  const btVector3& n = normals[std::size_t(entered)];
  const btVector3 foot = x - n * (n.dot(x) - offsets[std::size_t(entered)]);
  constexpr btScalar kOnHull = btScalar(1e-4);
  for (int j = 0; j < faceCount_; ++j)
    if (j != entered && normals[std::size_t(j)].dot(foot) > offsets[std::size_t(j)] + kOnHull) return kAtEdge;
  return t0;
}

}  // namespace engine::bullet
