#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlResourceCache.h"

#include "platform/core/Log.h"

#include <vector>

namespace engine::gl {

namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

bool SameSource(const auto& weak, const auto* raw) {
  auto locked = weak.lock();
  return locked && locked.get() == raw;
}

}  // namespace

namespace {

uint32_t MakeWhiteTexture() {
  uint32_t name = 0;
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return name;
}

}  // namespace

ResourceCache::ResourceCache() : white_(MakeWhiteTexture()) {}

ResourceCache::~ResourceCache() { Release(); }

void ResourceCache::Release() {
  for (auto& [key, e] : meshes_) Release(e);
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.name);
  meshes_.clear();
  textures_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

void ResourceCache::Rebuild() {
  if (!white_) white_ = MakeWhiteTexture();
}

void ResourceCache::Release(MeshEntry& e) {
  if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
  if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
  if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
  e.gpu = {};
}

const GpuMesh* ResourceCache::Mesh(const MeshPtr& mesh) {
  if (!mesh) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && SameSource(it->second.source, mesh.get()))
    return it->second.drawable ? &it->second.gpu : nullptr;
  if (it != meshes_.end()) Release(it->second);  // an old mesh's address, reused

  MeshEntry& e = meshes_[mesh.get()];
  e.source = mesh;
  e.drawable = false;

  const engine::Mesh& m = *mesh;
  std::vector<uint32_t> indices;
  indices.reserve(m.indices.size());
  bool dropped = false;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (a >= m.positions.size() || b >= m.positions.size() || c >= m.positions.size()) {
      dropped = true;
      continue;
    }
    indices.insert(indices.end(), {a, b, c});
  }
  if (dropped) LOG_WARN("mesh \"{}\": triangles with out-of-range indices are not drawn", m.name);
  if (indices.empty()) return nullptr;

  engine::Mesh withNormals;
  const std::vector<glm::vec3>* normals = &m.normals;
  if (m.normals.size() != m.positions.size()) {
    withNormals.positions = m.positions;
    withNormals.indices = indices;
    withNormals.RecalculateNormals();
    normals = &withNormals.normals;
  }
  std::vector<Vertex> vertices(m.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = m.positions[i];
    vertices[i].normal = (*normals)[i];
    vertices[i].uv = m.uvs.size() == m.positions.size() ? m.uvs[i] : glm::vec2(0);
    vertices[i].color = m.colors.size() == m.positions.size() ? m.colors[i] : glm::vec4(1);
  }

  glGenVertexArrays(1, &e.gpu.vao);
  glBindVertexArray(e.gpu.vao);
  glGenBuffers(1, &e.gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &e.gpu.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 3, offsetof(Vertex, normal));
  attribute(2, 2, offsetof(Vertex, uv));
  attribute(3, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
  e.gpu.indexCount = GLsizei(indices.size());
  e.drawable = true;
  return &e.gpu;
}

uint32_t ResourceCache::Texture(const TexturePtr& texture) {
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4)
    return white_;
  auto it = textures_.find(texture.get());
  if (it != textures_.end() && SameSource(it->second.source, texture.get())) return it->second.name;
  TextureEntry& e = textures_[texture.get()];
  if (e.name) glDeleteTextures(1, &e.name);
  e.source = texture;
  glGenTextures(1, &e.name);
  glBindTexture(GL_TEXTURE_2D, e.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so v = 0 is the picture's top edge.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->rgba.data());
  const GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return e.name;
}

void ResourceCache::Purge() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
