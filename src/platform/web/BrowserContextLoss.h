#pragma once
// The page's WebGL context may be taken away at any moment (a GPU reset, the phone short of memory, too
// many contexts) and given back later. The game then holds still: no frame is stepped or drawn while the
// context is lost, the renderer drops its GL objects and makes them again once the context is back, and
// the game carries on from the frame it stopped at. Browser only.
namespace engine {

class GlRenderBackend;

// Listens for the canvas's context loss and restore on behalf of `backend` (which lives for the page).
void WatchContextLoss(GlRenderBackend& backend);
// Between a loss and its restore.
bool ContextLost();

}  // namespace engine
