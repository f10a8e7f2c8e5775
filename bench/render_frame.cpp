// Time to render one frame of a 100-row tower (32 ring parts a row, each its own renderer and colour)
// at 720x1280: with GL (Mesa's software renderer under Xvfb or SDL's offscreen driver) and headless.
// The GL runs take the samples a pixel (1: no smoothing; 4: the game's default) and how edges are smoothed
// (0: as the game does, 1: multisampling, 2: the edge pass) as their arguments.
#include <epoxy/gl.h>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/SdlVideo.h"
#include "scenes/assets/TowerMeshes.h"

#include <SDL.h>
#include "Callgrind.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

constexpr int kRows = 100;
constexpr float kRowSpacing = 1.483f;

enum class View { Play, WholeTower };

void BuildTower(Runtime& rt, View view) {
  SceneObject* cam = rt.CreateObject("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  if (view == View::Play) {  // the follow view on the top rows
    cam->GetTransform().SetPosition({0, 2.39f, -4.3f});
    cam->GetTransform().SetEulerAngles({40, 0, 0});
    camera->fieldOfView = 64;
  } else {  // every part on screen
    cam->GetTransform().SetPosition({0, -kRows * kRowSpacing * 0.5f, -140});
    camera->fieldOfView = 64;
    camera->farClipPlane = 400;
  }
  rt.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});

  const MeshPtr part = assets::RingPartMesh();
  const MaterialPtr slab = Material::Create("slab");
  SceneObject* helix = rt.CreateObject("Helix");
  for (int row = 0; row < kRows; ++row) {
    SceneObject* ring = rt.CreateObject("Row", helix);
    ring->GetTransform().SetLocalPosition({0, -row * kRowSpacing, 0});
    ring->GetTransform().SetLocalEulerAngles({0, row * 7.0f, 0});
    for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
      SceneObject* o = rt.CreateObject("Part", ring);
      o->GetTransform().SetLocalEulerAngles({0, j * assets::kRingPartDegrees, 0});
      o->AddComponent<MeshFilter>(part);
      auto* r = o->AddComponent<MeshRenderer>(slab);
      const float t = float((row * 32 + j) % 97) / 96.0f;
      r->GetMaterial().color = {1.0f - t, 0.3f + 0.5f * t, t, 1.0f};
    }
  }
}

void RenderGl(benchmark::State& state, View view) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Runtime rt;
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.multisamples = int(state.range(0));
  options.edgeSmoothing = EdgeSmoothing(state.range(1));
  SdlVideo video = InstallSdlVideo(rt, options);
  if (!video) {
    state.SkipWithError(("no GL context: " + video.error).c_str());
    return;
  }
  BuildTower(rt, view);
  rt.StepFrame(1.0f / 60.0f);  // uploads
  glFinish();
  const bench::Measured measured;  // instruction counts of these frames only
  for (auto _ : state) {
    rt.StepFrame(1.0f / 60.0f);
    video.window->Swap();
    glFinish();
  }
  const RenderStats& stats = video.server->LastStats();
  state.counters["renderers"] = double(video.server->RendererCount());
  state.counters["drawn"] = stats.meshDraws;
  state.counters["culled"] = stats.meshesCulled;
  state.counters["gl_draw_calls"] = video.backend->DrawCalls();
  state.counters["samples"] = video.backend->Samples();
  static constexpr const char* kMethods[] = {"no smoothing", "multisampled", "edge pass"};
  state.SetLabel(std::string(kMethods[int(video.backend->Smoothing())]) + ", " + video.window->GlRendererText());
}

void BM_RenderFrameGl_PlayView(benchmark::State& state) { RenderGl(state, View::Play); }
void BM_RenderFrameGl_WholeTower(benchmark::State& state) { RenderGl(state, View::WholeTower); }

// The server's share alone: walking 3200 renderers and building the draw list.
void BM_BuildFrameHeadless_WholeTower(benchmark::State& state) {
  Runtime rt;
  auto& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  BuildTower(rt, View::WholeTower);
  const bench::Measured measured;  // instruction counts of these frames only
  for (auto _ : state) rt.StepFrame(1.0f / 60.0f);
  state.counters["drawn"] = server.LastStats().meshDraws;
}

BENCHMARK(BM_RenderFrameGl_PlayView)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({4, 2})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderFrameGl_WholeTower)->Args({4, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildFrameHeadless_WholeTower)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
