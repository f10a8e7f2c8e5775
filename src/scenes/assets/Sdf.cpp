#include "scenes/assets/Sdf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets::sdf {
namespace {

// Near a point, a union of steady shapes needs only the members that can be the nearest there: a member
// whose distance at the centre exceeds the nearest one's by more than twice the reach (and a margin for
// rounding) is farther than it at every point within the reach, so leaving it out changes no minimum.
// `rebuild` makes the union of the members kept.
Shape NarrowedUnion(const std::vector<Shape>& members, glm::vec2 centre, float reach,
                    const std::function<Shape(std::vector<Shape>)>& rebuild) {
  constexpr float kRoundingMargin = 1e-4f;
  float nearest = 1e9f;
  std::vector<float> at(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    at[i] = members[i](centre);
    if (std::isnan(at[i])) return Shape();
    nearest = std::min(nearest, at[i]);
  }
  std::vector<Shape> kept;
  bool changed = false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (at[i] > nearest + 2.0f * reach + kRoundingMargin) {
      changed = true;
      continue;
    }
    Shape narrower = members[i].Narrowed(centre, reach);
    changed = changed || bool(narrower);
    kept.push_back(narrower ? std::move(narrower) : members[i]);
  }
  if (!changed) return Shape();
  if (kept.size() == 1) return kept.front();
  return rebuild(std::move(kept));
}

// Both sides of a binary shape narrowed near a point; empty when neither is any cheaper there.
Shape NarrowedPair(const Shape& a, const Shape& b, glm::vec2 centre, float reach,
                   Shape (*rebuild)(Shape, Shape)) {
  Shape na = a.Narrowed(centre, reach), nb = b.Narrowed(centre, reach);
  if (!na && !nb) return Shape();
  return rebuild(na ? na : a, nb ? nb : b);
}

}  // namespace


Shape Circle(glm::vec2 centre, float radius) {
  return Shape::Distance([=](glm::vec2 p) { return glm::length(p - centre) - radius; });
}

Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
  return Shape::Distance([=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + r;
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  });
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return Shape::Distance([=](glm::vec2 p) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - radius;
  });
}

Shape Polygon(std::vector<glm::vec2> v) {
  return Shape::Distance([v = std::move(v)](glm::vec2 p) {
    if (v.empty()) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const glm::vec2 e = v[j] - v[i], w = p - v[i];
      const float len2 = glm::dot(e, e);
      const float h = len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
      const glm::vec2 b = w - e * h;
      d = std::min(d, glm::dot(b, b));
      // Crossing count (even-odd) decides inside.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  });
}

Shape Star(glm::vec2 centre, float radius, float inner) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < 10; ++i) {
    const float a = std::numbers::pi_v<float> * (0.5f + float(i) / 5.0f);
    const float r = (i % 2 == 0) ? radius : radius * inner;
    corners.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(std::move(corners));
}

Shape Ring(glm::vec2 centre, float radius, float width) {
  return Shape::Distance([=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - width * 0.5f; });
}


Shape Union(Shape a, Shape b) {
  if (!a.Steady() || !b.Steady()) return Shape([=](glm::vec2 p) { return std::min(a(p), b(p)); });
  return Shape::Distance([=](glm::vec2 p) { return std::min(a(p), b(p)); },
                         [=](glm::vec2 centre, float reach) {
                           return NarrowedUnion({a, b}, centre, reach, [](std::vector<Shape> kept) {
                             return Union(std::move(kept[0]), std::move(kept[1]));
                           });
                         });
}

Shape Union(std::vector<Shape> members) {
  const bool steady = std::all_of(members.begin(), members.end(), [](const Shape& s) { return s.Steady(); });
  auto shapes = std::make_shared<const std::vector<Shape>>(std::move(members));
  auto distance = [shapes](glm::vec2 p) {
    float d = 1e9f;
    for (const auto& s : *shapes) d = std::min(d, s(p));
    return d;
  };
  if (!steady) return Shape(std::move(distance));
  return Shape::Distance(std::move(distance), [shapes](glm::vec2 centre, float reach) {
    return NarrowedUnion(*shapes, centre, reach, [](std::vector<Shape> kept) { return Union(std::move(kept)); });
  });
}

Shape Subtract(Shape from, Shape cut) {
  if (!from.Steady() || !cut.Steady()) return Shape([=](glm::vec2 p) { return std::max(from(p), -cut(p)); });
  return Shape::Distance([=](glm::vec2 p) { return std::max(from(p), -cut(p)); },
                         [=](glm::vec2 centre, float reach) { return NarrowedPair(from, cut, centre, reach, Subtract); });
}

Shape Intersect(Shape a, Shape b) {
  if (!a.Steady() || !b.Steady()) return Shape([=](glm::vec2 p) { return std::max(a(p), b(p)); });
  return Shape::Distance([=](glm::vec2 p) { return std::max(a(p), b(p)); },
                         [=](glm::vec2 centre, float reach) { return NarrowedPair(a, b, centre, reach, Intersect); });
}

Shape Grow(Shape s, float amount) {
  if (!s.Steady()) return Shape([=](glm::vec2 p) { return s(p) - amount; });
  return Shape::Distance([=](glm::vec2 p) { return s(p) - amount; }, [=](glm::vec2 centre, float reach) {
    const Shape narrower = s.Narrowed(centre, reach);
    return narrower ? Grow(narrower, amount) : Shape();
  });
}

Shape Outline(Shape s, float width) {
  if (!s.Steady()) return Shape([=](glm::vec2 p) { return std::abs(s(p)) - width * 0.5f; });
  return Shape::Distance([=](glm::vec2 p) { return std::abs(s(p)) - width * 0.5f; },
                         [=](glm::vec2 centre, float reach) {
                           const Shape narrower = s.Narrowed(centre, reach);
                           return narrower ? Outline(narrower, width) : Shape();
                         });
}

Shape Rotate(Shape s, float degrees, glm::vec2 pivot) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), sn = std::sin(r);
  // Sample the unturned shape at the point turned back.
  auto back = [=](glm::vec2 p) {
    const glm::vec2 q = p - pivot;
    return pivot + glm::vec2(c * q.x + sn * q.y, -sn * q.x + c * q.y);
  };
  if (!s.Steady()) return Shape([=](glm::vec2 p) { return s(back(p)); });
  return Shape::Distance([=](glm::vec2 p) { return s(back(p)); }, [=](glm::vec2 centre, float reach) {
    const Shape narrower = s.Narrowed(back(centre), reach);
    return narrower ? Rotate(narrower, degrees, pivot) : Shape();
  });
}

Shape Translate(Shape s, glm::vec2 offset) {
  if (!s.Steady()) return Shape([=](glm::vec2 p) { return s(p - offset); });
  return Shape::Distance([=](glm::vec2 p) { return s(p - offset); }, [=](glm::vec2 centre, float reach) {
    const Shape narrower = s.Narrowed(centre - offset, reach);
    return narrower ? Translate(narrower, offset) : Shape();
  });
}

}  // namespace assets::sdf
