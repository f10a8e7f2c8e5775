#pragma once
// The render server: knows every enabled camera, light and renderer, advances particles and trails once
// per frame, builds the frame's draw list (cameras in depth order, then the UI canvases) and hands it to
// its backend. With the headless backend everything runs and nothing is drawn.
//
// The UI's canvases reach it as screen layers (ScreenLayers.h). Canvases are placed at the start of every
// frame and again before the frame is built, so a canvas in front of a camera follows it. Renderers below a camera-space canvas are drawn by that canvas's camera
// only, right after the canvas's UI (DrawList.h, CanvasOverlay); renderers below an overlay canvas are
// drawn by the cameras like any other, at the pixel coordinates they have there (warned once each).
//
//   rt.AddServer<RenderServer>(std::make_unique<RenderServer>());                    // tests, tools
//   rt.AddServer<RenderServer>(std::make_unique<RenderServer>(std::move(glBackend))); // the game
#include "platform/core/Server.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshClusters.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/ScreenLayers.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <unordered_set>
#include <vector>

namespace engine {

class BlobShadowCaster;
class Camera;
class Light;
class MeshRenderer;
class Renderer;

// Colours are display (sRGB) colours. The defaults give soft, never-clipping light: a cool sky from
// above, a warm dim bounce from below, a gentle highlight and a faint glow on the edges.
struct RenderSettings {
  glm::vec3 ambientSky{0.70f, 0.74f, 0.84f};
  glm::vec3 ambientGround{0.50f, 0.44f, 0.48f};
  float specular = 0.22f;
  float rim = 0.18f;
  glm::vec4 backgroundColor{0, 0, 0, 1};  // shown where no camera draws
};

struct RenderStats {
  int passes = 0;
  int meshDraws = 0;       // opaque + transparent mesh draws submitted
  int meshesCulled = 0;
  int dynamicDraws = 0;    // sprites, particle systems, trails
  int uiImages = 0;
  int uiTexts = 0;
  int canvasOverlays = 0;  // camera-space canvases with 3D things drawn over their UI
};

class RenderServer final : public Server {
 public:
  // Null backend: headless.
  explicit RenderServer(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderServer() override;

  // The current runtime's render server, or null.
  static RenderServer* Current();
  // Same, but logs once per process when there is none (components call it when enabled).
  static RenderServer* CurrentOrWarn(const char* who);

  RenderBackend& Backend() { return *backend_; }
  RenderSettings& Settings() { return settings_; }

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void BoundsChanged(MeshRenderer& renderer);  // its mesh changed
  // A registered renderer whose NeedsAdvance may have turned true (a particle system started playing).
  void Wake(Renderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(BlobShadowCaster& caster);
  void Remove(BlobShadowCaster& caster);
  std::size_t RendererCount() const { return renderers_.size(); }

  // Frame hook: places the canvases (in front of their cameras) before anyone reads them this frame.
  void BeginFrame() override;
  // Frame hook: advances effects by the frame's time, then builds and draws the frame (unless frames are off).
  void Render() override;
  // Off: the frame hook only advances effects and builds no draw list; for headless runs that nobody looks at
  // (the play simulator), which then do none of the work only a picture needs. DrawCurrentFrame still builds.
  void SetBuildsFrames(bool on) { buildsFrames_ = on; }
  // Builds and draws the current state again without advancing anything (screenshots).
  void DrawCurrentFrame();
  // On: a frame that would draw exactly the picture last drawn is not handed to the backend (a still
  // table costs no drawing); LastFrameDrawn then says false and the window keeps showing the last one.
  // RequestRedraw makes the next frame draw whatever it holds (the window was resized or uncovered).
  // In the same mode a scene's first picture, when it shows labels whose pictures are not made yet, makes
  // them in short steps, about kLabelBudgetMs of each frame, while the window keeps its last picture
  // (kMaxHeldFrames at most): a new screen shows whole, a few frames later, instead of costing one long
  // frame. Labels that appear later in the scene are made when first drawn.
  void SetSkipsStillFrames(bool on) { skipsStillFrames_ = on; }
  bool LastFrameDrawn() const { return lastDrawn_; }
  // Frames handed to the backend so far.
  uint64_t DrawnFrames() const { return drawnFrames_; }
  static constexpr double kLabelBudgetMs = 4.0;  // from the frame's start
  static constexpr double kFreshFrameMs = 1.5;   // a frame this young has room for any one step
  static constexpr int kMaxHeldFrames = 8;
  void RequestRedraw() { redraw_ = true; }

  // The last frame built, and what it held.
  const render::DrawList& LastFrame() const { return frame_; }
  const RenderStats& LastStats() const { return stats_; }

 private:
  void Advance(float dt);
  void Drawn();
  // Steps towards the pictures of the frame's labels while the frame's budget lasts; true when all are made.
  bool LabelsReady();
  void BuildFrame();
  // Adds what `renderers` (null: every registered one, less `skip`) show `camera` to `pass`.
  void BuildPass(Camera& camera, render::CameraPass& pass, const std::vector<Renderer*>* renderers,
                 const std::unordered_set<const Renderer*>& skip);
  void BuildUi(ScreenLayers* layers, std::size_t count);
  void GatherBlobShadows(const Camera* nearestTo);
  void ActiveCameras(std::vector<Camera*>& out) const;
  void WarnOnOverlay(Renderer& renderer, const ScreenLayer& layer);
  // The UI's layers (made once the UI has said how), or null.
  ScreenLayers* Layers();

  std::unique_ptr<RenderBackend> backend_;
  RenderSettings settings_;
  std::vector<Renderer*> renderers_;
  MeshClusters meshes_;           // the mesh renderers, culled row by row
  std::vector<Renderer*> others_;  // sprites, particles, trails: geometry of their own, each tested alone
  std::vector<Renderer*> animated_;  // the registered renderers that need advancing (live particles, trails)
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<BlobShadowCaster*> blobCasters_;
  render::DrawList frame_;
  render::DrawList drawn_;  // the last frame handed to the backend, when still frames are skipped
  bool skipsStillFrames_ = false;
  bool lastDrawn_ = true;
  bool redraw_ = true;
  RenderStats stats_;
  TexturePtr particleTexture_;
  std::unordered_set<const Renderer*> onCameraCanvases_;  // this frame's, drawn after their canvas's UI
  bool buildsFrames_ = true;
  uint64_t drawnFrames_ = 0;
  int heldFrames_ = 0;
  int pictureOfScene_ = -1;   // the scene whose first picture was looked at
  bool firstPicture_ = false;  // none of that scene drawn yet
  std::chrono::steady_clock::time_point frameStart_{};
  std::chrono::steady_clock::duration lastLabelStep_{};
  std::unique_ptr<ScreenLayers> layers_;
  // Lists rebuilt every frame, kept so that a steady frame allocates nothing.
  struct Scratch {
    std::vector<Camera*> cameras;
    std::vector<Renderer*> advancing;
    std::vector<std::pair<float, render::BlobShadow>> blobShadows;  // by distance to the eye
  };
  Scratch scratch_;
};

}  // namespace engine
