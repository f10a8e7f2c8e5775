#pragma once
// Signed distance shapes for the procedural sprites: negative inside, positive outside, in canvas units.
#include "platform/core/MathUtil.h"

#include <functional>
#include <vector>

namespace assets::sdf {

using Shape = std::function<float(glm::vec2)>;

Shape Circle(glm::vec2 centre, float radius);
// Axis-aligned box with rounded corners (corner radius 0 for sharp).
Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius = 0.0f);
// A line segment thickened to `radius`: round ends.
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// Any simple polygon, corners in order (either direction).
Shape Polygon(std::vector<glm::vec2> corners);
// Five-pointed star, one point straight up; `inner` is the inner corners' radius as a share of `radius`.
Shape Star(glm::vec2 centre, float radius, float inner);
// Circle outline of `width` centred on radius `radius`.
Shape Ring(glm::vec2 centre, float radius, float width);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape; growing also rounds its corners.
Shape Grow(Shape s, float amount);
// The band of `width` along the shape's edge.
Shape Outline(Shape s, float width);
// The shape turned by `degrees` (counter-clockwise, y up) about `pivot`.
Shape Rotate(Shape s, float degrees, glm::vec2 pivot = {0, 0});
Shape Translate(Shape s, glm::vec2 offset);

}  // namespace assets::sdf
