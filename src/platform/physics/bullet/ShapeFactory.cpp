#include "platform/physics/bullet/ShapeFactory.h"

#include "platform/physics/bullet/FacedHull.h"

#include "platform/core/MathUtil.h"
#include "platform/physics/bullet/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::bullet {
namespace {

// Smallest half size a shape gets: degenerate colliders still exist, as points rather than nothing.
constexpr float kMinHalfSize = 1e-4f;
// Bullet keeps a margin around convex shapes; hulls are shrunk by it so their surface stays on the mesh.
constexpr float kHullMargin = 0.01f;
constexpr float kBoxMaxMargin = 0.04f;

// Hulls are shrunk by a margin that does not scale with them: past this factor either way they are built anew.
constexpr float kMaxResize = 2.0f;
constexpr float kMaxStretch = 1.25f;


float MaxAbs(const glm::vec3& v) { return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z))); }

glm::vec3 BoxHalf(const ColliderShape& wanted, const glm::vec3& scale) {
  return glm::max(glm::abs(wanted.size * scale) * 0.5f, glm::vec3(kMinHalfSize));
}

}  // namespace

ShapeFactory::Made ShapeFactory::Make(const ColliderShape& wanted, const glm::vec3& scale) {
  Made made;
  if (!IsFinite(scale)) {
    made.problem = "its scale is not finite";
    return made;
  }
  const glm::vec3 absScale = glm::abs(scale);
  switch (wanted.kind) {
    case ColliderShape::Kind::Sphere: {
      const float r = std::max(wanted.radius * MaxAbs(absScale), kMinHalfSize);
      made.shape = std::shared_ptr<btCollisionShape>(new btSphereShape(r));
      made.offset = wanted.center * scale;
      break;
    }
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = BoxHalf(wanted, scale);
      auto* box = new btBoxShape(ToBt(half));
      // The box margin lies inside the box; it must not exceed the box itself.
      box->setMargin(std::min(kBoxMaxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
      made.shape = std::shared_ptr<btCollisionShape>(box);
      made.offset = wanted.center * scale;
      break;
    }
    case ColliderShape::Kind::ConvexMesh:
      made.shape = Hull(wanted.mesh, scale, made.problem);
      break;
  }
  return made;
}

std::shared_ptr<btCollisionShape> ShapeFactory::Resize(const std::shared_ptr<btCollisionShape>& shape, bool& own,
                                                       const ColliderShape& wanted, const glm::vec3& built,
                                                       const glm::vec3& scale) {
  if (!shape || !IsFinite(scale)) return nullptr;
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:  // every collider has a sphere of its own
      static_cast<btSphereShape&>(*shape).setUnscaledRadius(std::max(wanted.radius * MaxAbs(scale), kMinHalfSize));
      return shape;
    case BOX_SHAPE_PROXYTYPE:
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      const bool box = shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
      const glm::vec3 ratio = box ? BoxHalf(wanted, scale) / BoxHalf(wanted, built) : scale / built;
      for (int i = 0; i < 3; ++i)
        if (!(ratio[i] >= 1 / kMaxResize && ratio[i] <= kMaxResize)) return nullptr;  // NaN, mirrored, too far
      if (box) {
        shape->setLocalScaling(ToBt(ratio));  // the box keeps its margin inside its new size
        return shape;
      }
      // A hull's corners scale exactly and its margin by the least ratio, which is exact for an even resize;
      // a hull stretched much more along one axis than another is built anew.
      const float least = std::min(ratio.x, std::min(ratio.y, ratio.z));
      if (MaxAbs(ratio) > least * kMaxStretch) return nullptr;
      const auto& current = static_cast<const btConvexHullShape&>(*shape);
      const btVector3 was = current.getLocalScaling();  // (1, 1, 1) for a shared hull
      const btScalar builtMargin = current.getMargin() / std::min(was.x(), std::min(was.y(), was.z()));
      std::shared_ptr<btCollisionShape> out = shape;
      if (!own) {  // the shared hull stays as it is for the colliders that share it
        out.reset(new FacedHull(&current.getUnscaledPoints()->x(), current.getNumPoints(), sizeof(btVector3)));
        own = true;
      }
      out->setMargin(builtMargin * least);
      out->setLocalScaling(ToBt(ratio));  // after the margin: the bounds are recomputed with it
      return out;
    }
    default:
      return nullptr;
  }
}

std::shared_ptr<btCollisionShape> ShapeFactory::Hull(const MeshPtr& mesh, const glm::vec3& scale,
                                                     std::string& problem) {
  if (!mesh) {
    problem = "it has no mesh";
    return nullptr;
  }
  const HullKey key{mesh.get(), scale.x, scale.y, scale.z};
  if (auto it = hulls_.find(key); it != hulls_.end()) {
    if (!it->second.mesh.expired())
      if (auto shape = it->second.shape.lock()) return shape;
    hulls_.erase(it);
  }

  std::vector<btVector3> points;
  points.reserve(mesh->positions.size());
  for (const glm::vec3& p : mesh->positions)
    if (IsFinite(p)) points.push_back(ToBt(p * scale));
  if (points.empty()) {
    problem = "its mesh has no usable vertices";
    return nullptr;
  }

  // Keep only the hull's corners, pulled in by the margin Bullet adds back around them.
  btConvexHullComputer computer;
  btScalar shrunk = computer.compute(&points[0].x(), sizeof(btVector3), int(points.size()), kHullMargin, 0.25f);
  if (shrunk < 0 || computer.vertices.size() == 0)
    shrunk = computer.compute(&points[0].x(), sizeof(btVector3), int(points.size()), 0, 0);
  auto* hull = new FacedHull();
  if (computer.vertices.size() > 0) {
    for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
  } else {
    for (const btVector3& p : points) hull->addPoint(p, false);  // degenerate (a point or a line)
  }
  hull->setMargin(shrunk > 0 ? shrunk : btScalar(0.001));
  hull->recalcLocalAabb();
  hull->FindFaces();
  std::shared_ptr<btCollisionShape> shape(hull);

  hulls_[key] = HullEntry{mesh, shape};
  if (++insertsSincePrune_ >= 256) {
    insertsSincePrune_ = 0;
    std::erase_if(hulls_, [](const auto& e) { return e.second.mesh.expired() || e.second.shape.expired(); });
  }
  return shape;
}

}  // namespace engine::bullet
