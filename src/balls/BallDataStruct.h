#pragma once
// What one ball level looks and sounds like: the model to copy onto a ball of that level and its bounce clips.
#include "platform/core/AudioClip.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

struct BallDataStruct {
  // The level's model: a renderer on an object that also carries the mesh filter with the level's mesh. The
  // object is a template that lives for the run (the asset that holds this record does too).
  engine::Ref<engine::MeshRenderer> BallMeshes;
  // Clips for a slab bounce of a ball of that level; one is picked at random per bounce.
  std::vector<engine::AudioClipPtr> bounceSounds;
};
