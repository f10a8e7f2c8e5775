#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/FacedHull.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

// What the scene reads back out of Bullet: the contacts of a step, and ray hits.
namespace engine::bullet {
namespace {

// Solid contacts count from this separation on, so a resting contact does not flicker in and out.
constexpr float kContactOffset = 0.01f;

BodyKind KindOf(const Group& g) { return g.body ? g.body->kind : BodyKind::Static; }

// Whether a query with these filter bits meets the object behind `proxy`, by the filters of its group (a
// self-tested body is in the broadphase with an empty mask, but it still meets what its layer meets).
bool Meets(const btBroadphaseProxy* proxy, int group, int mask) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* g = object ? static_cast<const Group*>(object->getUserPointer()) : nullptr;
  const int otherGroup = g ? g->filterGroup : proxy->m_collisionFilterGroup;
  const int otherMask = g ? g->filterMask : proxy->m_collisionFilterMask;
  return (otherGroup & mask) && (group & otherMask);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 LinearVelocity(const Group& g) { return g.body ? ToGlm(g.body->rigid->getLinearVelocity()) : glm::vec3(0); }

}  // namespace

bool PhysicsScene::Pairs(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1,
                         bool trigger) const {
  if (!layers_.Collides(c0.layer, c1.layer)) return false;
  const BodyKind k0 = KindOf(g0), k1 = KindOf(g1);
  return trigger ? (k0 != BodyKind::Static || k1 != BodyKind::Static)
                 : (k0 == BodyKind::Dynamic || k1 == BodyKind::Dynamic);
}

ContactRecord PhysicsScene::Record(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1,
                                   bool trigger) const {
  const bool swap = c1.id.Key() < c0.id.Key();
  ContactRecord rec;
  rec.a = (swap ? c1 : c0).handle.index;
  rec.b = (swap ? c0 : c1).handle.index;
  rec.trigger = trigger;
  rec.velocityA = LinearVelocity(swap ? g1 : g0);
  rec.velocityB = LinearVelocity(swap ? g0 : g1);
  return rec;
}

void PhysicsScene::CollectContacts() {
  if (!contactsOut_) return;
  btDispatcher& dispatcher = world_->Dispatcher();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* g0 = static_cast<const Group*>(m->getBody0()->getUserPointer());
    const auto* g1 = static_cast<const Group*>(m->getBody1()->getUserPointer());
    if (!g0 || !g1) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    const ColliderRec* c0 = MemberOf(*g0, first.m_index0);
    const ColliderRec* c1 = MemberOf(*g1, first.m_index1);
    if (!c0 || !c1) continue;
    if (c0->collider->IsPendingDestroy() || c1->collider->IsPendingDestroy()) {  // gone for the game already
      if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) m->clearManifold();
      continue;
    }

    const bool trigger = c0->trigger || c1->trigger;
    if (Pairs(*c0, *g0, *c1, *g1, trigger)) {
      btScalar nearest = m->getContactPoint(0).getDistance();
      for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
      // Trigger overlaps need real penetration: Bullet reports points within its margins too.
      if (trigger ? nearest < 0 : nearest < kContactOffset) {
        ContactRecord rec = Record(*c0, *g0, *c1, *g1, trigger);
        if (!trigger) {
          const bool swap = rec.a != c0->handle.index;
          for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);  // from body 1 towards body 0
            rec.points.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                  swap ? -normal : normal, float(p.getDistance())});
          }
        }
        contactsOut_->push_back(std::move(rec));
      }
    }
    // Triggers and ignored layers must not push: the objects of mixed bodies would otherwise.
    const bool meet = layers_.Collides(c0->layer, c1->layer);
    if ((trigger || !meet) && m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse())
      m->clearManifold();
  }
}

// A body made only of triggers that moved far in the step is swept from where it started to where it ended:
// everything its shapes crossed on the way is overlapped in this step, as if it had been at rest there. A
// trigger sphere is tested this way every step (Bullet makes no pairs for it), resting overlaps included.
namespace {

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

// ---------------------------------------------------------------- queries

namespace {

// The nearest hit of a ray: the objects whose bounds the ray crosses are collected from the broadphase, then
// tried nearest bound first; in a group's compound, nodes of its bounding tree are opened nearest first. Both
// stop at the first bound that lies beyond the nearest hit so far, so a ray down a tower of rows tests the few
// parts where it lands, not every part under it.
class RayQuery : public btBroadphaseRayCallback {
 public:
  RayQuery(const PhysicsScene& scene, const btVector3& from, const btVector3& to, uint32_t mask, bool withTriggers)
      : from(from), to(to), scene_(scene), mask_(mask), withTriggers_(withTriggers) {
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];  // per unit of fraction
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = 1;
  }

  // Broadphase: every object whose bounds the ray crosses and that may hold a wanted collider.
  bool process(const btBroadphaseProxy* proxy) override {
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask_)) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* g = static_cast<const Group*>(object->getUserPointer());
    if (!g || g->members.empty() || (!withTriggers_ && !g->body && g->trigger)) return true;
    const btScalar enter = Enter(proxy->m_aabbMin, proxy->m_aabbMax, from);
    if (enter <= 1) candidates_.push_back({enter, object, g});
    return true;
  }

  // Tries the candidates; true when something was hit.
  bool Run() {
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& a, const Candidate& b) { return a.enter < b.enter; });
    for (const Candidate& c : candidates_) {
      if (c.enter > bestFraction) break;
      const btCollisionShape* shape = c.object->getCollisionShape();
      if (shape->isCompound())
        TryCompound(*c.object, *c.group, static_cast<const btCompoundShape&>(*shape));
      else
        TryShape(*c.object, *c.group, -1, shape, c.object->getWorldTransform());
    }
    return best != nullptr;
  }

  const btVector3 from, to;
  const ColliderRec* best = nullptr;
  btScalar bestFraction = 1;
  btVector3 normal{0, 0, 0};

 private:
  struct Candidate {
    btScalar enter;
    const btCollisionObject* object;
    const Group* group;
  };

  // Fraction of the ray where it enters the box, or more than 1 when it misses (slab test).
  btScalar Enter(const btVector3& lo, const btVector3& hi, const btVector3& origin) const {
    btScalar enter = 0, leave = bestFraction;
    for (int i = 0; i < 3; ++i) {
      btScalar t0 = (lo[i] - origin[i]) * m_rayDirectionInverse[i];
      btScalar t1 = (hi[i] - origin[i]) * m_rayDirectionInverse[i];
      if (m_signs[i]) std::swap(t0, t1);
      if (!(t0 == t0)) t0 = -BT_LARGE_FLOAT;  // 0 * inf: the ray runs along the slab's face
      if (!(t1 == t1)) t1 = BT_LARGE_FLOAT;
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    return enter <= leave ? enter : btScalar(2);
  }

  void TryCompound(const btCollisionObject& object, const Group& g, const btCompoundShape& compound) {
    const btTransform& world = object.getWorldTransform();
    const btDbvt* tree = compound.getDynamicAabbTree();
    if (!tree || !tree->m_root) {
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        TryShape(object, g, i, compound.getChildShape(i), world * compound.getChildTransform(i));
      return;
    }
    // The tree's bounds are in the compound's frame: the ray goes there (a rigid move keeps its fractions).
    const btVector3 localFrom = world.invXform(from);
    RayQuery local(scene_, localFrom, world.invXform(to), mask_, withTriggers_);
    local.bestFraction = bestFraction;
    stack_.clear();
    stack_.push_back(tree->m_root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      local.bestFraction = bestFraction;
      if (local.Enter(node->volume.Mins(), node->volume.Maxs(), localFrom) > bestFraction) continue;
      if (node->isleaf()) {
        const int i = node->dataAsInt;
        TryShape(object, g, i, compound.getChildShape(i), world * compound.getChildTransform(i));
        continue;
      }
      const btScalar e0 = local.Enter(node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), localFrom);
      const btScalar e1 = local.Enter(node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), localFrom);
      const bool firstNearer = e0 <= e1;
      if ((firstNearer ? e1 : e0) <= bestFraction) stack_.push_back(node->childs[firstNearer ? 1 : 0]);  // later
      if ((firstNearer ? e0 : e1) <= bestFraction) stack_.push_back(node->childs[firstNearer ? 0 : 1]);  // next
    }
  }

  void TryShape(const btCollisionObject& object, const Group& g, int child, const btCollisionShape* shape,
                const btTransform& pose) {
    const ColliderRec* c = scene_.MemberOf(g, child);
    if (!c || !(mask_ >> c->layer & 1u) || (c->trigger && !withTriggers_) || c->collider->IsPendingDestroy()) return;
    struct Nearest : btCollisionWorld::RayResultCallback {
      btVector3 normal{0, 0, 0};
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
      }
    } nearest;
    nearest.m_closestHitFraction = bestFraction;
    btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object), shape, pose, nearest);
    if (nearest.hasHit() && nearest.m_closestHitFraction < bestFraction) {
      bestFraction = nearest.m_closestHitFraction;
      best = c;
      normal = nearest.normal;
    }
  }

  const PhysicsScene& scene_;
  uint32_t mask_;
  bool withTriggers_;
  std::vector<Candidate> candidates_;
  std::vector<const btDbvtNode*> stack_;
};

}  // namespace

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  const float length = glm::length(ray.direction);
  if (!Finite(ray.origin) || !Finite(ray.direction) || !(length > 1e-12f)) {
    LOG_WARN("ray cast with an unusable ray (origin or direction not finite, or no direction)");
    return false;
  }
  const glm::vec3 dir = ray.direction / length;
  btVector3 lo, hi;
  world_->Broadphase().getBroadphaseAabb(lo, hi);
  if (!(lo.x() <= hi.x())) return false;  // nothing in the world
  // "Unlimited" ends just past the farthest corner of the world's bounds.
  float reach = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    reach = std::max(reach, glm::length(p - ray.origin));
  }
  reach += 1.0f;

  RayQuery query(*this, ToBt(ray.origin), ToBt(ray.origin + dir * reach), layerMask,
                 triggers == QueryTriggers::Collide);
  world_->Broadphase().rayTest(query.from, query.to, query);
  if (!query.Run()) return false;

  Collider& c = *query.best->collider;
  hit.distance = float(query.bestFraction) * reach;
  hit.point = ray.origin + dir * hit.distance;
  const glm::vec3 n = ToGlm(query.normal);
  hit.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : -dir;
  hit.collider = &c;
  hit.object = &c.Owner();
  hit.body = query.best->group->body ? query.best->group->body->body : nullptr;
  return true;
}

}  // namespace engine::bullet
