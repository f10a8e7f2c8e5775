#pragma once
// One frame as the render server hands it to a backend: per camera the opaque and transparent geometry,
// then the UI on top, canvas by canvas, each camera-space canvas followed by the 3D things placed below
// it. Matrices are already in GL conventions (see ClipSpace.h); positions, normals and the light
// direction stay in the game's world frame.
#include "platform/core/MathUtil.h"
#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct MeshDraw {
  MeshPtr mesh;
  glm::mat4 model{1};
  glm::vec4 color{1};
  TexturePtr texture;
  Shading shading = Shading::Lit;
  bool doubleSided = false;
  float viewDepth = 0;  // distance along the camera's forward axis, for sorting
  bool operator==(const MeshDraw&) const = default;
};

// Camera-facing and CPU-built geometry (sprites, particles, trails): triangle lists in world space.
struct DynamicVertex {
  glm::vec3 position{0};
  glm::vec2 uv{0};
  glm::vec4 color{1};
  bool operator==(const DynamicVertex&) const = default;
};

struct DynamicDraw {
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  TexturePtr texture;  // null: plain colour
  float viewDepth = 0;
  bool operator==(const DynamicDraw&) const = default;
};

// Transparent things are drawn in this order (farthest first), meshes and dynamic geometry interleaved.
struct TransparentEntry {
  enum class Kind : uint8_t { Mesh, Dynamic };
  Kind kind = Kind::Mesh;
  uint32_t index = 0;  // into transparentMeshes or dynamic
  float viewDepth = 0;
  uint32_t sequence = 0;  // submission order, which breaks depth ties
  bool operator==(const TransparentEntry&) const = default;
};

struct CameraPass {
  glm::mat4 view{1};        // game world -> GL eye space (z flipped)
  glm::mat4 projection{1};  // GL clip space
  glm::vec3 position{0};    // world
  bool clearColor = true;   // false: keep the colour of earlier passes, clear depth only
  glm::vec4 clear{0, 0, 0, 1};
  bool clearGradient = false;        // clear to a vertical gradient: `clear` at the top, `clearBottom` below
  glm::vec4 clearBottom{0, 0, 0, 1};
  bool depthTexture = false;  // the pass keeps its depth in a texture
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparentMeshes;
  std::vector<DynamicDraw> dynamic;
  std::vector<DynamicVertex> vertices;
  std::vector<TransparentEntry> transparentOrder;

  bool operator==(const CameraPass&) const = default;
  // Back to a fresh pass, keeping the lists' buffers.
  void ResetKeepingBuffers() {
    auto a = std::move(opaque), b = std::move(transparentMeshes);
    auto c = std::move(dynamic);
    auto d = std::move(vertices);
    auto e = std::move(transparentOrder);
    *this = CameraPass{};
    a.clear(), b.clear(), c.clear(), d.clear(), e.clear();
    opaque = std::move(a), transparentMeshes = std::move(b), dynamic = std::move(c), vertices = std::move(d);
    transparentOrder = std::move(e);
  }
};

// Colours are display (sRGB) colours; a backend that shades in linear light converts them.
struct Lighting {
  glm::vec3 ambientSky{0.4f};     // ambient from above (on faces turned up)...
  glm::vec3 ambientGround{0.4f};  // ...and from below, blended by the normal's height
  bool hasLight = false;
  glm::vec3 lightDirection{0, -1, 0};  // world, the way the light travels (unit length)
  glm::vec3 lightColor{1};             // colour times intensity
  float specular = 0;  // strength of the light's highlight
  float rim = 0;       // strength of the sky-coloured glow on edges turned away from the viewer
  bool operator==(const Lighting&) const = default;
};

// A soft dark disc on the lit surfaces straight below a round thing (a ball), fading as it rises.
struct BlobShadow {
  glm::vec3 center{0};  // world
  float radius = 0.5f;  // world units
  float strength = 0.5f;  // darkening right under a resting caster, 0..1
  bool operator==(const BlobShadow&) const = default;
};
inline constexpr std::size_t kMaxBlobShadows = 8;

enum class TextAlignX : uint8_t { Left, Center, Right };
enum class TextAlignY : uint8_t { Top, Middle, Bottom };

// UI in screen pixels, origin bottom-left, drawn in list order with no depth test.
struct UiDraw {
  enum class Kind : uint8_t { Image, Text };
  Kind kind = Kind::Image;
  glm::vec4 color{1};
  // Image: a quad (lower-left, upper-left, upper-right, lower-right; rotation allowed) showing a texture
  // region (normalised, y from the texture's top row); a null texture draws plain colour.
  glm::vec2 corners[4]{};
  TexturePtr texture;
  glm::vec4 uvRect{0, 0, 1, 1};
  // Text: laid out inside rect (x, y, width, height; axis-aligned) at fontSize pixels, then placed through
  // textToScreen: identity for an upright label, its element's turn, skew or mirror otherwise.
  glm::vec4 rect{0};
  glm::mat4 textToScreen{1};
  std::string text;
  int fontSize = 14;
  bool wrap = false;
  TextAlignX alignX = TextAlignX::Center;
  TextAlignY alignY = TextAlignY::Middle;
  // A rim outlineWidth * fontSize thick round the glyphs (0: none) and, under it, the rim again moved by
  // shadowOffset (rect units) as a shadow; a colour with alpha 0 leaves that part out.
  float outlineWidth = 0;
  glm::vec4 outlineColor{0};
  glm::vec4 shadowColor{0};
  glm::vec2 shadowOffset{0};

  bool operator==(const UiDraw&) const = default;
  // Back to a fresh draw, keeping the text's buffer.
  void ResetKeepingBuffers() {
    std::string keep = std::move(text);
    *this = UiDraw{};
    keep.clear();
    text = std::move(keep);
  }
};

// The 3D things below a camera-space canvas (a coin flying to the gold counter), drawn by the canvas's
// camera right after that canvas's UI, over a depth buffer of their own (cleared first), so they show on
// top of that UI and of the scene while still hiding their own back parts. The scene's depth (and a depth
// texture a camera asked for) is left as the camera passes made it.
struct CanvasOverlay {
  uint32_t afterUi = 0;  // drawn once ui[0, afterUi) is drawn
  CameraPass pass;       // clearColor false

  bool operator==(const CanvasOverlay&) const = default;
  void ResetKeepingBuffers() {
    afterUi = 0;
    pass.ResetKeepingBuffers();
  }
};

// Lists rebuilt every frame keep the elements of the frame before, and those their buffers, so a frame
// like the last one allocates nothing: take elements with Reuse (counting them in `used`), then cut the
// list to `used` once it is complete.
template <class T>
T& Reuse(std::vector<T>& list, std::size_t& used) {
  if (used == list.size()) list.emplace_back();
  else list[used].ResetKeepingBuffers();
  return list[used++];
}

struct DrawList {
  int width = 0;   // pixels
  int height = 0;
  glm::vec4 background{0, 0, 0, 1};  // cleared before the first pass, or alone when no camera draws
  Lighting lighting;
  std::vector<BlobShadow> blobShadows;  // at most kMaxBlobShadows, nearest the first camera first
  std::vector<CameraPass> passes;
  std::vector<UiDraw> ui;
  std::vector<CanvasOverlay> canvasOverlays;  // ascending afterUi

  // Two frames that would draw the same picture (the same things, in the same places and colours).
  bool operator==(const DrawList&) const = default;

  void Clear() {
    blobShadows.clear();
    passes.clear();
    ui.clear();
    canvasOverlays.clear();
  }
};

}  // namespace engine::render
