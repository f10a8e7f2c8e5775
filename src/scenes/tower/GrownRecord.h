#pragma once
// A later level's record without playing up to it: what the stored record is after every win from the first.
#include "save/Level.h"

namespace scenes::tower {

// The record of level `levelNumber`, grown from `first` win after win by the game's progression rule.
Level GrownRecord(const Level& first, int levelNumber);

}  // namespace scenes::tower
