#pragma once
// A second placement for a UI element on screens wider than tall: in a landscape window the play field
// stays a column in the middle, so a label that sits above or below it on a phone moves to a side instead.
// The element's own RectTransform settings are its portrait placement; they come back when the screen
// turns portrait again or this component is disabled. The switch happens in OnLateUpdate, before the
// frame's layout pass, and only when the orientation changes, so tweens of the element run undisturbed
// (and the fields may be set after the component is added).
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/NotCopied.h"

namespace engine {

class RectTransform;

class LandscapePlacement final : public Component {
  ENGINE_COMPONENT(LandscapePlacement)
 public:
  // The landscape placement, with RectTransform's meaning.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Whether the landscape placement is the one applied now.
  bool InLandscape() const { return *landscape_; }
  // Applies the placement that suits this screen (width > height: landscape).
  void Apply(int screenWidth, int screenHeight);

  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  static Placement Read(const RectTransform& rect);
  static void Write(RectTransform& rect, const Placement& p);

  NotCopied<bool> landscape_;
  NotCopied<Placement> portrait_;
};

}  // namespace engine
