#pragma once
// Scene glue for the boot screens: makes the game's procedural assets (sounds, meshes, sprites) a few a
// frame while they show, so the play scene finds them made and no frame of the start is a long wait.
// Whatever is not made by the time the play scene is built is made then (every asset is made on its first
// request), so the warm-up changes when the work is done, never what the game gets.
#include "platform/core/Component.h"

namespace scenes {

class AssetWarmup : public engine::Component {
  ENGINE_COMPONENT(AssetWarmup)
 public:
  // Work per frame: pieces of assets are made while one more as long as the last still fits in this
  // much of the frame (always at least one).
  float millisecondsPerFrame = 2.0f;

  void OnUpdate() override;

 private:
  bool done_ = false;
};

}  // namespace scenes
