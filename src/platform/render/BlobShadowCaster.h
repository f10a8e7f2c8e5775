#pragma once
// Casts a soft round shadow straight down onto the lit surfaces below its object (a ball on a slab).
// The shadow is a disc the size of the object that fades and widens as the object rises; the renderer
// keeps the few casters nearest the camera (render::kMaxBlobShadows).
#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/render/DrawList.h"

namespace engine {

class BlobShadowCaster final : public Component {
  ENGINE_COMPONENT(BlobShadowCaster)
 public:
  float radius = 0;        // world units; 0: the object's mesh bounds (MeshFilter) through its scale
  float strength = 0.6f;  // darkening right under the object when it rests, 0..1

  // Where the shadow's caster is this frame (centre, radius, strength clamped to 0..1).
  render::BlobShadow Shadow() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  NotCopied<bool> registered_;
};

}  // namespace engine
