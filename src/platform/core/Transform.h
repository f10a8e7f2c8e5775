#pragma once
// Position, rotation and scale of a scene object, local to its parent, plus the parent/child order.
// World matrices are cached and checked on read: each transform counts its own moves, and its world version
// is the sum of those counts up to the root, so moving a transform costs the same however much hangs below
// it. WorldVersion() changes whenever the world pose may have changed, so servers can tell which of their
// copies are stale.
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform final : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& Owner() const { return *owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  // World scale as far as a matrix without shear can say.
  glm::vec3 LossyScale() const;
  void SetLocalPose(const glm::vec3& p, const glm::quat& q);

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1)); }
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1)); }
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  Transform* Parent() const { return parent_; }
  // Reparents (null: to the root). With worldPositionStays the world pose is kept; otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Find(std::string_view childName) const;

  // The moves of this transform and its ancestors so far: it grows by one for each move of any of them (and
  // by at least one at a new parent), so v - v0 equals an ancestor's own growth exactly when nothing else on
  // the way up moved.
  uint64_t WorldVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->ownMoves_;
    return v;
  }
  // Changes whenever this transform or one of its ancestors gets a new parent: a copy of a pose relative to
  // some ancestor is still good while this and WorldVersion() tell only that ancestor moved.
  uint64_t ParentVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->ownReparents_;
    return v;
  }
  // Changes whenever this transform or anything below it is moved, reparented (in or out) or changes layer:
  // servers skip a whole unchanged hierarchy by looking at its root. The value is a stamp from one counter
  // shared by all transforms, so "changed since I last looked" is SubtreeVersion() above the root's value
  // then, and a server can descend into the changed branches only.
  uint64_t SubtreeVersion() const { return subtreeVersion_; }
  // Stamp of the last time this transform itself was moved or got a new parent (not its ancestors): when it
  // is newer than what a server saw, everything below it moved relative to the hierarchy's root.
  uint64_t OwnChangeStamp() const { return ownChangeStamp_; }

  // Every SetParent is logged with the moved transform, so a server holding copies of a hierarchy learns
  // what left it (which a walk down the hierarchy cannot find). ReadReparents calls `each` for every moved
  // transform still alive that was logged since `cursor`, oldest first, and moves the cursor to the end;
  // false, calling nothing, when the log has overwritten some of those entries (the reader must then look at
  // everything).
  static uint64_t ReparentLogEnd();
  static bool ReadReparents(uint64_t& cursor, const std::function<void(Transform&)>& each);

 private:
  friend class SceneObject;
  friend class Runtime;
  void Changed() {  // a pose setter: this and everything below moved
    ++ownMoves_;
    NoteSubtreeChange();
    ownChangeStamp_ = subtreeVersion_;
  }
  void NoteSubtreeChange();  // this and every ancestor
  void Detach();
  void AttachTo(Transform* parent, int index);
  // After a change of parent: both versions of this (and so of everything below) grow past what they were.
  void Rebase(uint64_t oldWorldVersion, uint64_t oldParentVersion);
  void DetachToRoot();  // its parent is going away: it becomes a root

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  mutable glm::mat4 world_{1};
  mutable uint64_t worldAt_ = 0;  // the WorldVersion world_ was computed at (versions start at 1)
  uint64_t ownMoves_ = 1;
  uint64_t ownReparents_ = 1;
  uint64_t subtreeVersion_ = 1;
  uint64_t ownChangeStamp_ = 1;
};

}  // namespace engine
