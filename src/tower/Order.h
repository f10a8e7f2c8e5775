#pragma once
// One slab of the row being sorted for gaps: its number of parts and its hit points.
class SlabHealth;

struct Order {
  int index = 0;             // number of parts (the length of the slab's mesh list)
  SlabHealth* obj = nullptr;
};
