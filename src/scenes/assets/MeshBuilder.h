#pragma once
// Accumulates vertices and triangles for the procedural meshes and seals them into an engine::Mesh.
#include "platform/core/Mesh.h"

#include <cstdint>
#include <string>

namespace assets {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

  uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  // Triangles may be given in either order: Build() turns each one to face along its vertices' normals.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Quad a-b-c-d given around its edge.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // A flat quad with four vertices of its own, all with `normal`.
  void AddFlatQuad(const glm::vec3 (&corners)[4], const glm::vec3& normal, const glm::vec2 (&uvs)[4]);

  // Applies a rotation (or any orthonormal frame change) to positions and normals built so far.
  void Transform(const glm::mat3& rotation);

  uint32_t VertexCount() const { return static_cast<uint32_t>(mesh_.positions.size()); }

  // Winds every triangle clockwise seen from its front (cross(b - a, c - a) along the normals), drops
  // degenerate triangles and returns the finished mesh.
  engine::MeshPtr Build();

 private:
  engine::Mesh mesh_;
};

}  // namespace assets
