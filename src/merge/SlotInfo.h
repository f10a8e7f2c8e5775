#pragma once
// One merge-table slot: captures a released ball that comes to rest over it. Its trigger volume's relay reports
// every object inside; a free slot takes the first released ("Pick", returning) ball it sees.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}
class GenericTriggerStay;
class Mergeable;

class SlotInfo : public engine::Component {
  ENGINE_COMPONENT(SlotInfo)
 public:
  engine::Ref<GenericTriggerStay> genericTrigger;  // relay of the slot's trigger volume
  engine::Ref<Mergeable> mergeableItem;             // the ball the slot holds (may be absent)
  int index = 0;                                    // index in MergeManager::positions, set at table build

  void OnEnable() override;
  void OnDisable() override;

  // Slot capture, once per physics step for each object inside the volume (in no fixed order).
  void TriggerStay(engine::SceneObject* other);
  void Release() { mergeableItem = {}; }
  // The slot holds a ball that is still in play (a hidden, sent-off ball counts; a dead one does not).
  bool Holds() const;

 private:
  engine::Ref<GenericTriggerStay> subscribed_;
};
