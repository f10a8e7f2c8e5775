#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

uint64_t g_subtreeStamp = 1;  // transforms start at 1: nothing has changed yet

// The last moves, by the moved transform's id; entry i of the log is at i % size.
constexpr std::size_t kReparentLogSize = 4096;
std::array<ObjectId, kReparentLogSize> g_reparents;
uint64_t g_reparentEnd = 0;

}  // namespace

void Transform::NoteSubtreeChange() {
  const uint64_t stamp = ++g_subtreeStamp;
  for (Transform* t = this; t; t = t->parent_) t->subtreeVersion_ = stamp;
}

uint64_t Transform::ReparentLogEnd() { return g_reparentEnd; }

bool Transform::ReadReparents(uint64_t& cursor, const std::function<void(Transform&)>& each) {
  const bool complete = g_reparentEnd - cursor <= kReparentLogSize;
  if (complete)
    for (uint64_t i = cursor; i < g_reparentEnd; ++i)
      if (auto* t = dynamic_cast<Transform*>(registry::Lookup(g_reparents[i % kReparentLogSize]))) each(*t);
  cursor = g_reparentEnd;
  return complete;
}

namespace {
// The count that makes `own` plus what is above it (`above`) grow past `old`, and by at least one.
uint64_t GrownPast(uint64_t own, uint64_t above, uint64_t old) {
  return above + own + 1 > old ? own + 1 : old + 1 - above;
}
}  // namespace

void Transform::Rebase(uint64_t oldWorldVersion, uint64_t oldParentVersion) {
  ownMoves_ = GrownPast(ownMoves_, parent_ ? parent_->WorldVersion() : 0, oldWorldVersion);
  ownReparents_ = GrownPast(ownReparents_, parent_ ? parent_->ParentVersion() : 0, oldParentVersion);
}

void Transform::DetachToRoot() {
  const uint64_t world = WorldVersion(), parents = ParentVersion();
  Detach();
  Rebase(world, parents);
  NoteSubtreeChange();
  ownChangeStamp_ = subtreeVersion_;
  g_reparents[g_reparentEnd++ % kReparentLogSize] = Id();  // servers learn it left, as from SetParent
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = SafeNormalize(q);
  Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Changed();
}
void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q) {
  localPosition_ = p;
  localRotation_ = SafeNormalize(q);
  Changed();
}

const glm::mat4& Transform::LocalToWorld() const {
  if (const uint64_t version = WorldVersion(); version != worldAt_) {
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldAt_ = version;
  }
  return world_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
  return parent_ ? SafeNormalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat q = EulerToQuat(eulerDegrees);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * Rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  const float len = glm::length(axis);
  if (!(len > 0)) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), axis / len);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 f = target - Position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  glm::vec3 r = glm::cross(up, f);  // left-handed: right = up x forward
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return owner_->RootIndex();
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->owner_->Name() == childName) return c;
  return nullptr;
}

void Transform::Detach() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent, int index) {
  parent_ = parent;
  if (!parent) return;
  auto& s = parent->children_;
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const uint64_t oldWorldVersion = WorldVersion(), oldParentVersion = ParentVersion();
  NoteSubtreeChange();  // the old hierarchy loses this part
  Detach();
  AttachTo(parent, INT32_MAX);
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(worldPos);
      localRotation_ = SafeNormalize(glm::inverse(parent->Rotation()) * worldRot);
      const glm::vec3 ps = parent->LossyScale();
      localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  Rebase(oldWorldVersion, oldParentVersion);
  NoteSubtreeChange();
  ownChangeStamp_ = subtreeVersion_;
  g_reparents[g_reparentEnd++ % kReparentLogSize] = Id();
  owner_->OnParentChanged();
}

}  // namespace engine
