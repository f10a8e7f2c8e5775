/*
 * Mirrors the engine's colliders and bodies into a Bullet world and carries the simulated poses
 * back. A collider becomes a child of one group's compound shape: the group of the nearest body at
 * or above it, or a static group shared by root, layer and trigger flag. Registration mostly marks
 * records dirty and queues them; Attach, Detach and Place then edit the compounds, and
 * FinishStaticGroup or ApplyBodySettings brings the changed group's Bullet object up to date. Step
 * simulates and gathers contacts, WriteBackBodies moves the transforms, and Reach and EndPaths
 * walk swept bodies along their path while events are delivered.
 */
#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletMath.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

// Bullet keeps the fraction 1 - damping of the spin per second, so 0.05 leaves 95% after one
// second.
constexpr float kAngularDamping = 0.05f;
// A static group that gains more members than this in one sync builds its bounding tree once at the end.
constexpr int kBulkAttach = 32;

// Pose of a collider's shape within its group: relative to the group root's position and rotation.
btTransform ChildPose(const Transform& root, const Transform& t, const glm::vec3& offset) {
  // A collider on the root itself gets an exact identity, free of the rounding that inverseTimes
  // would bring.
  btTransform local = &root == &t ? btTransform::getIdentity() : RigidPose(root).inverseTimes(RigidPose(t));
  // The offset is in the collider's own axes, so it is turned first: a child at (2, 0, 0) rotated
  // 90° about Z with offset (1, 0, 0) ends up at (2, 1, 0).
  local.setOrigin(local.getOrigin() + local.getBasis() * ToBt(offset));
  return local;
}

}  // namespace

PhysicsScene::PhysicsScene()
    : world_(std::make_unique<BulletWorld>(
          [](const btCollisionObject& o) {
            // StaticGroup and AddBody both store the Group as user pointer; only a body's group
            // has `body` set, which tells the two kinds apart.
            const auto* g = static_cast<const Group*>(o.getUserPointer());
            return g && g->body;
          },
          [this] { CollectContacts(); })),
      emptyShape_(std::make_unique<btEmptyShape>()),
      reparentCursor_(Transform::ReparentLogEnd()) {}

// The world holds plain pointers to objects that the groups and body records own, so they leave it
// before anything is destroyed.
PhysicsScene::~PhysicsScene() {
  for (auto& [key, g] : staticGroups_) RemoveFromWorld(*g);
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i)
    if (BodyRec* b = BodyAt(i)) RemoveFromWorld(b->group);
}

// ---------------------------------------------------------------- registration

PhysicsHandle PhysicsScene::AddCollider(Collider& c) {
  // Registering twice is harmless: the second call returns the first handle.
  if (auto it = colliderSlots_.find(&c); it != colliderSlots_.end()) return colliders_.At(it->second)->handle;
  ColliderRec rec;
  rec.collider = &c;
  rec.transform = &c.GetTransform();
  rec.owner = &c.Owner();
  rec.id = c.Id();
  const PhysicsHandle h = colliders_.Insert(std::move(rec));
  ColliderRec& added = *colliders_.Get(h);
  added.handle = h;
  colliderSlots_[&c] = h.index;
  // Colliders on one transform form a linked list by slot, newest first. Adding slots 3, 5 and 9
  // leaves 9 in the map and the chain 9, 5, 3; UINT32_MAX ends it.
  auto [first, isFirst] = firstOnTransform_.try_emplace(added.transform, h.index);
  if (!isFirst) {
    added.nextOnTransform = first->second;
    first->second = h.index;
  }
  Queue(added);
  return h;  // placed in the world at the next sync, once its settings are final
}

void PhysicsScene::RemoveCollider(PhysicsHandle h) {
  ColliderRec* rec = colliders_.Get(h);
  if (!rec) return;
  // Detach needs the record's group and child index, so it runs before the record is erased.
  if (rec->group) Detach(*rec);
  colliderSlots_.erase(rec->collider);
  if (auto first = firstOnTransform_.find(rec->transform); first != firstOnTransform_.end()) {
    if (first->second == h.index) {
      if (rec->nextOnTransform == UINT32_MAX)
        firstOnTransform_.erase(first);
      else
        first->second = rec->nextOnTransform;
    } else {
      // Not the newest on its transform: find the record that points here and link it past this
      // one.
      for (uint32_t slot = first->second; slot != UINT32_MAX;) {
        ColliderRec& before = *colliders_.At(slot);
        if (before.nextOnTransform == h.index) {
          before.nextOnTransform = rec->nextOnTransform;
          break;
        }
        slot = before.nextOnTransform;
      }
    }
  }
  colliders_.Erase(h);
}

void PhysicsScene::ColliderChanged(PhysicsHandle h) {
  if (ColliderRec* rec = colliders_.Get(h)) {
    rec->shapeDirty = true;
    Queue(*rec);
  }
}

PhysicsHandle PhysicsScene::AddBody(PhysicsBody& body) {
  SceneObject* owner = &body.Owner();
  if (bodyByObject_.count(owner)) {
    LOG_WARN("\"{}\" has more than one physics body; only the first one acts", owner->Name());
    return {};
  }
  Transform& t = body.GetTransform();
  // Held by pointer because the group's back link, the rigid body's user pointer and the members'
  // group pointers all point into the record, which must keep its address.
  auto rec = std::make_unique<BodyRec>();
  BodyRec* b = rec.get();
  b->body = &body;
  b->group.body = b;
  b->group.root = &t;
  b->group.rootId = t.Id();
  b->group.rootScale = t.LossyScale();
  b->group.compound = std::make_unique<GroupCompound>();
  const float mass = body.Mass();
  // No motion state: the scene copies poses itself. The inertia is a unit cube's (mass 12 gives 2)
  // until ApplyBodySettings works out the real one.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, emptyShape_.get(), btVector3(1, 1, 1) * (mass / 6));
  info.m_angularDamping = kAngularDamping;
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setUserPointer(&b->group);
  b->group.object = b->rigid.get();
  b->written = RigidPose(t);
  b->rigid->setWorldTransform(b->written);
  b->rigid->setInterpolationWorldTransform(b->written);
  b->rigid->setLinearVelocity(ToBt(body.Velocity()));  // kept from an earlier life, or zero
  b->rigid->setAngularVelocity(ToBt(body.AngularVelocity()));
  b->writtenVersion = t.WorldVersion();
  b->handle = bodies_.Insert(std::move(rec));
  bodyByObject_[owner] = b->handle.index;
  // With no members yet, the body enters the world with the empty shape and without contact
  // response.
  ApplyBodySettings(*b);

  // Colliders on and below the body now belong to it.
  for (Collider* c : owner->GetComponentsInChildren<Collider>())
    if (auto it = colliderSlots_.find(c); it != colliderSlots_.end()) {
      ColliderRec& rec = *colliders_.At(it->second);
      // A collider under a nearer body is marked too, but FindTarget walks up from the collider
      // and meets that nearer body first.
      rec.attachDirty = true;
      Queue(rec);
    }
  return b->handle;
}

void PhysicsScene::RemoveBody(PhysicsHandle h) {
  BodyRec* b = BodyGet(h);
  if (!b) return;
  // Saved on the component so that AddBody can restore the motion if the body is registered again.
  b->body->StoreVelocities(ToGlm(b->rigid->getLinearVelocity()), ToGlm(b->rigid->getAngularVelocity()));
  // Detach shortens the list, which ends the loop; taking the last member each time means no other
  // member changes its index.
  while (!b->group.members.empty()) {
    ColliderRec& member = *colliders_.At(b->group.members.back());
    Detach(member);
    member.attachDirty = true;  // static now, or part of a body further up
    Queue(member);
  }
  RemoveFromWorld(b->group);
  if (auto it = bodyByObject_.find(&b->body->Owner()); it != bodyByObject_.end() && it->second == h.index)
    bodyByObject_.erase(it);
  bodies_.Erase(h);
}

void PhysicsScene::BodySettingsChanged(PhysicsHandle h) {
  // At once, so that e.g. an impulse right after clearing the kinematic flag acts on a movable body.
  if (BodyRec* b = BodyGet(h)) ApplyBodySettings(*b);
}

btRigidBody* PhysicsScene::Rigid(PhysicsHandle h) const {
  BodyRec* b = BodyGet(h);
  return b ? b->rigid.get() : nullptr;
}

// A body with one member collides with the bare shape, so Bullet's child index may be -1 or count
// something else, such as triangles; the sole member is the answer whatever it says. With several
// members, an index out of range gives null.
const ColliderRec* PhysicsScene::MemberOf(const Group& g, int child) const {
  if (child >= 0 && child < int(g.members.size())) return colliders_.At(g.members[std::size_t(child)]);
  return g.members.size() == 1 ? colliders_.At(g.members[0]) : nullptr;
}

// ---------------------------------------------------------------- groups

Group* PhysicsScene::StaticGroup(const Transform& root, int layer, bool trigger) {
  // Layer and trigger flag are part of the key because Bullet keeps filter bits and the
  // no-response flag per object, not per child.
  const StaticKey key{root.Id().Key(), layer, trigger};
  auto& slot = staticGroups_[key];
  if (!slot) {
    slot = std::make_unique<Group>();
    Group& g = *slot;
    g.root = &root;
    g.rootId = root.Id();
    g.layer = layer;
    g.trigger = trigger;
    g.rootScale = root.LossyScale();
    g.poseVersion = root.WorldVersion();
    g.compound = std::make_unique<GroupCompound>();
    g.staticObject = std::make_unique<btCollisionObject>();
    g.object = g.staticObject.get();
    g.object->setCollisionShape(g.compound.get());
    g.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    g.object->setWorldTransform(RigidPose(root));
    g.object->setUserPointer(&g);
  }
  return slot.get();
}

// Reads rec.layer and rec.trigger, so Attach sets those first. The walk starts at the collider's
// own object: a wheel below a car with a body joins the car's group. Without a body on the way up,
// the topmost transform gets a static group, created if needed.
Group* PhysicsScene::FindTarget(const ColliderRec& rec) {
  for (const Transform* cur = &rec.collider->GetTransform();; cur = cur->Parent()) {
    if (auto it = bodyByObject_.find(&cur->Owner()); it != bodyByObject_.end()) return &BodyAt(it->second)->group;
    if (!cur->Parent()) return StaticGroup(*cur, rec.layer, rec.trigger);
  }
}

// The same walk as FindTarget, but it creates no group. Needs rec.group set, and does not compare
// layer or trigger flag.
bool PhysicsScene::SameGroupTarget(const ColliderRec& rec) const {
  for (const Transform* cur = &rec.collider->GetTransform();; cur = cur->Parent()) {
    if (auto it = bodyByObject_.find(&cur->Owner()); it != bodyByObject_.end())
      return rec.group->body == BodyAt(it->second);
    if (!cur->Parent()) return !rec.group->body && rec.group->rootId == cur->Id();
  }
}

void PhysicsScene::Attach(ColliderRec& rec) {
  // Cleared before anything can fail: a collider without a usable shape is left with no group and
  // is not retried through these flags.
  rec.attachDirty = rec.placeDirty = rec.shapeDirty = false;
  Collider& c = *rec.collider;
  rec.layer = ValidLayer(rec);
  rec.trigger = c.IsTrigger();
  const Transform& t = c.GetTransform();
  const ColliderShape wanted = c.Shape();
  const glm::vec3 scale = t.LossyScale();
  ShapeFactory::Made made = shapes_.Make(wanted, scale);
  if (!made.shape) {
    if (!rec.warnedShape) {
      rec.warnedShape = true;
      LOG_WARN("{} on \"{}\" collides with nothing: {}", c.TypeName(), c.Owner().Name(), made.problem);
    }
    return;
  }
  // Looked up only once there is a shape, as this may create a static group.
  Group& g = *FindTarget(rec);
  rec.shape = std::move(made.shape);
  rec.ownShape = false;
  // builtScale stays at the scale the shape was made for while Place moves `scale` on; Resize is
  // given both.
  rec.scale = rec.builtScale = scale;
  rec.group = &g;
  // A member's position in the list equals its child index in the compound. Both lists append
  // here, and Detach keeps them matched.
  rec.child = int(g.members.size());
  g.members.push_back(rec.handle.index);
  // The first 32 additions go into the tree one by one; the 33rd drops it, and FinishStaticGroup
  // rebuilds it. Body groups keep theirs, since ApplyBodySettings never rebuilds a tree.
  if (!g.body && ++g.addedInSync > kBulkAttach) g.compound->DeferTree();
  g.compound->addChildShape(ChildPose(*g.root, t, made.offset), rec.shape.get());
  g.changed = true;
  rec.seenVersion = t.WorldVersion();
  rec.rootSeenVersion = g.root->WorldVersion();
  rec.seenParentVersion = t.ParentVersion();
}

void PhysicsScene::Detach(ColliderRec& rec) {
  Group& g = *rec.group;
  const int i = rec.child;
  if (g.body && g.body->rigid->getCollisionShape() == rec.shape.get()) {
    // The body collides with this very shape, which may die with the collider: out of the world until the
    // next sync gives the body its new shape.
    RemoveFromWorld(g);
    // Leaves the rigid body no pointer to a shape that may be freed before the next sync.
    g.body->rigid->setCollisionShape(emptyShape_.get());
  }
  // Bullet removes a child by moving the last one into its place; the member list does the same.
  g.compound->removeChildShapeByIndex(i);
  // Removing child 0 from members {4, 7, 9} gives {9, 7}, and record 9 gets child 0. When the
  // removed member was the last one, nobody moved and no index needs changing.
  const uint32_t last = g.members.back();
  g.members[std::size_t(i)] = last;
  g.members.pop_back();
  if (i < int(g.members.size())) colliders_.At(last)->child = i;
  g.changed = true;
  rec.group = nullptr;
  rec.child = -1;
}

void PhysicsScene::Place(ColliderRec& rec) {
  rec.placeDirty = false;
  const Transform& t = rec.collider->GetTransform();
  const glm::vec3 scale = t.LossyScale();
  Group& g = *rec.group;
  const ColliderShape wanted = rec.collider->Shape();
  std::shared_ptr<btCollisionShape> resized;
  if (scale != rec.scale) {  // the shape itself changes size: in place when it can
    resized = ShapeFactory::Resize(rec.shape, rec.ownShape, wanted, rec.builtScale, scale);
    // No resize possible: build the shape afresh. Attach also records the pose and versions, so
    // nothing is left to do here.
    if (!resized) {
      Detach(rec);
      Attach(rec);
      return;
    }
    rec.scale = scale;
  }
  const btTransform pose = ChildPose(*g.root, t, ShapeFactory::Offset(wanted, scale));
  if (resized && resized != rec.shape) {  // a copy of its own now: the shared one stays as it was
    if (g.body && g.body->rigid->getCollisionShape() == rec.shape.get()) {
      RemoveFromWorld(g);  // back with the new shape when the body's settings are redone below
      g.body->rigid->setCollisionShape(resized.get());
    }
    g.compound->ReplaceChildShape(rec.child, resized.get(), pose);
    // Last, because this may free the old shape, which the compound and the rigid body pointed to
    // until the lines above.
    rec.shape = std::move(resized);
  } else {
    // `false` puts off recomputing the compound's bounds; FinishStaticGroup or ApplyBodySettings
    // does that once for all the changes.
    g.compound->updateChildTransform(rec.child, pose, false);
  }
  g.changed = true;
  rec.seenVersion = t.WorldVersion();
  rec.rootSeenVersion = g.root->WorldVersion();
  rec.seenParentVersion = t.ParentVersion();
}

// Returns false when the group has no members left and has been taken out of the world.
bool PhysicsScene::FinishStaticGroup(Group& g) {
  g.changed = g.moved = false;
  g.addedInSync = 0;
  // Does nothing unless DeferTree dropped the tree. It comes before RefitBounds, which reads the
  // bounds off the tree's root.
  g.compound->RebuildTree();
  if (g.members.empty()) {
    RemoveFromWorld(g);
    return false;
  }
  g.compound->RefitBounds();
  const int group = int(1u << g.layer);
  const int mask = int(layers_.MaskOf(g.layer));
  // Bullet takes the filter bits when an object is added, so new bits need a re-add; otherwise
  // refreshing the bounds is enough.
  if (!g.inWorld || group != g.filterGroup || mask != g.filterMask) {
    RemoveFromWorld(g);
    g.filterGroup = group;
    g.filterMask = mask;
    AddToWorld(g);
  } else {
    world_->World().updateSingleAabb(g.object);
  }
  return true;
}

void PhysicsScene::ApplyBodySettings(BodyRec& b) {
  const PhysicsBody& pb = *b.body;
  btRigidBody& rb = *b.rigid;
  Group& g = b.group;
  g.changed = false;

  const bool hasShape = !g.members.empty();
  btCollisionShape* shape = emptyShape_.get();
  btTransform principal = btTransform::getIdentity();
  // A lone member's shape is used directly, without the compound around it. Its pose in the group
  // then becomes `principal`, the offset from the object to the rigid body's centre.
  if (g.members.size() == 1) {
    shape = g.compound->getChildShape(0);
    principal = g.compound->getChildTransform(0);
  } else if (hasShape) {
    g.compound->recalculateLocalAabb();
    shape = g.compound.get();
  }
  // One Bullet object carries one filter, so the members' layers are merged: layers 1 and 3 give
  // bits 2 | 8 = 10. A pair can therefore pass on a sibling's layer.
  uint32_t layerBits = 0, meets = 0;
  bool allTriggers = true;
  for (uint32_t m : g.members) {
    const ColliderRec& r = *colliders_.At(m);
    layerBits |= 1u << r.layer;
    meets |= layers_.MaskOf(r.layer);
    allTriggers = allTriggers && r.trigger;
  }
  const BodyKind kind = pb.IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
  // Shape, kind and filter feed what Bullet sets up when a body is added, so a change in one of
  // them takes the body out before the edits and back in at the end.
  bool readd = !g.inWorld || shape != rb.getCollisionShape() || kind != b.kind ||
                     int(layerBits) != g.filterGroup || int(meets) != g.filterMask;
  if (readd) RemoveFromWorld(g);

  rb.setCollisionShape(shape);
  if (!(principal == b.principal)) {  // the object stays where it is; the rigid body's centre moves
    // With the body at the origin and its one collider at (0, 1, 0), the centre is at (0, 1, 0). A
    // second collider resets `principal` to identity and the centre moves to the origin, the
    // object staying put. Updating `written` keeps WritePose from taking this for motion.
    const btTransform object = b.rigid->getWorldTransform() * b.principal.inverse();
    b.principal = principal;
    b.written = object * principal;
    rb.setWorldTransform(b.written);
    rb.setInterpolationWorldTransform(b.written);
  }
  b.kind = kind;
  const float mass = pb.Mass();
  if (kind == BodyKind::Kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube's, for a body without colliders
    if (hasShape) shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
  }
  rb.updateInertiaTensor();
  // setMassProps(0) marks the body static; a kinematic body must stay a moving one for Bullet.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Only a body made wholly of triggers stops pushing; one solid member keeps the response on.
  if (!hasShape || allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);

  // Keeps Bullet from overwriting this body's gravity with the world's when it is added.
  // setGravity comes after setMassProps because Bullet derives the force from the mass.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(kind == BodyKind::Dynamic && pb.UseGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
  const uint32_t c = pb.Constraints();
  // A frozen axis gets factor 0: FreezePositionY alone gives (1, 0, 1).
  auto free = [c](uint32_t flag) { return (c & flag) ? btScalar(0) : btScalar(1); };
  rb.setLinearFactor(btVector3(free(BodyConstraints::FreezePositionX), free(BodyConstraints::FreezePositionY),
                               free(BodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(BodyConstraints::FreezeRotationX), free(BodyConstraints::FreezeRotationY),
                                free(BodyConstraints::FreezeRotationZ)));
  if (kind == BodyKind::Kinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {  // the factors only filter what comes next: motion already under way along a frozen axis stops too
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  }

  // Fast motion: Bullet sweeps solid bodies (continuous detection) once a step carries them further than the
  // threshold; bodies made only of triggers it never sweeps, so the scene does (SweepFastTriggers).
  btScalar smallestHalf = 0;
  if (hasShape) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // The floor keeps the threshold above zero, which Bullet reads as detection switched off.
    smallestHalf = std::max(btScalar(1e-4), std::min(half.x(), std::min(half.y(), half.z())));
  }
  const bool fastCanMiss = hasShape && kind == BodyKind::Dynamic && pb.DetectionMode() != CollisionDetection::Discrete;
  if (fastCanMiss && !allTriggers) {
    // For a ball of radius 0.5, sweeping starts at 0.25 of travel per step, with a swept sphere of
    // radius 0.4 that stays inside the ball.
    rb.setCcdMotionThreshold(smallestHalf * 0.5f);
    rb.setCcdSweptSphereRadius(smallestHalf * 0.8f);
  } else {
    rb.setCcdMotionThreshold(0);
    rb.setCcdSweptSphereRadius(0);
  }
  // Negative means the scene does not sweep this body.
  b.sweepBeyond = fastCanMiss && allTriggers ? smallestHalf : btScalar(-1);
  // For a lone sphere trigger, AddToWorld passes mask 0, so Bullet makes no pairs for it.
  // Switching this on or off changes the mask and so needs a re-add.
  const bool selfTested = b.sweepBeyond >= 0 && g.members.size() == 1 && shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (selfTested != b.selfTested && !readd) {
    RemoveFromWorld(g);
    readd = true;
  }
  b.selfTested = selfTested;
  // Sleeping bodies stop refreshing their contacts, and trigger stays with them would stop.
  rb.forceActivationState(DISABLE_DEACTIVATION);

  g.filterGroup = int(layerBits);
  g.filterMask = int(meets);
  if (readd)
    AddToWorld(g);
  else
    world_->World().updateSingleAabb(&rb);
}

void PhysicsScene::AddToWorld(Group& g) {
  // The inWorld checks here and in RemoveFromWorld let callers add or remove without knowing the
  // present state.
  if (g.inWorld) return;
  if (g.body)
    world_->World().addRigidBody(g.body->rigid.get(), g.filterGroup, g.body->selfTested ? 0 : g.filterMask);
  else
    world_->World().addCollisionObject(g.object, g.filterGroup, g.filterMask);
  g.inWorld = true;
}

void PhysicsScene::RemoveFromWorld(Group& g) {
  if (!g.inWorld) return;
  if (g.body)
    world_->World().removeRigidBody(g.body->rigid.get());
  else
    world_->World().removeCollisionObject(g.object);
  g.inWorld = false;
}

// Always returns 0 to 31, which the layer shifts and the static group key rely on.
int PhysicsScene::ValidLayer(ColliderRec& rec) const {
  const int layer = rec.collider->Owner().Layer();
  if (LayerMatrix::Valid(layer)) return layer;
  if (!rec.warnedLayer) {
    rec.warnedLayer = true;
    LOG_WARN("\"{}\" is on layer {}, which does not exist; its collider acts on layer 0", rec.collider->Owner().Name(),
             layer);
  }
  return 0;
}

// Only marks the groups; their filters are recomputed when each is next finished.
void PhysicsScene::LayersChanged() {
  for (auto& [key, g] : staticGroups_) g->changed = true;
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i)
    if (BodyRec* b = BodyAt(i)) b->group.changed = true;
}

// ---------------------------------------------------------------- per step

void PhysicsScene::Step(float dt, std::vector<ContactRecord>& out) {
  // Set only while stepping and sweeping, so no pointer to the caller's buffer outlives the call.
  contactsOut_ = &out;
  // Start poses must be taken before the world moves the bodies; Reach interpolates from them.
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i)
    if (BodyRec* b = BodyAt(i)) b->stepStart = b->rigid->getWorldTransform();
  world_->Step(dt);
  SweepFastTriggers();
  contactsOut_ = nullptr;
}

void PhysicsScene::WriteBackBodies() {
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i) {
    BodyRec* b = BodyAt(i);
    if (!b || b->kind != BodyKind::Dynamic) continue;
    WritePose(*b);
  }
}

void PhysicsScene::WritePose(BodyRec& b) {
  const btTransform& pose = b.rigid->getWorldTransform();
  // A body that did not move leaves its transform, and so its version, untouched.
  if (pose == b.written) return;
  b.written = pose;
  Transform& t = b.body->GetTransform();
  const btTransform object = pose * b.principal.inverse();
  const glm::vec3 p = ToGlm(object.getOrigin());
  const glm::quat q = ToGlm(object.getRotation());
  if (Transform* parent = t.Parent())
    t.SetLocalPose(parent->InverseTransformPoint(p), glm::inverse(parent->Rotation()) * q);
  else
    t.SetLocalPose(p, q);
  // Read after the scene's own write, so that a later difference means someone else moved the
  // transform.
  b.writtenVersion = t.WorldVersion();
}

void PhysicsScene::PutAt(BodyRec& b, const btTransform& pose) {
  b.rigid->setWorldTransform(pose);
  b.rigid->setInterpolationWorldTransform(pose);
  // Bounds and transform both follow, so a handler sees the body where it met the collider.
  if (b.group.inWorld) world_->World().updateSingleAabb(b.rigid.get());
  WritePose(b);
}

// Compares against the velocity noted by Reach and the last written version. A change of spin
// alone does not count.
bool PhysicsScene::MotionChanged(const BodyRec& b) const {
  return b.rigid->getLinearVelocity() != b.heardVelocity || b.body->GetTransform().WorldVersion() != b.writtenVersion;
}

// Suppose enters lie at 0.2, 0.5, 0.50005 and 0.8, and a handler at 0.5 changes the velocity. The
// call for 0.50005 notices, yet is within 0.0001 and still counts; 0.8 returns false and
// DeliverEvents drops the pair. A body that is gone or not on a path returns true.
bool PhysicsScene::Reach(PhysicsHandle handle, float fraction) {
  BodyRec* b = BodyGet(handle);
  if (!b || !b->onPath) return true;
  // Checked before PutAt, which would refresh the written version and hide a handler's move.
  if (!b->pathChanged && b->placed && MotionChanged(*b)) b->pathChanged = true;
  // What it met at the same spot (neighbouring parts) it still met.
  constexpr btScalar kSameSpot = btScalar(1e-4);
  if (b->pathChanged) return fraction <= b->pathAt + kSameSpot;
  if (!b->placed || fraction > b->pathAt) {
    // Only the position is interpolated; the rotation is already that of the step's end.
    const btVector3 at = b->stepStart.getOrigin().lerp(b->stepEnd.getOrigin(), fraction);
    PutAt(*b, btTransform(b->stepEnd.getBasis(), at));
    b->pathAt = fraction;
    b->placed = true;
    b->heardVelocity = b->rigid->getLinearVelocity();
  }
  return true;
}

void PhysicsScene::EndPaths() {
  for (uint32_t i = 0; i < bodies_.Capacity(); ++i) {
    BodyRec* b = BodyAt(i);
    if (!b || !b->onPath) continue;
    // An undisturbed body last placed at 0.8 goes on to the end of its step. One whose motion a
    // handler changed stays where it is, and one never placed was not moved.
    if (b->placed && !b->pathChanged && !MotionChanged(*b) && b->pathAt < 1) PutAt(*b, b->stepEnd);
    b->onPath = b->placed = b->pathChanged = false;
  }
}

}  // namespace engine::bullet
