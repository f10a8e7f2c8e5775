/*
 * Records where an object has been and draws that path as a ribbon. Advance drops expired points
 * from the front of points_ and appends new ones at the back; Submit copies them, adds the
 * object's current position and builds triangles turned to the pass's camera. Both rely on points_
 * being ordered oldest first.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Runtime.h"
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Submit's working lists, shared by every trail (drawing runs on the main thread and never nests), so
// drawing a trail allocates nothing once they are big enough.
struct TrailScratch {
  // Entries with the same index describe the same point, so positions and born must grow together.
  std::vector<glm::vec3> positions, left, right;
  std::vector<double> born;
  std::vector<glm::vec4> colors;
};
TrailScratch& Scratch() {
  static TrailScratch scratch;
  return scratch;
}

}  // namespace

double TrailRenderer::Now() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().time : 0.0;
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return glm::vec3(0);
  return (*points_)[std::size_t(index)].position;
}

MaterialPtr TrailRenderer::MakeDefaultMaterial() const {
  auto m = Material::Create("Default-Trail", glm::vec4(1), Shading::Unlit);
  m->transparent = true;
  m->doubleSided = true;
  return m;
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  points_->clear();  // a reactivated object starts a fresh trail where it is
}

void TrailRenderer::Advance(float) {
  const double now = Now();
  const float life = std::isfinite(time) ? std::max(time, 0.0f) : 0.0f;
  auto& pts = *points_;
  // Stops at the first point still alive, which the age order makes enough. With a life of 5 at
  // time 12, a point born at 6.5 goes and one born at 7 stays.
  const auto expired = std::find_if(pts.begin(), pts.end(), [&](const Point& p) { return now - p.born <= life; });
  pts.erase(pts.begin(), expired);
  // Points still expire when emission is off, so the ribbon shrinks away.
  if (!emitting) return;
  const glm::vec3 head = GetTransform().Position();
  const float minDistance = std::isfinite(minVertexDistance) ? std::max(minVertexDistance, 0.0f) : 0.1f;
  if (pts.empty() || glm::distance(pts.back().position, head) >= minDistance) pts.push_back({head, now});
}

void TrailRenderer::Submit(FrameBuilder& frame) {
  TrailScratch& scratch = Scratch();
  auto& pts = scratch.positions;
  auto& born = scratch.born;
  pts.clear();
  born.clear();
  for (const Point& p : *points_) {
    pts.push_back(p.position);
    born.push_back(p.born);
  }
  // The newest segment always reaches the object itself.
  if (emitting && !pts.empty()) {
    const glm::vec3 head = GetTransform().Position();
    // Skips a head that coincides with the last point, which would add a segment without
    // direction.
    if (glm::distance(pts.back(), head) > 1e-5f) {
      pts.push_back(head);
      born.push_back(Now());
    }
  }
  if (pts.size() < 2) return;
  const double now = Now();
  // The lower bound keeps the age division below from dividing by zero.
  const float life = std::max(std::isfinite(time) ? time : 0.0f, 1e-4f);
  const Material& material = DrawMaterial();
  const glm::vec3 eye = frame.Camera().position;

  // Side offsets per point: across the ribbon, facing the camera.
  auto& left = scratch.left;
  auto& right = scratch.right;
  auto& colors = scratch.colors;
  left.resize(pts.size());
  right.resize(pts.size());
  colors.resize(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const glm::vec3 p = pts[i];
    // The last point has no successor and takes the direction of the segment before it; the check
    // for two points above makes that index valid.
    glm::vec3 along = i + 1 < pts.size() ? pts[i + 1] - p : p - pts[i - 1];
    glm::vec3 side = glm::cross(along, eye - p);
    const float len = glm::length(side);
    // A segment aimed straight at the eye gives no usable cross product, so the camera's right
    // vector stands in.
    side = len > 1e-8f ? side / len : frame.Camera().right;
    const float age = std::clamp(float(now - born[i]) / life, 0.0f, 1.0f);  // 0 at the head, 1 at the tail
    // With widths 1 and 0, an age of 0.25 gives 0.75, or 0.375 to each side.
    const float width = startWidth + (endWidth - startWidth) * age;
    left[i] = p - side * (width * 0.5f);
    right[i] = p + side * (width * 0.5f);
    colors[i] = (startColor + (endColor - startColor) * age) * material.color;
  }

  frame.BeginDynamic();
  auto& v = frame.Vertices();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // Texture u runs from 0 at the tail to 1 at the head by point index, not by distance.
    const float u0 = float(i) / float(pts.size() - 1), u1 = float(i + 1) / float(pts.size() - 1);
    const render::DynamicVertex a{left[i], {u0, 1}, colors[i]}, b{right[i], {u0, 0}, colors[i]};
    const render::DynamicVertex c{right[i + 1], {u1, 0}, colors[i + 1]}, d{left[i + 1], {u1, 1}, colors[i + 1]};
    // Two triangles per segment, so 3 points make 12 vertices.
    v.insert(v.end(), {a, b, c, a, c, d});
  }
  frame.EndDynamic(material.texture, pts.back());
}

}  // namespace engine
