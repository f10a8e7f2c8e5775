#pragma once
// Root of a screen-space UI tree. The canvas scales its tree from a reference resolution to the
// screen ("match width or height", blended in log space). Its local space is the same in every render
// mode: canvas units (pixels divided by the scale factor), origin at the screen centre, y up. Layout, hit
// tests and RectTransform work on those local values, so they give the same screen rectangles either way.
//
// Where the canvas's own transform goes depends on the render mode:
// - ScreenSpaceOverlay: world coordinates below it are screen pixels (origin bottom-left, y up). Only the
//   UI is meant to live here; a mesh below it would be drawn by the cameras at those pixel coordinates.
// - ScreenSpaceCamera: the canvas stands `planeDistance` in front of `worldCamera`, turned like it, scaled
//   so that one canvas unit covers as many screen pixels as in overlay mode. A 3D object below it (a coin
//   flying to the gold counter) is drawn by that camera at its world pose, over this canvas's UI. Without
//   a usable camera the canvas behaves as an overlay (and says so once).
// The layout pass places the transform; the render server also places it at the start of every frame
// and before drawing, so it follows the camera.
//
// Elements below it are drawn depth first in child order (later children on top); canvases are drawn
// in ascending sortingOrder, ties in the order they were enabled. A canvas nested under another
// canvas's tree is drawn as its own canvas and skipped by the outer one.
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/NotCopied.h"
#include "platform/render/Camera.h"

#include <vector>

namespace engine {

enum class CanvasRenderMode : uint8_t {
  ScreenSpaceOverlay,  // world coordinates below the canvas are screen pixels
  ScreenSpaceCamera,   // the canvas stands in front of worldCamera, in the 3D world
};

class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // 0: scale by width, 1: by height, in between: blended
  bool matchHeightWhenWide = true;  // screens wider than the reference blend towards height (WideScreenMatch)
  int sortingOrder = 0;

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;      // ScreenSpaceCamera: the camera the canvas stands in front of
  float planeDistance = 100.0f;  // ScreenSpaceCamera: world distance in front of the camera

  // Pixels per canvas unit on this screen (1 when the screen or reference size is unusable).
  float ScaleFactor(const ScreenInfo& screen) const;
  // The canvas's own size in canvas units (the screen divided by the scale factor).
  glm::vec2 CanvasSize(const ScreenInfo& screen) const;
  // Canvas-local units -> screen pixels (x, y), in every render mode.
  glm::mat4 CanvasToScreen(const ScreenInfo& screen) const;

  // The camera this canvas stands in front of: worldCamera in camera mode when it is active and
  // enabled; null for an overlay (or a camera-mode canvas without a usable camera, warned once).
  Camera* PlacingCamera() const;
  // planeDistance as used: clamped inside the camera's clip planes (100 when not a number).
  float EffectivePlaneDistance(const Camera& camera) const;

  // Puts the canvas's own transform where its render mode wants it for this screen (changing nothing
  // that is already there). The layout pass calls it; so does the render server.
  void PlaceTransform(const ScreenInfo& screen);

  // Enabled canvases of the current runtime, in draw order (bottom first).
  static std::vector<Canvas*> ActiveCanvases();
  static void ActiveCanvases(std::vector<Canvas*>& out);  // into a buffer the caller keeps
  // Places every active canvas (see PlaceTransform); `canvases` is scratch space the caller keeps.
  static void PlaceAll(const ScreenInfo& screen, std::vector<Canvas*>& canvases);

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enableOrder_ = 0;
  mutable NotCopied<bool> warnedNoCamera_;  // set while the missing camera has been reported
};

}  // namespace engine
