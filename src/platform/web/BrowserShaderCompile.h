#pragma once
// The game's shaders compile in the browser's GPU process while the page goes on; asking how one went
// waits for it. The first frame is held (as the loop holds still while the context is lost) while they
// are taken in a few short steps, one animation frame each: where the browser says whether a compile
// is done (KHR_parallel_shader_compile) only finished ones, so the main thread never waits for the
// compiler; elsewhere one at a time, the rest compiling meanwhile. Browser only.
namespace engine {

class GlRenderBackend;

// Turns the browser's completion queries on for `backend` when it has them (it lives for the page).
void WatchShaderCompile(GlRenderBackend& backend);
// Takes one step; true once every shader is built (or failed, logged).
bool ShadersReady();

}  // namespace engine
