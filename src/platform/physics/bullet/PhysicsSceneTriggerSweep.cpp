// A body made only of triggers that moved far in the step is swept from where it started to where it ended:
// everything its shapes crossed on the way is overlapped in this step, as if it had been at rest there. A
// trigger sphere is tested this way every step (Bullet makes no pairs for it), resting overlaps included.
#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/FacedHull.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::bullet {
namespace {

// Whether a query with these filter bits meets the object behind `proxy`, by the filters of its group (a
// self-tested body is in the broadphase with an empty mask, but it still meets what its layer meets).
bool Meets(const btBroadphaseProxy* proxy, int group, int mask) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* g = object ? static_cast<const Group*>(object->getUserPointer()) : nullptr;
  const int otherGroup = g ? g->filterGroup : proxy->m_collisionFilterGroup;
  const int otherMask = g ? g->filterMask : proxy->m_collisionFilterMask;
  return (otherGroup & mask) && (group & otherMask);
}

// Whatever a moving sphere touched on its way over a step lies within the capsule its path makes: one
// distance test per part near the path (GJK) finds them, where a convex sweep advances towards each part in
// many steps. Parts are found through the broadphase's trees and, in a group's compound, its bounding tree,
// walked with the scene's kept stack and lists (the broadphase's own box query makes a new stack each time).
class SpherePath : public btDbvt::ICollide {
 public:
  SpherePath(const btVector3& from, const btVector3& to, btScalar radius, const btCollisionObject* self, int group,
             int mask, SweepScratch& scratch)
      : scratch_(scratch),
        from_(from),
        to_(to),
        radius_(radius),
        self_(self),
        group_(group),
        mask_(mask),
        path_(radius, (to - from).length()) {  // along its Y axis, centre to centre
    const btVector3 d = to - from;
    const btScalar length = d.length();
    if (length > SIMD_EPSILON) turn_ = shortestArcQuat(btVector3(0, 1, 0), d / length);
    pose_ = btTransform(turn_, (from + to) * 0.5f);
  }

  // Every part in `world` the path touches: found(object, child index or -1 for the object's only shape,
  // how far along the path the sphere first touched it).
  template <class Found>
  void FindIn(const btDbvtBroadphase& broadphase, Found&& found) {
    btVector3 lo = from_, hi = from_;
    lo.setMin(to_);
    hi.setMax(to_);
    const btVector3 r(radius_, radius_, radius_);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo - r, hi + r);
    scratch_.candidates.clear();
    for (const btDbvt& set : broadphase.m_sets)  // moving and resting proxies, as the broadphase's box query
      set.collideTVNoStackAlloc(set.m_root, bounds, scratch_.stack, *this);
    for (const btCollisionObject* object : scratch_.candidates)
      Touch(*object, [&](int index, btScalar fraction) { found(object, index, fraction); });
  }

  // A broadphase leaf within the path's bounds.
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (proxy->m_clientObject == self_ || !Meets(proxy, group_, mask_)) return;
    scratch_.candidates.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

 private:
  // The parts of `object` the path touches: found(child index or -1 for its only shape, entry fraction).
  template <class Found>
  void Touch(const btCollisionObject& object, Found&& found) const {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& world = object.getWorldTransform();
    if (!shape->isCompound()) {
      if (const btScalar f = Entry(*shape, world); f >= 0) found(-1, f);
      return;
    }
    const auto& compound = *static_cast<const btCompoundShape*>(shape);
    const btTransform toLocal = world.inverse();
    const btVector3 a = toLocal * from_, b = toLocal * to_, r(radius_, radius_, radius_);
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    struct Leaves : btDbvt::ICollide {
      std::vector<int>& children;
      explicit Leaves(std::vector<int>& out) : children(out) {}
      void Process(const btDbvtNode* leaf) override { children.push_back(leaf->dataAsInt); }
    } leaves(scratch_.children);
    leaves.children.clear();
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
      tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(lo - r, hi + r), scratch_.stack, leaves);
      std::sort(leaves.children.begin(), leaves.children.end());  // the order children were added in
    } else {
      for (int i = 0; i < compound.getNumChildShapes(); ++i) leaves.children.push_back(i);
    }
    for (int i : leaves.children)
      if (const btScalar f = Entry(*compound.getChildShape(i), world * compound.getChildTransform(i)); f >= 0)
        found(i, f);
  }

  // How far along the path (0 to 1) the sphere first touches the shape; negative when it never does.
  // Spheres exactly, boxes and hulls of few faces by their planes. Other shapes, and a first touch at an edge,
  // go to GJK, which finds the first touch by halving (a touch of the path up to t holds from the first on).
  btScalar Entry(const btCollisionShape& shape, const btTransform& pose) const {
    if (!shape.isConvex()) return -1;  // group shapes are hulls, boxes and spheres
    btScalar quick = kAtEdge;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const auto& sphere = static_cast<const btSphereShape&>(shape);
      return SphereEntry(pose.getOrigin(), sphere.getRadius(), from_, to_, radius_);
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const auto& box = static_cast<const btBoxShape&>(shape);
      quick = SphereEntry(box.getHalfExtentsWithoutMargin(), pose.invXform(from_), pose.invXform(to_),
                          radius_ + box.getMargin());
    } else if (const FacedHull* hull = FacedHull::Of(shape); hull && hull->FaceCount() > 0) {
      quick = hull->SphereEntry(pose.invXform(from_), pose.invXform(to_), radius_);
    }
    if (quick != kAtEdge) return quick;
    const auto& convex = static_cast<const btConvexShape&>(shape);
    if (!Touches(path_, pose_, convex, pose)) return -1;
    if (TouchesUpTo(0, convex, pose)) return 0;
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < kEntrySteps; ++i) {
      const btScalar mid = (lo + hi) * 0.5f;
      (TouchesUpTo(mid, convex, pose) ? hi : lo) = mid;
    }
    return hi;
  }

  bool TouchesUpTo(btScalar t, const btConvexShape& convex, const btTransform& pose) const {
    const btCapsuleShape part(radius_, (to_ - from_).length() * t);
    return Touches(part, btTransform(turn_, from_ + (to_ - from_) * (t * 0.5f)), convex, pose);
  }

  static bool Touches(const btCapsuleShape& path, const btTransform& pathPose, const btConvexShape& convex,
                      const btTransform& pose) {
    // Distance between the shapes' cores (the path's is its segment): overlapping cores need no depth, and
    // apart, the margins Bullet keeps around both still count.
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&path, pathPose, &convex, pose, pose.getOrigin() - pathPose.getOrigin(), result))
      return result.status == btGjkEpaSolver2::sResults::Penetrating;
    return result.distance < path.getMargin() + convex.getMargin();  // real overlap, as resting triggers need
  }

  static constexpr int kEntrySteps = 12;  // 1/4096 of the step's path

  SweepScratch& scratch_;
  btVector3 from_, to_;
  btScalar radius_;
  const btCollisionObject* self_;
  int group_, mask_;
  btCapsuleShape path_;
  btQuaternion turn_ = btQuaternion::getIdentity();
  btTransform pose_;
};

}  // namespace

void PhysicsScene::SweepFastTriggers() {
  if (!contactsOut_) return;
  struct Hits : btCollisionWorld::ConvexResultCallback {
    std::vector<SweepScratch::Hit>& found;
    const btCollisionObject* self = nullptr;
    explicit Hits(std::vector<SweepScratch::Hit>& out) : found(out) { found.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != self && Meets(proxy, m_collisionFilterGroup, m_collisionFilterMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      found.push_back({r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                       r.m_hitFraction});
      return m_closestHitFraction;  // every hit, not only the first
    }
  };
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i) {
    BodyRec* b = BodyAt(i);
    if (!b || b->sweepBeyond < 0 || !b->group.inWorld || b->kind != BodyKind::Dynamic) continue;
    const btTransform& end = b->rigid->getWorldTransform();
    if (!b->selfTested && (end.getOrigin() - b->stepStart.getOrigin()).length() <= b->sweepBeyond) continue;
    const Group& g = b->group;
    b->stepEnd = end;
    for (std::size_t child = 0; child < g.members.size(); ++child) {
      const ColliderRec& self = *colliders_.At(g.members[child]);
      if (self.collider->IsPendingDestroy()) continue;
      const btCollisionShape* shape = g.members.size() == 1 ? b->rigid->getCollisionShape()
                                                            : g.compound->getChildShape(int(child));
      if (!shape->isConvex()) continue;
      const btTransform local =
          g.members.size() == 1 ? btTransform::getIdentity() : g.compound->getChildTransform(int(child));
      Hits hits(sweep_.hits);
      if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 from = (b->stepStart * local).getOrigin(), to = (end * local).getOrigin();
        const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
        SpherePath path(from, to, radius, b->rigid.get(), g.filterGroup, g.filterMask, sweep_);
        path.FindIn(world_->Broadphase(), [&](const btCollisionObject* object, int index, btScalar fraction) {
          hits.found.push_back({object, index, fraction});
        });
      } else {
        hits.self = b->rigid.get();
        hits.m_collisionFilterGroup = g.filterGroup;
        hits.m_collisionFilterMask = g.filterMask;
        world_->World().convexSweepTest(static_cast<const btConvexShape*>(shape), b->stepStart * local,
                                        end * local, hits, 0);
      }
      for (const auto& [object, index, fraction] : hits.found) {
        const auto* other = static_cast<const Group*>(object->getUserPointer());
        const ColliderRec* c = other ? MemberOf(*other, index) : nullptr;
        if (!c || c->collider->IsPendingDestroy() || !Pairs(self, g, *c, *other, true)) continue;
        contactsOut_->push_back(Record(self, g, *c, *other, true));
        contactsOut_->back().sweptBody = b->handle;
        contactsOut_->back().fraction = float(std::clamp(fraction, btScalar(0), btScalar(1)));
        b->onPath = true;
      }
    }
  }
}

}  // namespace engine::bullet
