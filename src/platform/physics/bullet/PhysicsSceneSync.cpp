// Components -> Bullet: bodies moved from outside jump, static groups follow their roots, and the colliders
// that were added, reshaped, moved within their group or changed group are resolved.
#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletMath.h"

#include <cstddef>
#include <cstdint>

namespace engine::bullet {

void PhysicsScene::Teleport(BodyRec& b) {
  const Transform& t = b.body->GetTransform();
  b.written = RigidPose(t) * b.principal;
  b.rigid->setWorldTransform(b.written);
  b.rigid->setInterpolationWorldTransform(b.written);  // kinematic bodies: no sweep from the old place
  b.writtenVersion = t.WorldVersion();
  if (b.group.inWorld) world_->World().updateSingleAabb(b.rigid.get());
  const glm::vec3 scale = t.LossyScale();
  if (scale != b.group.rootScale) {
    b.group.rootScale = scale;
    for (uint32_t m : b.group.members) {
      ColliderRec& rec = *colliders_.At(m);
      rec.placeDirty = true;
      Queue(rec);
    }
  }
}

void PhysicsScene::Queue(ColliderRec& rec) {
  if (rec.queued) return;
  rec.queued = true;
  queue_.push_back(rec.handle);
}

void PhysicsScene::Look(ColliderRec& r) {
  if (r.queued) return;  // resolving it recomputes all of this anyway
  if (r.owner->Layer() != r.layer && ValidLayer(r) != r.layer) r.attachDirty = true;
  const Transform& t = *r.transform;
  if (t.ParentVersion() != r.seenParentVersion) {
    if (SameGroupTarget(r))
      r.placeDirty = true;
    else
      r.attachDirty = true;
  } else if (const uint64_t v = t.WorldVersion(); v != r.seenVersion) {
    const uint64_t rv = r.group->root->WorldVersion();
    if (v - r.seenVersion == rv - r.rootSeenVersion) {  // only the root (or something above it) moved
      r.seenVersion = v;
      r.rootSeenVersion = rv;
    } else {
      r.placeDirty = true;
    }
  }
  if (r.attachDirty || r.placeDirty) Queue(r);
}

void PhysicsScene::LookBelow(const Transform& t, uint64_t since, const Group* g) {
  if (auto first = firstOnTransform_.find(&t); first != firstOnTransform_.end())
    for (uint32_t slot = first->second; slot != UINT32_MAX;) {
      ColliderRec& r = *colliders_.At(slot);
      if (r.group && (!g || r.group == g)) Look(r);
      slot = r.nextOnTransform;
    }
  // Below a transform that moved itself (or got a new parent) everything moved; elsewhere only the branches
  // stamped after `since` hold a change. The group's root moving alone changes no place within the group.
  const bool allBelow = t.OwnChangeStamp() > since && !(g && &t == g->root);
  for (const Transform* c : t.Children())
    if (allBelow || c->SubtreeVersion() > since) LookBelow(*c, allBelow ? 0 : since, g);
}

void PhysicsScene::LookAtReparented() {
  const bool complete = Transform::ReadReparents(reparentCursor_, [this](Transform& t) { LookBelow(t, 0, nullptr); });
  if (complete) return;
  for (auto& [key, g] : staticGroups_)  // too many moves to tell which: everything
    for (uint32_t m : g->members) Look(*colliders_.At(m));
}

bool PhysicsScene::Resolve(ColliderRec& r) {
  if (r.collider->IsPendingDestroy()) {  // about to go: not worth a place in a group, but kept in mind
    if (r.group) Detach(r);
    r.placeDirty = false;
    r.attachDirty = true;
    return true;
  }
  if (!r.group) {
    if (r.attachDirty || r.shapeDirty) Attach(r);
    return false;
  }
  if (r.owner->Layer() != r.layer && ValidLayer(r) != r.layer) r.attachDirty = true;
  if (r.attachDirty || r.shapeDirty) {
    Detach(r);
    Attach(r);
  } else if (r.placeDirty) {
    Place(r);
  }
  return false;
}

void PhysicsScene::Sync() {
  // 1. Bodies whose transform was set from outside jump there; the members of a body whose hierarchy changed
  // below it are looked at.
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i) {
    BodyRec* b = BodyAt(i);
    if (!b) continue;
    const Transform& t = b->body->GetTransform();
    if (t.WorldVersion() != b->writtenVersion) Teleport(*b);
    if (t.SubtreeVersion() == b->subtreeVersion) continue;
    b->subtreeVersion = t.SubtreeVersion();
    for (uint32_t m : b->group.members) Look(*colliders_.At(m));
  }

  // 2. Static groups follow their roots; the members of a hierarchy that changed are looked at, down the
  // branches that changed. What left a hierarchy is found through the log of reparented transforms.
  LookAtReparented();
  for (auto& [key, g] : staticGroups_) {
    if (!registry::Lookup(g->rootId) || g->root->Parent()) {  // the root died or is a root no more
      for (uint32_t m : g->members) {
        ColliderRec& rec = *colliders_.At(m);
        rec.attachDirty = true;
        Queue(rec);
      }
      continue;
    }
    const Transform& root = *g->root;
    if (root.SubtreeVersion() == g->subtreeVersion) continue;
    const uint64_t since = g->subtreeVersion;
    g->subtreeVersion = root.SubtreeVersion();
    if (root.WorldVersion() != g->poseVersion) {
      g->poseVersion = root.WorldVersion();
      g->object->setWorldTransform(RigidPose(root));
      g->moved = true;
      const glm::vec3 scale = root.LossyScale();
      if (scale != g->rootScale) {
        g->rootScale = scale;
        for (uint32_t m : g->members) {
          ColliderRec& rec = *colliders_.At(m);
          rec.placeDirty = true;
          Queue(rec);
        }
      }
    }
    LookBelow(root, since, g.get());
  }

  // 3. Colliders that were added, changed, or moved within their group. (Colliders being destroyed stay until
  // they unregister, but contacts and ray hits ignore them; one that keeps waiting stays on the list.)
  std::size_t kept = 0;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    ColliderRec* r = colliders_.Get(queue_[i]);
    if (!r || !r->queued) continue;
    if (Resolve(*r))
      queue_[kept++] = r->handle;
    else
      r->queued = false;
  }
  queue_.resize(kept);

  // 4. Bounds, mass and filters of the groups that changed.
  for (auto it = staticGroups_.begin(); it != staticGroups_.end();) {
    Group& g = *it->second;
    if (g.changed) {
      if (!FinishStaticGroup(g)) {
        it = staticGroups_.erase(it);
        continue;
      }
    } else if (g.moved) {
      g.moved = false;
      if (g.inWorld) world_->World().updateSingleAabb(g.object);
    }
    ++it;
  }
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i)
    if (BodyRec* b = BodyAt(i))
      if (b->group.changed) ApplyBodySettings(*b);
}

}  // namespace engine::bullet
