#pragma once
// The mesh renderers (MeshRenderer) a render server draws, grouped by the branch of the hierarchy they hang in: the child of
// their root they are below (a row of the tower), or the root itself. Each group keeps the bounds of its
// members in that branch's own frame, so a camera culls a whole row with one test however the tower above
// it turns; the bounds are gathered again only when something in the branch moved (its SubtreeVersion) or a
// member's mesh changed, and membership follows reparenting through the transforms' reparent log. A renderer
// added waits for the next Update to be filed, by when a tower's parts have found their rows.
#include "platform/core/MathUtil.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class FrameBuilder;
class Renderer;
class Transform;

class MeshClusters {
 public:
  MeshClusters();
  ~MeshClusters();

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void BoundsChanged(Renderer& r);  // its mesh changed
  std::size_t Size() const { return count_ + pending_.size(); }

  // Follows the reparenting since the last call; before any frame is culled.
  void Update();
  // Calls `each(renderer)` for every member of the groups that may touch the frame's view; counts the
  // members of the others in `culled`.
  template <class Each>
  void ForEachInView(const FrameBuilder& frame, int& culled, Each&& each);

 private:
  struct Cluster {
    const Transform* node = nullptr;
    std::vector<Renderer*> members;
    glm::vec3 center{0};  // in node's frame
    float radius = -1;    // negative: nothing to draw
    uint64_t stamp = 0;   // node's SubtreeVersion when gathered
    bool dirty = true;
    // The sphere in the world, and the node's WorldVersion it was placed at.
    glm::vec3 worldCenter{0};
    float worldRadius = 0;
    uint64_t placedAt = 0;
  };
  static const Transform& NodeOf(const Renderer& r);
  void Gather(Cluster& c);
  bool InView(Cluster& c, const FrameBuilder& frame);
  void File(Renderer& r);    // into the group of its branch
  void Unfile(Renderer& r);
  void Refile(Renderer& r);  // after a reparent: into the group of its branch now
  void RefileBelow(const Transform& t);
  void RefileAll();

  static constexpr uint32_t kPending = UINT32_MAX;  // cluster_ of a renderer waiting in pending_
  std::vector<Renderer*> pending_;
  std::vector<Cluster> clusters_;  // swap-removed when emptied
  std::unordered_map<const Transform*, uint32_t> byNode_;
  std::size_t count_ = 0;
  uint64_t reparentCursor_ = 0;
};

}  // namespace engine

#include "platform/render/FrameBuilder.h"

namespace engine {

template <class Each>
void MeshClusters::ForEachInView(const FrameBuilder& frame, int& culled, Each&& each) {
  for (Cluster& c : clusters_) {
    if (!InView(c, frame)) {
      if (c.radius >= 0) culled += int(c.members.size());  // (members with no mesh draw nothing anyway)
      continue;
    }
    for (Renderer* r : c.members) each(*r);
  }
}

}  // namespace engine
