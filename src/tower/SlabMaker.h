#pragma once
// Give a new slab component its colour gradient, its own audio source and the game setting; the
// builder keeps one maker per slab kind (plain slabs use SlabMaker itself).
class SlabHealth;
class GameSetting;
struct Slab_Color_Asset;

class SlabMaker {
 public:
  virtual ~SlabMaker() = default;
  virtual SlabHealth* CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_, GameSetting* gameSetting);
};

class Currency_SlabMaker : public SlabMaker {
 public:
  SlabHealth* CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_, GameSetting* gameSetting) override;
};

class Damage_SlabMaker : public SlabMaker {
 public:
  SlabHealth* CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_, GameSetting* gameSetting) override;
};

class Neutral_SlabMaker : public SlabMaker {
 public:
  SlabHealth* CreateSlab(SlabHealth* slabHealth, const Slab_Color_Asset* color_, GameSetting* gameSetting) override;
};
