#pragma once
// GPU copies of meshes and textures, made on first use and freed once the CPU object is gone.
// Meshes and textures never change after they are shared, so a copy never goes stale.
#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"

#include <cstdint>
#include <unordered_map>

namespace engine::gl {

struct GpuMesh {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  int32_t indexCount = 0;
};

class ResourceCache {
 public:
  ResourceCache();
  ~ResourceCache();
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // Null for a mesh with nothing to draw. The vertex array has attributes 0-3 (position, normal, uv, colour).
  const GpuMesh* Mesh(const MeshPtr& mesh);
  // GL texture name; a 1x1 white texture for null or empty textures.
  uint32_t Texture(const TexturePtr& texture);
  // Frees the copies of meshes and textures nobody holds any more.
  void Purge();
  // Frees every copy and the white texture, while the context is lost (its names mean nothing after);
  // Rebuild makes the white texture again once it is back, the copies are made again on first use.
  void Release();
  void Rebuild();

 private:
  struct MeshEntry {
    std::weak_ptr<const engine::Mesh> source;
    GpuMesh gpu;
    bool drawable = false;
  };
  struct TextureEntry {
    std::weak_ptr<const engine::Texture> source;
    uint32_t name = 0;
  };
  static void Release(MeshEntry& e);

  std::unordered_map<const engine::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const engine::Texture*, TextureEntry> textures_;
  uint32_t white_ = 0;
};

}  // namespace engine::gl
