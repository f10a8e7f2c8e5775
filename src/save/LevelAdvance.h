#pragma once
// Moving the saved game on to the next level after a win, so that a kill at any moment leaves a store
// that plays either the won level again or the next one with its grown record.
//
// The advance (the level number, the tutorial marker and the cleared merge table on reaching level 2, the
// grown record) is one commit of the store. Saves of earlier versions may still hold the journal those
// wrote first (the new level number and its record, under "LevelAdvance"): the next start finishes or drops
// it. With the level number already written it finishes the rest; otherwise nothing of the advance happened.
#include <cstdint>

class GameData;
class LevelControllerAsset;

namespace level_advance {

// Stores `nextLevel` as the level number and its record grown from `levels.CurrentLevel`.
void Advance(GameData& data, LevelControllerAsset& levels, std::int32_t nextLevel);

// Run before the level record is read on every start of the play scene: completes or drops an advance
// that a kill interrupted, and mends a tutorial marker that is no step for the saved level (past level 1
// an unset or impossible marker would leave the table without balls). Each repair logs one line.
void RepairSavedProgress(GameData& data);

}  // namespace level_advance
