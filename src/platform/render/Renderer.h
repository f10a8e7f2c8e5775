#pragma once
// Base of everything the render server draws from the scene (meshes, sprites, particles, trails).
//
// Materials: a renderer holds shared materials. SharedMaterial() reads (and may be written to change every
// renderer that shares it); GetMaterial() is the writing access: on first use it replaces the slot with an
// instance owned by this renderer, so colouring one renderer never touches the others. Copies of a renderer
// (template instantiation) share their source's materials until they write through GetMaterial() themselves.
#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <vector>

namespace engine {

class FrameBuilder;
class RenderServer;

class Renderer : public Component {
 public:
  // First material slot; null when the renderer has none.
  const MaterialPtr& SharedMaterial() const;
  void SetSharedMaterial(MaterialPtr material);
  const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);

  // This renderer's own instance of the first material (made on first use, from the shared one or a default).
  Material& GetMaterial();
  // Own instances of every slot.
  const std::vector<MaterialPtr>& GetMaterials();
  bool HasOwnMaterial(std::size_t slot = 0) const;

  void OnEnable() override;
  void OnDisable() override;

  // Driven by the render server once per frame, before drawing (particles and trails move here).
  // Asked when the renderer registers, after each advance, and on WakeAdvance: the server advances only
  // renderers that said yes, until they say no.
  virtual bool NeedsAdvance() const { return false; }
  virtual void Advance(float dt) {}
  // Adds this renderer's geometry to the camera pass being built.
  virtual void Submit(FrameBuilder& frame) = 0;

 protected:
  void WakeAdvance();  // NeedsAdvance may have turned true
  RenderServer* Server() const { return *server_; }  // null while not registered
  Renderer() = default;
  Renderer(const Renderer&) = default;
  // The material a slot gets when written to while empty (and what an empty renderer draws with).
  virtual MaterialPtr MakeDefaultMaterial() const;
  // The material to draw slot 0 with: the held one, or the kind's default.
  const Material& DrawMaterial() const;

 private:
  friend class RenderServer;
  friend class MeshClusters;
  MaterialPtr& OwnSlot(std::size_t slot);

  std::vector<MaterialPtr> materials_;
  NotCopied<std::vector<bool>> ownsSlot_;  // which slots hold an instance made by this renderer
  mutable NotCopied<MaterialPtr> fallback_;
  NotCopied<RenderServer*> server_;
  NotCopied<int> serverSlot_;  // index + 1 in the server's list; 0 when not registered
  NotCopied<bool> warnedOnOverlay_;  // told once that it sits on an overlay canvas
  NotCopied<uint32_t> cluster_;      // mesh renderers: index + 1 of its group in the server's MeshClusters
  NotCopied<uint32_t> clusterSlot_;  // its place among that group's members
};

}  // namespace engine
