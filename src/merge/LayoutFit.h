#pragma once
// Fits a merge-table layout read from storage (or the scene) to the table before any ball is made: one entry
// per slot; entries below 1 become 0 (empty); levels above the highest model come down to it; surplus balls
// past the last slot move into free slots, and those that find none are dropped with a log line.
#include "merge/Position_Struct.h"

// True when the layout had to change.
bool FitLayoutToSlots(Position_Struct& layout, int slotCount, int highestLevel);
