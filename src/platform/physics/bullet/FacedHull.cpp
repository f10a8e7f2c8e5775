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

btScalar FacedHull::SphereEntry(const btVector3& a, const btVector3& b, btScalar radius) const {
  std::array<btVector4, kMaxFaces> planes;
  const btVector3& scaling = getLocalScaling();
  const bool scaled = scaling != btVector3(1, 1, 1);
  for (int i = 0; i < faceCount_; ++i) {
    planes[std::size_t(i)] = faces_[std::size_t(i)];
    if (!scaled) continue;
    // The plane n.p = w of the unscaled corners, for corners scaled by `scaling`.
    const btVector4& f = faces_[std::size_t(i)];
    const btVector3 n = btVector3(f.x(), f.y(), f.z()) / scaling;
    const btScalar length = n.length();
    planes[std::size_t(i)] = btVector4(n.x() / length, n.y() / length, n.z() / length, f.w() / length);
  }
  return engine::bullet::SphereEntry(planes.data(), faceCount_, a, b, radius + getMargin());
}

btScalar SphereEntry(const btVector3& center, btScalar sphereRadius, const btVector3& a, const btVector3& b,
                     btScalar radius) {
  // |a + t d - c| = r: t^2 d.d + 2 t d.(a - c) + (a - c).(a - c) - r^2 = 0, the smaller root.
  const btVector3 d = b - a, m = a - center;
  const btScalar reach = radius + sphereRadius;
  const btScalar c = m.dot(m) - reach * reach;
  if (c < 0) return 0;  // touching at the start (strictly, as the hull tests count it)
  const btScalar dd = d.dot(d), md = m.dot(d);
  if (md >= 0 || dd <= 0) return -1;  // moving away, or not moving
  const btScalar disc = md * md - dd * c;
  if (disc < 0) return -1;
  const btScalar t = (-md - std::sqrt(disc)) / dd;
  return t <= 1 ? t : btScalar(-1);
}

btScalar SphereEntry(const btVector3& half, const btVector3& a, const btVector3& b, btScalar radius) {
  const btVector4 planes[6] = {{1, 0, 0, half.x()},  {-1, 0, 0, half.x()}, {0, 1, 0, half.y()},
                               {0, -1, 0, half.y()}, {0, 0, 1, half.z()},  {0, 0, -1, half.z()}};
  return SphereEntry(planes, 6, a, b, radius);
}

// The centre must come within `reach` of the solid: within every face pushed out by that much is necessary,
// so a segment clipped away by the pushed faces misses. Where it comes in, the touch is exact when the foot of
// the centre on the face it crossed lies on the solid; otherwise the first touch is at an edge or corner.
btScalar SphereEntry(const btVector4* planes, int count, const btVector3& a, const btVector3& b, btScalar reach) {
  const btVector3 d = b - a;
  auto normal = [&](int i) { return btVector3(planes[i].x(), planes[i].y(), planes[i].z()); };
  btScalar t0 = 0, t1 = 1;
  int entered = -1;
  for (int i = 0; i < count; ++i) {
    const btVector3 n = normal(i);
    const btScalar outside = n.dot(a) - planes[i].w() - reach, towards = n.dot(d);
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
    for (int i = 0; i < count; ++i)
      if (const btScalar s = normal(i).dot(x) - planes[i].w(); s > farthest) {
        farthest = s;
        entered = i;
      }
    if (farthest <= 0) return 0;  // the centre is within the solid
  }
  const btVector3 n = normal(entered);
  const btVector3 foot = x - n * (n.dot(x) - planes[entered].w());
  constexpr btScalar kOnSolid = btScalar(1e-4);
  for (int j = 0; j < count; ++j)
    if (j != entered && normal(j).dot(foot) > planes[j].w() + kOnSolid) return kAtEdge;
  return t0;
}

}  // namespace engine::bullet
