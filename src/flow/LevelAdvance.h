#pragma once
// Moving the saved game on to the next level after a win, so that a kill at any moment leaves a store
// that plays either the won level again or the next one with its grown record.
//
// The store has no transactions, so the win first writes one journal entry (the new level number and its
// record, under "LevelAdvance") and only then the level number, the tutorial marker, the cleared merge
// table and the record; the entry is removed last. The next start finishes or drops a journal it finds:
// the level number already written means finish the rest, otherwise nothing of the advance happened.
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
