#pragma once
// Signed distance shapes for the procedural sprites: negative inside, positive outside, in canvas units.
#include "platform/core/MathUtil.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace assets::sdf {

// A signed distance function. The shapes made below are true distances or bounds that never change faster
// than the point moves (|d(p) - d(q)| <= |p - q|), and so is anything combined from them: a canvas uses that
// to skip whole blocks of pixels far from an edge. Any other function (a wobbly blob) converts to a Shape
// too and is then evaluated at every pixel.
class Shape {
 public:
  Shape() = default;
  template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, Shape> && std::is_invocable_r_v<float, F, glm::vec2>)
  Shape(F f) : f_(std::make_shared<const std::function<float(glm::vec2)>>(std::move(f))) {}  // NOLINT: any distance-like function is a shape

  // What a shape cheaper near a point looks like there: the shape that gives exactly the same distance
  // at every point within `reach` of `centre`, or an empty Shape when there is none cheaper.
  using Narrowing = std::function<Shape(glm::vec2 centre, float reach)>;

  // `f` changes no faster than its argument: a true distance, or a bound made of them.
  static Shape Distance(std::function<float(glm::vec2)> f, Narrowing narrow = {}) {
    Shape s(std::move(f));
    s.steady_ = true;
    if (narrow) s.narrow_ = std::make_shared<const Narrowing>(std::move(narrow));
    return s;
  }

  float operator()(glm::vec2 p) const { return (*f_)(p); }
  explicit operator bool() const { return f_ != nullptr; }
  // True when the distance at one point bounds it at every point around it (see above).
  bool Steady() const { return steady_; }
  // The cheaper shape that is exactly this one within `reach` of `centre` (a union keeps only the members
  // that can be the nearest there), or an empty Shape when this one is as cheap as it gets.
  Shape Narrowed(glm::vec2 centre, float reach) const { return narrow_ ? (*narrow_)(centre, reach) : Shape(); }

 private:
  // Shared, so copies (shapes nest copies of one another) cost no more than a pointer.
  std::shared_ptr<const std::function<float(glm::vec2)>> f_;
  bool steady_ = false;
  std::shared_ptr<const Narrowing> narrow_;
};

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
