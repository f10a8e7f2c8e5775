#pragma once
// Fits a merge-table layout read from storage (or the scene) to the table before any ball is made: one entry
// per slot; entries below 1 become 0 (empty); levels above the highest model come down to it; surplus balls
// past the last slot move into free slots, and those that find none are dropped.
#include "save/Position_Struct.h"

#include <string>

// What had to change, in a few words for the one log line the caller writes; empty when the layout fitted.
std::string FitLayoutToSlots(Position_Struct& layout, int slotCount, int highestLevel);

// The layout as the log shows it: "[1,0,2,0,0,0]".
std::string LayoutText(const Position_Struct& layout);
