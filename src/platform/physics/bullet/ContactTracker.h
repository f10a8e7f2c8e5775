#pragma once
// Turns each step's overlaps and contacts into enter / stay / exit events by comparing them with the step
// before. A trigger overlap has a stay on every step it lasts, its first step included. Pairs are keyed by the two
// colliders' ids, so a collider that changes group (layer, trigger flag, new body) keeps its pairs. A collider that
// leaves the world (destroyed, deactivated, disabled) ends its pairs with exits at once (Forget).
//
// Every exit balances an enter: a pair remembers which of its sides heard the enter (a side may miss it, e.g. when
// a handler of the other side switched it off first), and an exit goes only to those sides.
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/bullet/PhysicsScene.h"

#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace engine::bullet {

struct PhysicsEvent {
  enum class Type : uint8_t { TriggerExit, CollisionExit, TriggerEnter, CollisionEnter, TriggerStay };
  Type type = Type::TriggerStay;
  Ref<Collider> a, b;
  // The bodies the colliders were part of in the step (none: static), so that delivery need not look up the
  // hierarchy for each event.
  ObjectId bodyA, bodyB;
  ObjectId idA, idB;
  std::vector<ContactPoint> points;  // normals from b towards a
  glm::vec3 velocityA{0}, velocityB{0};
  bool heardA = false, heardB = false;  // exits: which sides heard the enter
  ObjectId leaving;                     // exits sent by Forget: the collider that left the world
  PhysicsHandle sweptBody;              // enters met by a swept body on its path, and how far along it
  float fraction = 0;
};

class ContactTracker {
 public:
  // Buckets and pooled nodes for a busy scene's pairs from the start: otherwise the table allocates each
  // time play sets a new high of pairs at once.
  ContactTracker() {
    pairs_.reserve(kBusyPairs);
    for (uint64_t i = 0; i < kBusyPairs; ++i) pairs_.try_emplace(Key{i, i});
    pairs_.clear();  // the nodes go back to the pool, the buckets stay
  }

  // Events of this step, ordered: exits, enters, stays; enters in the order a swept body met them on its path
  // (the rest first), then, like the other kinds, by collider ids. `events` is
  // refilled (a buffer the caller keeps, so steps allocate nothing).
  void Update(std::vector<ContactRecord>& contacts, const PhysicsScene& scene, std::vector<PhysicsEvent>& events);
  // Ends the pairs of a collider that left the world: their exits, to deliver at once.
  std::vector<PhysicsEvent> Forget(ObjectId collider);
  // Delivery tells the tracker that side a (or b) of a pair is being handed its enter.
  void Heard(ObjectId a, ObjectId b, bool sideA);
  // A pair that never happened (what a swept body would have met past a contact that turned it): gone with
  // no exit, as nobody heard its enter.
  void Drop(ObjectId a, ObjectId b) { pairs_.erase(Key{a.Key(), b.Key()}); }
  // Whether the pair still lasts (a handler may have ended it since its events were made).
  bool Tracks(ObjectId a, ObjectId b) const { return pairs_.count(Key{a.Key(), b.Key()}) != 0; }

 private:
  struct Key {
    uint64_t a, b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const { return std::hash<uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  struct Pair {
    bool trigger = false;
    uint64_t step = 0;  // last step the pair was seen
    Ref<Collider> a, b;
    ObjectId bodyA, bodyB;
    ObjectId idA, idB;
    glm::vec3 velocityA{0}, velocityB{0};
    bool heardA = false, heardB = false;
  };
  static PhysicsEvent EventOf(PhysicsEvent::Type type, const Pair& p, const glm::vec3& velocityA,
                              const glm::vec3& velocityB);
  static PhysicsEvent ExitOf(const Pair& p);
  // Pairs come and go with every bounce: their nodes are recycled by a pool rather than allocated each time.
  std::pmr::unsynchronized_pool_resource pairPool_;
  std::pmr::unordered_map<Key, Pair, KeyHash> pairs_{&pairPool_};
  uint64_t step_ = 0;
  static constexpr uint64_t kBusyPairs = 256;
};

}  // namespace engine::bullet
