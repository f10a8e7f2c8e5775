/*
 * Files mesh renderers into groups by branch and culls each group with one sphere. Add only queues
 * a renderer; Update follows reparents and then files the queue, so it has to run before culling.
 * InView refreshes a group's sphere lazily, first in the node's frame, then in the world. Each
 * renderer stores its group number and slot, so it is found without a search, but moving a member
 * or a group means rewriting them.
 */
#include "platform/render/MeshClusters.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}
}  // namespace

MeshClusters::MeshClusters() : reparentCursor_(Transform::ReparentLogEnd()) {}
MeshClusters::~MeshClusters() {
  // The group numbers live in the renderers, so they are zeroed here; Add ignores a renderer whose
  // number is not 0.
  for (Cluster& c : clusters_)
    for (Renderer* r : c.members) r->cluster_ = 0;
  for (Renderer* r : pending_) r->cluster_ = 0;
}

const Transform& MeshClusters::NodeOf(const Renderer& r) {
  const Transform* t = &r.GetTransform();
  while (t->Parent() && t->Parent()->Parent()) t = t->Parent();
  return *t;
}

void MeshClusters::Add(Renderer& r) {
  if (*r.cluster_) return;
  r.cluster_ = kPending;
  r.clusterSlot_ = uint32_t(pending_.size());
  pending_.push_back(&r);
}

void MeshClusters::Remove(Renderer& r) {
  if (*r.cluster_ != kPending) {
    Unfile(r);
    return;
  }
  // The last waiting renderer takes the freed slot and learns its new position. r is zeroed only
  // afterwards, which also works when r is itself the last.
  const uint32_t slot = *r.clusterSlot_;
  pending_[slot] = pending_.back();
  pending_[slot]->clusterSlot_ = slot;
  pending_.pop_back();
  r.cluster_ = 0;
}

void MeshClusters::File(Renderer& r) {
  const Transform& node = NodeOf(r);
  auto [it, made] = byNode_.try_emplace(&node, uint32_t(clusters_.size()));
  if (made) {
    clusters_.emplace_back();
    clusters_.back().node = &node;
  }
  Cluster& c = clusters_[it->second];
  c.members.push_back(&r);
  c.dirty = true;
  // Stored as index plus one, since 0 means in no group: members of group 0 hold 1.
  r.cluster_ = it->second + 1;
  r.clusterSlot_ = uint32_t(c.members.size() - 1);
  ++count_;
}

void MeshClusters::Unfile(Renderer& r) {
  if (!*r.cluster_) return;
  const uint32_t index = *r.cluster_ - 1;
  Cluster& c = clusters_[index];
  const uint32_t slot = *r.clusterSlot_;
  c.members[slot] = c.members.back();
  c.members[slot]->clusterSlot_ = slot;
  c.members.pop_back();
  c.dirty = true;
  r.cluster_ = 0;
  --count_;
  if (!c.members.empty()) return;
  byNode_.erase(c.node);  // by address only: the node may be gone already
  if (index + 1 != clusters_.size()) {
    // The last group fills the hole, so its map entry and members must follow: with five groups,
    // emptying index 1 moves index 4 there, and its members change from 5 to 2.
    c = std::move(clusters_.back());
    byNode_[c.node] = index;
    for (Renderer* m : c.members) m->cluster_ = index + 1;
  }
  clusters_.pop_back();
}

void MeshClusters::BoundsChanged(Renderer& r) {
  if (*r.cluster_ && *r.cluster_ != kPending) clusters_[*r.cluster_ - 1].dirty = true;
}

void MeshClusters::Refile(Renderer& r) {
  // A waiting renderer is left alone, as Update files it by the parents it has then.
  if (!*r.cluster_ || *r.cluster_ == kPending) return;
  if (clusters_[*r.cluster_ - 1].node == &NodeOf(r)) {
    clusters_[*r.cluster_ - 1].dirty = true;  // moved within its branch
    return;
  }
  Unfile(r);
  File(r);
}

void MeshClusters::RefileBelow(const Transform& t) {
  for (const auto& c : t.Owner().Components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) Refile(*r);
  for (const Transform* child : t.Children()) RefileBelow(*child);
}

void MeshClusters::RefileAll() {
  // Works on a copy, because Refile can reorder both the members and the groups being walked.
  std::vector<Renderer*> all;
  all.reserve(count_);
  for (const Cluster& c : clusters_) all.insert(all.end(), c.members.begin(), c.members.end());
  for (Renderer* r : all) Refile(*r);
}

void MeshClusters::Update() {
  // Filed renderers are put right first, either those below the reparented transforms or, when the
  // read returns false, all of them.
  if (!Transform::ReadReparents(reparentCursor_, [this](Transform& t) { RefileBelow(t); })) RefileAll();
  for (Renderer* r : pending_) File(*r);
  pending_.clear();
}

void MeshClusters::Gather(Cluster& c) {
  c.dirty = false;
  c.stamp = c.node->SubtreeVersion();
  const glm::mat4 toNode = glm::inverse(c.node->LocalToWorld());
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  // Spheres of the members in the node's frame, then one sphere round them all.
  thread_local std::vector<glm::vec4> spheres;
  spheres.clear();
  for (const Renderer* r : c.members) {
    const MeshFilter* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) continue;
    const Transform& t = r->GetTransform();
    const glm::mat4 rel = &t == c.node ? glm::mat4(1) : toNode * t.LocalToWorld();
    const Bounds& b = filter->MeshBounds();
    const glm::vec3 center = glm::vec3(rel * glm::vec4(b.center, 1));
    const float radius = glm::length(b.extents) * MaxScale(rel);
    spheres.emplace_back(center, radius);
    lo = glm::min(lo, center - radius);
    hi = glm::max(hi, center + radius);
  }
  c.radius = -1;
  if (spheres.empty()) return;
  c.center = (lo + hi) * 0.5f;
  float radius = 0;
  // Spheres of radius 1 at x = 0 and radius 3 at x = 10 span -1 to 13, so the centre is 6 and the
  // radius max(6 + 1, 4 + 3) = 7.
  for (const glm::vec4& s : spheres) radius = std::max(radius, glm::distance(glm::vec3(s), c.center) + s.w);
  c.radius = radius * 1.0001f + 1e-5f;  // round-off must not cull a member that would show
  // The local sphere has changed although the node's WorldVersion may not have, so the old
  // placement is forgotten.
  c.placedAt = 0;
}

bool MeshClusters::InView(Cluster& c, const FrameBuilder& frame) {
  // The flag covers changes of membership or mesh, the version covers movement within the branch.
  if (c.dirty || c.node->SubtreeVersion() != c.stamp) Gather(c);
  if (c.radius < 0) return false;
  if (const uint64_t version = c.node->WorldVersion(); version != c.placedAt) {
    const glm::mat4& m = c.node->LocalToWorld();
    c.worldCenter = glm::vec3(m * glm::vec4(c.center, 1));
    c.worldRadius = c.radius * MaxScale(m);
    c.placedAt = version;
  }
  return frame.SphereVisible(c.worldCenter, c.worldRadius);
}

}  // namespace engine
