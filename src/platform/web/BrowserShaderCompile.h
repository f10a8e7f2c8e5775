#pragma once
// The game's shaders compile in the browser's GPU process while the page goes on; asking how one went
// waits for it. The first frame is held (as the loop holds still while the context is lost) while they
// are taken in a few short steps, one animation frame each, only once the browser says the compiles are
// done, so the main thread never waits for the compiler: program by program where it has
// KHR_parallel_shader_compile, else all at once when a fence put after them is signalled. Browser only.
namespace engine {

class GlRenderBackend;

// Turns the browser's completion queries on for `backend` when it has them (it lives for the page).
void WatchShaderCompile(GlRenderBackend& backend);
// Takes one step; true once every shader is built (or failed, logged) before this call: the frame that
// finishes the last one is not the one to draw.
bool ShadersReady();

}  // namespace engine
