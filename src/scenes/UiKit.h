#pragma once
// Small helpers for building UI in code: rectangles, images, labels and buttons under a parent.
#include "platform/core/MathUtil.h"
#include "platform/core/Texture.h"

#include <string>

namespace engine {
class Canvas;
class Runtime;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine

namespace scenes::ui {

// An object with a rectangle anchored at one point of its parent (anchor and pivot 0..1, y up).
engine::SceneObject* Rect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 position, glm::vec2 pivot = {0.5f, 0.5f});
// A rectangle covering its whole parent.
engine::SceneObject* FullRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent);
engine::UIImage* Image(engine::SceneObject* o, engine::SpritePtr sprite, glm::vec4 color = glm::vec4(1.0f),
                       bool preserveAspect = true);
engine::UIText* Text(engine::SceneObject* o, std::string text, float size, glm::vec4 color = glm::vec4(1.0f));
// A button with a background image; `label` (may be empty) is written across it.
engine::UIButton* Button(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position, engine::SpritePtr sprite, glm::vec4 color,
                         const std::string& label = {}, float fontSize = 44.0f);
// A screen-space canvas object drawn at `sortingOrder`.
engine::Canvas* Canvas(engine::Runtime& rt, const std::string& name, int sortingOrder);

}  // namespace scenes::ui
