#pragma once
// The compound shape of a collider group, with one thing Bullet's lacks: swapping a child's shape in place
// (a collider that takes its own copy of a shared hull to be resized), which keeps child indices stable.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace engine::bullet {

class GroupCompound final : public btCompoundShape {
 public:
  void ReplaceChildShape(int index, btCollisionShape* shape, const btTransform& pose) {
    btCompoundShapeChild& child = m_children[index];
    child.m_childShape = shape;
    child.m_childShapeType = shape->getShapeType();
    child.m_childMargin = shape->getMargin();
    ++m_updateRevision;  // pair algorithms made for the old child are rebuilt
    updateChildTransform(index, pose, false);
  }
};

}  // namespace engine::bullet
