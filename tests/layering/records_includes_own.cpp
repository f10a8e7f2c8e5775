// Compiles: the records see their own headers and the platform's they stand on.
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"

int RecordsProbe() {
  engine::MemoryStore store;
  GameData data(store);
  return data.HasKeyLevelData() ? 1 : 0;
}
