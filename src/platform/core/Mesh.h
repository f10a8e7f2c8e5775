#pragma once
// CPU-side triangle mesh shared by the renderer (drawing) and physics (convex colliders, box bounds).
#include "platform/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};  // half size
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
};

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;   // empty or one per position
  std::vector<glm::vec2> uvs;       // empty or one per position
  std::vector<glm::vec4> colors;    // empty or one per position
  std::vector<uint32_t> indices;    // triangles

  Bounds ComputeBounds() const;
  // Flat per-face normals are left to the generator; this fills smooth normals from the triangles.
  void RecalculateNormals();
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
