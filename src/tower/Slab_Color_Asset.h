#pragma once
// A colour gradient shared by slabs: one for plain, neutral and damage slabs, one for golden slabs.
// A data asset: it lives for the whole run and holds nothing of any scene.
#include "platform/core/Gradient.h"

struct Slab_Color_Asset {
  engine::Gradient color_Gradient;
};
