/*
 * Manages a renderer's material slots and its registration with the render server. materials_
 * holds the slots, while ownsSlot_ marks those already replaced by a private instance; OwnSlot
 * makes that replacement for both writing accessors.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderServer.h"

namespace engine {

namespace {
// SharedMaterial returns a reference, so the empty case needs an object that outlives the call.
const MaterialPtr kNoMaterial;
}

const MaterialPtr& Renderer::SharedMaterial() const { return materials_.empty() ? kNoMaterial : materials_[0]; }

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) materials_.resize(1);
  materials_[0] = std::move(material);
  // The new material is shared again, so the next GetMaterial copies it first.
  if (!ownsSlot_->empty()) (*ownsSlot_)[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  ownsSlot_->clear();
}

// The returned reference points into materials_ and is invalid once that vector grows.
MaterialPtr& Renderer::OwnSlot(std::size_t slot) {
  if (materials_.size() <= slot) materials_.resize(slot + 1);
  if (ownsSlot_->size() < materials_.size()) ownsSlot_->resize(materials_.size(), false);
  MaterialPtr& m = materials_[slot];
  if (!(*ownsSlot_)[slot]) {
    m = m ? std::make_shared<Material>(*m) : MakeDefaultMaterial();
    m->name += " (Instance)";
    (*ownsSlot_)[slot] = true;
  }
  return m;
}

Material& Renderer::GetMaterial() { return *OwnSlot(0); }

const std::vector<MaterialPtr>& Renderer::GetMaterials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) OwnSlot(i);
  return materials_;
}

bool Renderer::HasOwnMaterial(std::size_t slot) const { return slot < ownsSlot_->size() && (*ownsSlot_)[slot]; }

MaterialPtr Renderer::MakeDefaultMaterial() const { return Material::Create("Default", glm::vec4(1), Shading::Lit); }

const Material& Renderer::DrawMaterial() const {
  if (!materials_.empty() && materials_[0]) return *materials_[0];
  // Kept apart from materials_, so drawing an empty renderer does not fill its slot.
  if (!*fallback_) fallback_ = MakeDefaultMaterial();
  return **fallback_;
}

void Renderer::OnEnable() {
  if (RenderServer* server = RenderServer::CurrentOrWarn(TypeName())) server->Add(*this);
}

void Renderer::OnDisable() {
  if (*server_) (*server_)->Remove(*this);
}

void Renderer::WakeAdvance() {
  if (*server_) (*server_)->Wake(*this);
}

}  // namespace engine
