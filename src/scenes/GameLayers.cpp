/*
 * Registers the game's three collision layers by name; a failed one is logged and the others still
 * follow.
 */
#include "scenes/GameLayers.h"

#include "bus/Tags.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace scenes {

void RegisterGameLayers() {
  for (const char* name : {Tags::BallLayer.c_str(), kSlabLayer, kBreakPointLayer})
    if (engine::Layers::Register(name) < 0) LOG_ERROR("no free collision layer for \"{}\"", name);
}

}  // namespace scenes
