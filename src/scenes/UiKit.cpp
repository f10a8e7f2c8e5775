/*
 * Builds UI objects from components, with Rect and FullRect supplying the placed objects that
 * Image and Text then decorate. Button combines all four helpers, and Canvas makes the object that
 * stands without a parent.
 */
#include "scenes/UiKit.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace scenes::ui {

engine::SceneObject* Rect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 position, glm::vec2 pivot) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  // Both anchors sit on the same point, so the rectangle does not stretch with its parent and
  // sizeDelta is its actual size.
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return o;
}

engine::SceneObject* FullRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  // The anchors span opposite corners of the parent, and a zero sizeDelta adds nothing to that
  // span.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return o;
}

engine::UIImage* Image(engine::SceneObject* o, engine::SpritePtr sprite, glm::vec4 color, bool preserveAspect) {
  auto* image = o->AddComponent<engine::UIImage>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->preserveAspect = preserveAspect;
  return image;
}

engine::UIText* Text(engine::SceneObject* o, std::string text, float size, glm::vec4 color) {
  auto* label = o->AddComponent<engine::UIText>();
  label->text = std::move(text);
  label->fontSize = size;
  label->color = color;
  return label;
}

engine::UIButton* Button(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position, engine::SpritePtr sprite, glm::vec4 color,
                         const std::string& label, float fontSize) {
  // The pivot is left at its default, the centre, so `position` places the middle of the button.
  engine::SceneObject* o = Rect(rt, name, parent, anchor, size, position);
  // Aspect is not preserved here, unlike Image's default, so the background fills the button's
  // rectangle whatever the sprite's proportions.
  Image(o, std::move(sprite), color, false);
  auto* button = o->AddComponent<engine::UIButton>();
  // The label goes on a child object covering the button, in Text's default white. With an empty
  // label no child is made, so code looking for "Label" must allow for its absence.
  if (!label.empty()) Text(FullRect(rt, "Label", o), label, fontSize);
  return button;
}

engine::Canvas* Canvas(engine::Runtime& rt, const std::string& name, int sortingOrder) {
  engine::SceneObject* o = rt.CreateObject(name);
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  o->AddComponent<engine::RectTransform>();
  return canvas;
}

}  // namespace scenes::ui
