#pragma once
// The compound shape of a collider group, with two things Bullet's lacks: swapping a child's shape in place
// (a collider that takes its own copy of a shared hull to be resized), which keeps child indices stable; and
// adding many children at once. Bullet adds each child to the bounding tree as it comes, and children that
// come in order (a tower, row after row) make a tree as deep as the tower: building it costs O(n²) and every
// query walks down it. Children added after DeferTree() go without the tree, and RebuildTree() builds a
// balanced one of all of them. The compound's bounds are read off the tree's root (Bullet's own recalculation
// visits every child, which a tall tower pays on every row it loses).
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace engine::bullet {

class GroupCompound final : public btCompoundShape {
 public:
  static constexpr int kBottomUpLeaves = 8;

  void ReplaceChildShape(int index, btCollisionShape* shape, const btTransform& pose) {
    btCompoundShapeChild& child = m_children[index];
    child.m_childShape = shape;
    child.m_childShapeType = shape->getShapeType();
    child.m_childMargin = shape->getMargin();
    ++m_updateRevision;  // pair algorithms made for the old child are rebuilt
    updateChildTransform(index, pose, false);
  }

  void DeferTree() {
    if (!m_dynamicAabbTree) return;
    m_dynamicAabbTree->~btDbvt();
    btAlignedFree(m_dynamicAabbTree);
    m_dynamicAabbTree = nullptr;
    for (int i = 0; i < m_children.size(); ++i) m_children[i].m_node = nullptr;
  }

  // The bounds of all children: the tree's root holds their union (kept up as children come, go and move).
  void RefitBounds() {
    if (!m_dynamicAabbTree || !m_dynamicAabbTree->m_root) {
      recalculateLocalAabb();
      return;
    }
    m_localAabbMin = m_dynamicAabbTree->m_root->volume.Mins();
    m_localAabbMax = m_dynamicAabbTree->m_root->volume.Maxs();
  }

  void RebuildTree() {
    if (m_dynamicAabbTree) return;
    void* memory = btAlignedAlloc(sizeof(btDbvt), 16);
    m_dynamicAabbTree = new (memory) btDbvt();
    // Inserted in a scattered order (a fixed one: the same build gives the same tree), then split top down.
    std::vector<int> order(std::size_t(m_children.size()));
    std::iota(order.begin(), order.end(), 0);
    uint32_t state = 0x9E3779B9u;
    for (std::size_t i = order.size(); i > 1; --i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      std::swap(order[i - 1], order[state % i]);
    }
    for (int index : order) {
      btCompoundShapeChild& child = m_children[index];
      btVector3 lo, hi;
      child.m_childShape->getAabb(child.m_transform, lo, hi);
      child.m_node = m_dynamicAabbTree->insert(btDbvtVolume::FromMM(lo, hi), reinterpret_cast<void*>(intptr_t(index)));
    }
    // Split top down to groups of a few leaves: Bullet's default joins up to 128 leaves bottom up, by trying
    // every pair for each join (cubic in the group size), which for a tall tower costs seconds.
    m_dynamicAabbTree->optimizeTopDown(kBottomUpLeaves);
  }
};

}  // namespace engine::bullet
