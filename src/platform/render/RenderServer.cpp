#include "platform/render/RenderServer.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/BlobShadowCaster.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// A soft round dot, white with the alpha falling off towards the edge.
TexturePtr MakeParticleTexture() {
  auto t = std::make_shared<Texture>();
  t->name = "Default-Particle";
  t->width = t->height = 32;
  t->rgba.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The half-pixel step samples pixel centres, which keeps the dot symmetric: x = 0 gives
      // -0.96875 and x = 31 gives 0.96875.
      const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      uint8_t* p = &t->rgba[(y * 32 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smoothstep of the linear falloff, so neither the centre nor the rim shows a crease. At r =
      // 0.5, a is 0.5 and 0.25 * 2 * 255 = 127.5 is stored as 128; the corners lie beyond r = 1
      // and are clamped to 0.
      p[3] = uint8_t(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
    }
  return t;
}

}  // namespace

// A null backend is replaced here, so DrawCurrentFrame can use backend_ without a check.
RenderServer::RenderServer(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>()),
      particleTexture_(MakeParticleTexture()) {}

// Renderers may outlive the server. Clearing their back pointer makes a later OnDisable do nothing
// instead of calling into a destroyed server.
RenderServer::~RenderServer() {
  for (Renderer* r : renderers_) {
    r->server_ = nullptr;
    r->serverSlot_ = 0;
  }
}

RenderServer* RenderServer::Current() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetServer<RenderServer>() : nullptr;
}

RenderServer* RenderServer::CurrentOrWarn(const char* who) {
  RenderServer* server = Current();
  static std::atomic<bool> warned{false};
  // The exchange comes last in the test, so the flag is spent only when a server is really
  // missing, and a single caller logs even if several threads get here together.
  if (!server && !warned.exchange(true)) LOG_WARN("{}: no render server in this runtime; nothing is drawn", who);
  return server;
}

void RenderServer::Add(Renderer& r) {
  if (*r.server_ == this) return;
  if (*r.server_) (*r.server_)->Remove(r);
  r.server_ = this;
  renderers_.push_back(&r);
  r.serverSlot_ = int(renderers_.size());
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&r)) meshes_.Add(*mesh);
  else others_.push_back(&r);
  if (r.NeedsAdvance()) animated_.push_back(&r);
}

void RenderServer::BoundsChanged(MeshRenderer& r) {
  if (*r.server_ == this) meshes_.BoundsChanged(r);
}

// The search keeps a renderer from being listed twice, which would advance it twice in a frame.
void RenderServer::Wake(Renderer& r) {
  if (*r.server_ == this && r.NeedsAdvance() && std::find(animated_.begin(), animated_.end(), &r) == animated_.end())
    animated_.push_back(&r);
}

void RenderServer::Remove(Renderer& r) {
  if (*r.server_ != this || *r.serverSlot_ == 0) return;
  const std::size_t index = std::size_t(*r.serverSlot_ - 1);
  if (index < renderers_.size() && renderers_[index] == &r) {
    renderers_[index] = renderers_.back();
    renderers_[index]->serverSlot_ = int(index + 1);
    renderers_.pop_back();
  }
  // Not by type or NeedsAdvance: this may run from the base destructor.
  if (*r.cluster_) meshes_.Remove(r);
  else std::erase(others_, &r);
  std::erase(animated_, &r);
  r.server_ = nullptr;
  r.serverSlot_ = 0;
}

// Cameras stay in registration order, which decides between equal depths in ActiveCameras.
void RenderServer::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}
void RenderServer::Remove(Camera& camera) { std::erase(cameras_, &camera); }
// Order matters here too: BuildFrame lights the scene with the first enabled light in this list.
void RenderServer::Add(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}
void RenderServer::Remove(Light& light) { std::erase(lights_, &light); }
void RenderServer::Add(BlobShadowCaster& caster) {
  if (std::find(blobCasters_.begin(), blobCasters_.end(), &caster) == blobCasters_.end())
    blobCasters_.push_back(&caster);
}
void RenderServer::Remove(BlobShadowCaster& caster) { std::erase(blobCasters_, &caster); }

// The strict comparison never swaps equal depths. Registered depths 1, 0, 0 come out as the two
// zeros in their old order, then the 1.
void RenderServer::ActiveCameras(std::vector<Camera*>& out) const {
  out.clear();
  for (Camera* c : cameras_)
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // A stable insertion sort: a few cameras, and no buffer to allocate.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

ScreenLayers* RenderServer::Layers() {
  if (!layers_) layers_ = ScreenLayers::Make();
  return layers_.get();
}

void RenderServer::BeginFrame() {
  frameStart_ = std::chrono::steady_clock::now();
  if (ScreenLayers* layers = Layers()) layers->Place(Runtime::Current().Screen());
}

void RenderServer::Render() {
  Advance(Runtime::Current().Time().deltaTime);
  if (!buildsFrames_) return;
  BuildFrame();
  if (skipsStillFrames_ && !redraw_ && frame_ == drawn_) {
    lastDrawn_ = false;
    return;
  }
  // Only a scene's first picture waits for its labels: later labels (a counter, a panel) are made when
  // first drawn, so play never pauses on them.
  const int scene = Runtime::Current().Scenes().ActiveSceneId();
  if (scene != pictureOfScene_) {
    pictureOfScene_ = scene;
    firstPicture_ = true;
  }
  if (skipsStillFrames_ && firstPicture_ && !redraw_ && !LabelsReady() && heldFrames_ < kMaxHeldFrames) {
    ++heldFrames_;  // the last picture stays up while the new labels are made
    lastDrawn_ = false;
    return;
  }
  backend_->Draw(frame_);
  Drawn();
}

bool RenderServer::LabelsReady() {
  if (!backend_->MakesTextPictures()) return true;
  // The machine's own clock: the budget is the processor's time, whatever clock the game runs on.
  const auto until = frameStart_ + std::chrono::duration<double, std::milli>(kLabelBudgetMs);
  // A step is started when one as long as the last still fits, or as the first of a frame that has hardly
  // begun; a busy frame makes nothing, unless the last frames made nothing either (the labels come however
  // busy the frames are).
  const auto fresh = frameStart_ + std::chrono::duration<double, std::milli>(kFreshFrameMs);
  bool mayStep = heldFrames_ >= 2;
  bool first = true;
  for (const render::UiDraw& d : frame_.ui) {
    if (d.kind != render::UiDraw::Kind::Text) continue;
    while (!backend_->TextMade(d)) {
      const auto now = std::chrono::steady_clock::now();
      if (!mayStep && !(first && now < fresh) && now + lastLabelStep_ >= until) return false;
      backend_->PrepareText(d);
      lastLabelStep_ = std::chrono::steady_clock::now() - now;
      mayStep = first = false;
    }
  }
  return true;
}

void RenderServer::DrawCurrentFrame() {
  BuildFrame();
  backend_->Draw(frame_);
  Drawn();
}

void RenderServer::Drawn() {
  ++drawnFrames_;
  heldFrames_ = 0;
  firstPicture_ = false;
  lastDrawn_ = true;
  redraw_ = false;
  if (skipsStillFrames_) drawn_ = frame_;  // keeps the buffers: a moving frame allocates nothing here
}

void RenderServer::Advance(float dt) {
  // A broken or negative time step becomes zero, so effects stand still for that frame instead of
  // running backwards or taking in a NaN.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  // A stop action may deactivate an effect (and so unregister it) while we walk: walk a copy.
  std::vector<Renderer*>& moving = scratch_.advancing;
  moving.clear();
  moving.assign(animated_.begin(), animated_.end());
  // The server check skips renderers that an earlier Advance in this walk unregistered. One that
  // joins during the walk is not in the copy and first moves next frame.
  for (Renderer* r : moving)
    if (*r->server_ == this) r->Advance(dt);
  std::erase_if(animated_, [](const Renderer* r) { return !r->NeedsAdvance(); });  // gone idle
}

void RenderServer::BuildFrame() {
  Runtime& rt = Runtime::Current();
  // The frame's lists keep last frame's elements for reuse (render::Reuse) and are cut to size at the end.
  std::size_t passes = 0;
  stats_ = {};
  frame_.width = std::max(1, rt.Screen().width);
  frame_.height = std::max(1, rt.Screen().height);
  frame_.background = settings_.backgroundColor;

  render::Lighting& lighting = frame_.lighting;
  lighting.ambientSky = settings_.ambientSky;
  lighting.ambientGround = settings_.ambientGround;
  lighting.specular = settings_.specular;
  lighting.rim = settings_.rim;
  lighting.hasLight = false;
  for (Light* l : lights_) {
    if (!l->IsActiveAndEnabled()) continue;
    const glm::vec3 d = l->GetTransform().Forward();
    const float len = glm::length(d);
    lighting.hasLight = true;
    lighting.lightDirection = len > 0 ? d / len : glm::vec3(0, -1, 0);
    lighting.lightColor = l->color * l->intensity;
    break;
  }

  // Canvases first: laying them out places them in front of their cameras (which moved since the frame
  // started) and sets the poses of everything below them before any camera looks.
  ScreenLayers* layers = Layers();
  const std::size_t layerCount = layers ? layers->Gather(rt.Screen()) : 0;
  onCameraCanvases_.clear();
  for (std::size_t i = 0; i < layerCount; ++i) {
    const ScreenLayer& layer = layers->Layer(i);
    for (Renderer* r : layer.renderers) {
      if (layer.camera) onCameraCanvases_.insert(r);
      else WarnOnOverlay(*r, layer);
    }
  }

  meshes_.Update();
  ActiveCameras(scratch_.cameras);
  GatherBlobShadows(scratch_.cameras.empty() ? nullptr : scratch_.cameras.front());
  for (Camera* camera : scratch_.cameras) {
    BuildPass(*camera, render::Reuse(frame_.passes, passes), nullptr, onCameraCanvases_);
    ++stats_.passes;
  }
  frame_.passes.resize(passes);
  BuildUi(layers, layerCount);
}

void RenderServer::BuildPass(Camera& camera, render::CameraPass& pass, const std::vector<Renderer*>* renderers,
                             const std::unordered_set<const Renderer*>& skip) {
  pass.view = camera.ViewMatrix();
  pass.projection = camera.ProjectionMatrix();
  const Transform& t = camera.GetTransform();
  pass.position = t.Position();
  pass.clearColor = camera.clearFlags != CameraClearFlags::DepthOnly;
  pass.clear = camera.backgroundColor;
  pass.clearGradient = camera.clearFlags == CameraClearFlags::Gradient;
  pass.clearBottom = camera.backgroundBottomColor;
  pass.depthTexture = camera.depthTextureMode == DepthTextureMode::Depth;

  FrameBuilder::View view;
  view.position = pass.position;
  view.forward = t.Forward();
  view.right = t.Right();
  view.up = t.Up();
  view.viewProjection = pass.projection * pass.view;
  FrameBuilder builder(pass, view, particleTexture_);

  const auto submit = [&](Renderer& r) {
    if (!r.IsActiveAndEnabled() || *r.server_ != this) return;
    if (!skip.empty() && skip.count(&r)) return;
    const int layer = r.Owner().Layer();
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) return;
    r.Submit(builder);
  };
  if (renderers) {
    for (Renderer* r : *renderers) submit(*r);
  } else {
    int culled = 0;
    meshes_.ForEachInView(builder, culled, submit);
    builder.CountCulled(culled);
    for (Renderer* r : others_) submit(*r);
  }
  // Farthest first; equal depths keep submission order (a plain sort on both: a stable sort allocates).
  std::sort(pass.transparentOrder.begin(), pass.transparentOrder.end(), [](const auto& a, const auto& b) {
    return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.sequence < b.sequence;
  });

  stats_.meshDraws += int(pass.opaque.size() + pass.transparentMeshes.size());
  stats_.meshesCulled += builder.Culled();
  stats_.dynamicDraws += int(pass.dynamic.size());
}

// `count` is 0 when there are no layers.
void RenderServer::BuildUi(ScreenLayers* layers, std::size_t count) {
  static const std::unordered_set<const Renderer*> kNone;
  std::size_t ui = 0, overlays = 0;
  for (std::size_t i = 0; i < count; ++i) {
    layers->AppendDraws(i, frame_.ui, ui);
    const ScreenLayer& c = layers->Layer(i);
    if (!c.camera || c.renderers.empty()) continue;
    render::CanvasOverlay& overlay = render::Reuse(frame_.canvasOverlays, overlays);
    overlay.afterUi = uint32_t(ui);
    BuildPass(*c.camera, overlay.pass, &c.renderers, kNone);
    overlay.pass.clearColor = false;  // over the UI, on a depth buffer of its own
    overlay.pass.depthTexture = false;
    if (overlay.pass.opaque.empty() && overlay.pass.transparentOrder.empty()) {
      --overlays;  // all culled or masked out: the element waits for the next overlay
      continue;
    }
    ++stats_.canvasOverlays;
  }
  frame_.ui.resize(ui);
  frame_.canvasOverlays.resize(overlays);
  for (const auto& d : frame_.ui) (d.kind == render::UiDraw::Kind::Image ? stats_.uiImages : stats_.uiTexts)++;
}

void RenderServer::GatherBlobShadows(const Camera* nearestTo) {
  const glm::vec3 eye = nearestTo ? nearestTo->GetTransform().Position() : glm::vec3(0);
  auto& found = scratch_.blobShadows;
  found.clear();
  frame_.blobShadows.clear();  // this frame's casters only (the list keeps its buffer)
  for (BlobShadowCaster* c : blobCasters_) {
    if (!c->IsActiveAndEnabled()) continue;
    const render::BlobShadow blob = c->Shadow();
    if (blob.radius <= 0 || blob.strength <= 0) continue;
    found.emplace_back(glm::distance(blob.center, eye), blob);
  }
  const std::size_t kept = std::min(found.size(), render::kMaxBlobShadows);
  // Only the nearest casters are needed, in order, so the rest of the list stays unsorted.
  std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(kept), found.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < kept; ++i) frame_.blobShadows.push_back(found[i].second);
}

void RenderServer::WarnOnOverlay(Renderer& renderer, const ScreenLayer& layer) {
  if (*renderer.warnedOnOverlay_) return;
  renderer.warnedOnOverlay_ = true;
  LOG_WARN("{} on \"{}\" is below the overlay canvas \"{}\": it is drawn in world space at pixel coordinates; "
           "put the canvas in camera mode to show it over the UI",
           renderer.TypeName(), renderer.Owner().Name(), layer.owner ? layer.owner->Name() : std::string());
}

}  // namespace engine
