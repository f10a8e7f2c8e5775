#include "tower/SlabMaker.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "tower/SlabHealth.h"

SlabHealth* SlabMaker::CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_, GameSetting* gameSetting) {
  if (!slabHealth) return nullptr;
  slabHealth->slab_Color = color_;
  slabHealth->audioSource = slabHealth->Owner().AddComponent<engine::AudioSource>();
  slabHealth->gameSetting = gameSetting;
  return slabHealth;
}

// Every kind is made the same way; the kinds keep their own makers so that one can differ later.
SlabHealth* Currency_SlabMaker::CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_,
                                           GameSetting* gameSetting) {
  return SlabMaker::CreateSlab(slabHealth, color_, gameSetting);
}
SlabHealth* Damage_SlabMaker::CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_,
                                         GameSetting* gameSetting) {
  return SlabMaker::CreateSlab(slabHealth, color_, gameSetting);
}
SlabHealth* Neutral_SlabMaker::CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_,
                                          GameSetting* gameSetting) {
  return SlabMaker::CreateSlab(slabHealth, color_, gameSetting);
}
