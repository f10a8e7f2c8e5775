#pragma once
// The collision layers the game names. Registered once, before any scene is built (both kinds of backend
// do it); registering again changes nothing.
namespace scenes {

inline constexpr const char* kSlabLayer = "Slab";              // the tower's ring parts
inline constexpr const char* kBreakPointLayer = "BreakPoint";  // the trigger volumes under the rows

void RegisterGameLayers();

}  // namespace scenes
