#pragma once
// Layout of screen-space UI: where every rectangle lands on the screen, in pixels (origin bottom-left,
// y up). The math functions are pure; LayoutCanvas places the canvas (Canvas.h), walks its tree, brings
// every RectTransform's Transform up to date (see RectTransform.h) and returns the elements in draw order.
// Screen positions come from canvas-local coordinates (the chain of local poses up to the canvas), never
// from world positions, so they are the same whether the canvas is an overlay or stands in front of a
// camera. It needs no window.
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/UIRect.h"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class SceneObject;
class Transform;
class UIButton;
class UIImage;
class UIText;

// Pixels per canvas unit: 2^lerp(log2(w / refW), log2(h / refH), match). Unusable sizes give 1.
float CanvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);
// The match a screen wider than the reference shape gets: from `match` at the reference aspect, blended
// (in log space of the aspect) all the way to height at a square screen and beyond, so a landscape window
// shows the UI at the share of its height that a phone shows. Narrower screens keep `match`.
float WideScreenMatch(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight);

// Where a rectangle sits inside its parent's rectangle (both in the parent's local units).
struct RectPlacement {
  glm::vec2 pivotPosition{0};  // the pivot, in the parent's local space
  UIRect localRect;            // own rectangle around its pivot (its local space)
};
RectPlacement PlaceRect(const UIRect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

// A transform's local pose as a matrix, composed exactly as Transform composes its world matrix.
glm::mat4 LocalMatrixOf(const Transform& t);
// A rectangle's corners through a matrix to pixels (x, y; z dropped).
UIQuad QuadOf(const UIRect& rect, const glm::mat4& toScreen);
// Own units -> screen pixels for an object below a canvas, through its local poses up to the nearest
// enabled canvas (the object's own canvas when it holds one). False when there is no canvas above it.
bool ElementToScreen(const Transform& element, const ScreenInfo& screen, glm::mat4& toScreen);

// One laid-out element of a canvas, in draw order.
struct UIElementLayout {
  SceneObject* object = nullptr;
  RectTransform* rect = nullptr;
  UIImage* image = nullptr;    // enabled graphics of the object, if any
  UIText* text = nullptr;
  UIButton* button = nullptr;  // enabled button, if any
  UIQuad screen;               // corners in pixels
  UIRect localRect;            // rectangle in the element's own units (around its pivot)
  glm::mat4 localToScreen{1};  // element units -> pixels (x, y; z unused by the UI)
  float pixelsPerUnit = 1;     // element units -> pixels along x (scale factor times scales), for font sizes
  int depth = 0;               // 0 for direct children of the canvas
};

// Lays out one canvas (active elements only; objects without a RectTransform are skipped with their
// children). Idempotent: calling it twice in a frame gives the same result.
std::vector<UIElementLayout> LayoutCanvas(Canvas& canvas, const ScreenInfo& screen);
// Same, appended to `out` (a buffer kept from frame to frame allocates nothing).
void LayoutCanvas(Canvas& canvas, const ScreenInfo& screen, std::vector<UIElementLayout>& out);

// Every active canvas of the current runtime, bottom first, concatenated.
std::vector<UIElementLayout> LayoutAllCanvases(const ScreenInfo& screen);
void LayoutAllCanvases(const ScreenInfo& screen, std::vector<UIElementLayout>& out);  // replaces out's contents

}  // namespace engine
