#pragma once
// The physics world's copy of the scene: one record per registered collider and body, and the groups that
// carry them in Bullet.
//
// Colliders are batched: every body is one Bullet object carrying all of its colliders (a compound shape,
// or the one collider's own shape), and static colliders are batched per hierarchy root (and trigger flag
// and layer) in one compound each. Turning the tower's root therefore moves one Bullet object, not
// thousands; each collider keeps its own identity as a child of its group's compound, so contacts and ray
// hits still name the single part.
//
// Syncing reads only what may have changed. A static group whose root's SubtreeVersion is unchanged is
// skipped whole (nothing under it moved, changed parent or layer). Within a group, a collider's place is
// checked against transform versions: a new ParentVersion (it or an ancestor was reparented) finds its group
// again; otherwise, when its transform changed exactly as often as the group's root did, only the root moved
// (it stayed under that root all along, so every change of the root reached it) and its place in the group is
// unchanged. Anything else (a parent below the root moved) recomputes the place. Colliders that are added,
// reshaped or lose their group go on a list of their own, so the per-step work follows what changed.
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/GroupCompound.h"
#include "platform/physics/bullet/LayerMatrix.h"
#include "platform/physics/bullet/ShapeFactory.h"
#include "platform/physics/bullet/SlotMap.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Collider;
class PhysicsBody;
class SceneObject;
class Transform;
struct Ray;
}  // namespace engine

namespace engine::bullet {

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

struct BodyRec;

struct Group {
  BodyRec* body = nullptr;          // null: a static group
  const Transform* root = nullptr;  // static: the hierarchy root; body: the body's transform
  ObjectId rootId;
  int layer = 0;  // static groups: one layer and one trigger flag
  bool trigger = false;
  std::unique_ptr<GroupCompound> compound;
  std::unique_ptr<btCollisionObject> staticObject;
  btCollisionObject* object = nullptr;  // staticObject, or the body's rigid body
  std::vector<uint32_t> members;        // collider slots, by child index
  glm::vec3 rootScale{1};
  uint64_t poseVersion = 0;     // static groups: root version the Bullet pose was taken at
  uint64_t subtreeVersion = 0;  // the root's SubtreeVersion when the members were last looked at
  bool moved = false;
  bool changed = true;  // members added, removed or reshaped: bounds, mass and filters to redo
  int addedInSync = 0;  // static groups: members attached since the last finish (many: the tree waits)
  bool inWorld = false;
  int filterGroup = 0, filterMask = 0;
};

struct ColliderRec {
  Collider* collider = nullptr;          // valid while registered (the collider unregisters before it dies)
  const Transform* transform = nullptr;  // the collider's, cached: the per-step scan reads only this
  const SceneObject* owner = nullptr;
  ObjectId id;
  PhysicsHandle handle;
  Group* group = nullptr;  // null while detached (no shape, being destroyed, or waiting to attach)
  int child = -1;
  std::shared_ptr<btCollisionShape> shape;
  glm::vec3 scale{1};             // world scale the shape has now
  glm::vec3 builtScale{1};        // world scale the shape was made at (it may have been resized since)
  uint64_t seenVersion = 0;       // collider transform's version when its place was last computed
  uint64_t rootSeenVersion = 0;   // the group root's version at that moment
  uint64_t seenParentVersion = 0; // the collider transform's ParentVersion then
  int layer = 0;
  bool trigger = false;
  bool attachDirty = true;  // find the group again
  bool placeDirty = false;  // recompute the place (and scale) within the group
  bool shapeDirty = false;
  bool ownShape = false;  // the shape is this collider's alone (a resized copy of a shared hull)
  bool queued = false;    // on the scene's list of colliders to look at in the next sync
  uint32_t nextOnTransform = UINT32_MAX;  // the next collider slot on the same transform
  bool warnedShape = false;
  bool warnedLayer = false;
};

struct BodyRec {
  PhysicsBody* body = nullptr;  // valid while registered
  PhysicsHandle handle;
  std::unique_ptr<btRigidBody> rigid;
  Group group;
  BodyKind kind = BodyKind::Dynamic;
  uint64_t writtenVersion = 0;                       // transform version after the body last wrote or read its pose
  btTransform written = btTransform::getIdentity();  // the rigid body's pose then
  // Bullet sweeps (continuous detection) only convex shapes, so a body with one collider uses that shape
  // itself, centred where the collider is: the rigid body's pose is the object's pose times this.
  btTransform principal = btTransform::getIdentity();
  uint64_t subtreeVersion = 0;  // the body transform's SubtreeVersion when its members were last looked at
  // A moving body made only of triggers passes through everything, and Bullet's continuous detection skips
  // it: it is swept by the scene after each step that carried it further than this.
  btScalar sweepBeyond = -1;  // negative: never swept
  // A trigger sphere that is swept (the falling ball): every step its path is tested by the scene, which
  // finds its resting overlaps too, so Bullet makes no pairs for it (it would test the same parts again).
  bool selfTested = false;
  btTransform stepStart = btTransform::getIdentity();
  // A swept body hears what it met on its path in the order it met it, standing where it met it (see Reach).
  btTransform stepEnd = btTransform::getIdentity();
  bool onPath = false;       // swept this step; its notifications are being delivered
  bool placed = false;       // it stands at pathAt now, put there by the scene
  bool pathChanged = false;  // a handler changed its motion at pathAt: nothing further on was met
  btScalar pathAt = 0;
  btVector3 heardVelocity{0, 0, 0};  // its velocity when it was placed, to see a handler change it
};

// A collider overlap or contact found in a step.
struct ContactRecord {
  uint32_t a = 0, b = 0;  // collider slots; a has the smaller collider id
  bool trigger = false;
  std::vector<ContactPoint> points;  // collisions only; normals from b towards a
  glm::vec3 velocityA{0}, velocityB{0};
  // Met by a swept body on its path: which body, and how far along the step's path (0: at its start).
  PhysicsHandle sweptBody;
  float fraction = 0;
};

// The lists the trigger sweep fills for each swept shape, kept by the scene across steps (cleared, never
// shrunk) so that a steady step allocates nothing.
struct SweepScratch {
  struct Hit {
    const btCollisionObject* object;
    int index;  // child index, -1: the object's only shape
    btScalar fraction;
  };
  btAlignedObjectArray<const btDbvtNode*> stack;      // broadphase and compound tree walks
  std::vector<const btCollisionObject*> candidates;  // objects whose bounds meet the path
  std::vector<int> children;                         // parts of one compound near the path
  std::vector<Hit> hits;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();

  PhysicsHandle AddCollider(Collider& c);
  void RemoveCollider(PhysicsHandle h);
  void ColliderChanged(PhysicsHandle h);
  PhysicsHandle AddBody(PhysicsBody& b);
  void RemoveBody(PhysicsHandle h);
  void BodySettingsChanged(PhysicsHandle h);
  btRigidBody* Rigid(PhysicsHandle h) const;

  // Components -> Bullet: moved, changed, new and dying colliders and bodies.
  void Sync();
  // One Bullet step; contacts of the step go to `out`.
  void Step(float dt, std::vector<ContactRecord>& out);
  // Bullet -> transforms, for moving bodies.
  void WriteBackBodies();

  // While a step's notifications are delivered: a swept body is about to hear a collider it met `fraction`
  // of the way along its path. The body is put there first, so a handler sees it where it touched. Once a
  // handler has changed the body's motion (its velocity or pose), the rest of its path never happened:
  // false for whatever lies further on. EndPaths puts the bodies whose motion nobody changed back at the end
  // of their step.
  bool Reach(PhysicsHandle body, float fraction);
  void EndPaths();

  bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers);
  // Whether two colliders of a contact make a pair that reports (layers, kinds, nothing being destroyed).
  bool Pairs(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1, bool trigger) const;

  const ColliderRec* ColliderAt(uint32_t slot) const { return colliders_.At(slot); }
  // The collider behind child `child` of a group's compound.
  const ColliderRec* MemberOf(const Group& g, int child) const;
  LayerMatrix& Layers() { return layers_; }
  const LayerMatrix& Layers() const { return layers_; }
  void LayersChanged();
  std::size_t BodyCount() const { return bodies_.Size(); }

 private:
  void CollectContacts();
  void SweepFastTriggers();
  ContactRecord Record(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1,
                       bool trigger) const;
  void Queue(ColliderRec& rec);
  void Look(ColliderRec& rec);     // a grouped collider: flags what changed about it, queues it if anything did
  // Looks at the colliders of `g` on `t` and below it that may have changed after stamp `since`: all of them
  // below a transform that itself moved, else only down the branches whose SubtreeVersion is newer.
  void LookBelow(const Transform& t, uint64_t since, const Group* g);
  void LookAtReparented();  // colliders on and below transforms that got a new parent since the last sync
  bool Resolve(ColliderRec& rec);  // acts on its flags; true: look again at the next sync
  void Attach(ColliderRec& rec);
  void Detach(ColliderRec& rec);
  void Place(ColliderRec& rec);  // child transform within its group, after a move below the group's root
  bool SameGroupTarget(const ColliderRec& rec) const;
  Group* FindTarget(const ColliderRec& rec);
  Group* StaticGroup(const Transform& root, int layer, bool trigger);
  bool FinishStaticGroup(Group& g);  // false: the group is empty and left the world
  void ApplyBodySettings(BodyRec& b);
  void AddToWorld(Group& g);
  void RemoveFromWorld(Group& g);
  int ValidLayer(ColliderRec& rec) const;
  void Teleport(BodyRec& b);
  void PutAt(BodyRec& b, const btTransform& pose);  // the rigid body and its transform
  bool MotionChanged(const BodyRec& b) const;
  void WritePose(BodyRec& b);  // the rigid body's pose to its transform, when it moved
  BodyRec* BodyAt(uint32_t slot) const {
    auto* box = bodies_.At(slot);
    return box ? box->get() : nullptr;
  }
  BodyRec* BodyGet(PhysicsHandle h) const {
    auto* box = bodies_.Get(h);
    return box ? box->get() : nullptr;
  }

  // Declared first: the world outlives everything that is in it.
  std::unique_ptr<BulletWorld> world_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  ShapeFactory shapes_;
  LayerMatrix layers_;
  glm::vec3 gravity_{0, -9.81f, 0};
  SlotMap<ColliderRec> colliders_;
  SlotMap<std::unique_ptr<BodyRec>> bodies_;  // boxed: groups point at their body
  std::unordered_map<const Collider*, uint32_t> colliderSlots_;
  std::unordered_map<const Transform*, uint32_t> firstOnTransform_;  // collider slots chained by nextOnTransform
  uint64_t reparentCursor_ = 0;
  std::vector<PhysicsHandle> queue_;  // colliders to resolve in the next sync
  std::unordered_map<const SceneObject*, uint32_t> bodyByObject_;
  struct StaticKey {
    uint64_t root;
    int layer;
    bool trigger;
    bool operator==(const StaticKey&) const = default;
  };
  struct StaticKeyHash {
    std::size_t operator()(const StaticKey& k) const {
      return std::hash<uint64_t>{}(k.root) ^ (std::size_t(k.layer) << 1) ^ std::size_t(k.trigger);
    }
  };
  std::unordered_map<StaticKey, std::unique_ptr<Group>, StaticKeyHash> staticGroups_;
  std::vector<ContactRecord>* contactsOut_ = nullptr;

  SweepScratch sweep_;  // the trigger sweep's lists
};

}  // namespace engine::bullet
