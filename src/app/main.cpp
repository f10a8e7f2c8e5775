// Game entry point. Until the window backend is wired in, it opens the save store and prints the
// saved progress.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePaths.h"
#include "save/GameData.h"

#include <cstdio>

int main() {
  engine::SqliteStore store(engine::DefaultStorePath());
  GameData data(store);
  std::printf("save store: %s\n", store.Path().c_str());
  std::printf("level %d, tutorial step %d, gold %s, ball price %s\n", data.GetLevelNumber(), data.GetTutorial(),
              data.GetGold().c_str(), data.GetPrice().c_str());
  return 0;
}
