#pragma once
// Hangs under a row. The first ball that falls past the row fires it, once: every slab of the row is
// released, the camera's follow target moves down to the next row and the break-point sound plays.
// The last platform's break point is spent from the start.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine
class GameSetting;
class GenericTriggerEnter;

class Slab_Break_Point : public engine::Component {
  ENGINE_COMPONENT(Slab_Break_Point)
 public:
  engine::Ref<engine::SceneObject> AheadHelix;  // the row below, or the last platform
  engine::Ref<GenericTriggerEnter> triggerEnter;  // relay of the trigger volume under the row
  GameSetting* gameSetting = nullptr;             // gives the sound data
  engine::Ref<engine::AudioSource> AS;            // plays the break-point sound
  std::vector<engine::Ref<engine::SceneObject>> Slabs;  // released when fired; the row's slabs, gaps too
  bool Stop = false;                              // spent

  void OnEnable() override;
  void OnDisable() override;

 private:
  void TriggerEnter(engine::SceneObject* other);
  void RotateSlab(engine::SceneObject* slab);
  void SetCamera();
  bool subscribed_ = false;
};
