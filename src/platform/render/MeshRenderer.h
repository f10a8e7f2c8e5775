#pragma once
// Draws the MeshFilter's mesh of its object with its materials (one draw per material slot).
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MaterialPtr material) { SetSharedMaterial(std::move(material)); }

  void Submit(FrameBuilder& frame) override;
  // The mesh filter's mesh changed (the server's bounds of its row are gathered again).
  void BoundsChanged();
};

}  // namespace engine
