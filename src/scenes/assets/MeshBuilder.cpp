#include "scenes/assets/MeshBuilder.h"

#include <utility>

namespace assets {

uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  mesh_.uvs.push_back(uv);
  return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatQuad(const glm::vec3 (&corners)[4], const glm::vec3& normal, const glm::vec2 (&uvs)[4]) {
  uint32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = AddVertex(corners[i], normal, uvs[i]);
  AddQuad(v[0], v[1], v[2], v[3]);
}

void MeshBuilder::Transform(const glm::mat3& rotation) {
  for (auto& p : mesh_.positions) p = rotation * p;
  for (auto& n : mesh_.normals) n = rotation * n;
}

engine::MeshPtr MeshBuilder::Build() {
  std::vector<uint32_t> kept;
  kept.reserve(mesh_.indices.size());
  const auto& p = mesh_.positions;
  const auto& n = mesh_.normals;
  for (std::size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
    uint32_t a = mesh_.indices[i], b = mesh_.indices[i + 1], c = mesh_.indices[i + 2];
    const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    const float area2 = glm::length(face);
    const float edge = glm::length(p[b] - p[a]) + glm::length(p[c] - p[a]);
    if (area2 <= 1e-7f * edge * edge) continue;  // collapsed (cap centres, sphere poles)
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  mesh_.indices = std::move(kept);
  return std::make_shared<const engine::Mesh>(std::move(mesh_));
}

}  // namespace assets
