// Ray casts: the nearest collider a ray hits, found through the broadphase and the groups' bounding trees.
#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletMath.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::bullet {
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
  if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || !(length > 1e-12f)) {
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
