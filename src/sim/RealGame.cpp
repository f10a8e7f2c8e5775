#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "sim/GameHost.h"

namespace sim {
namespace {

// The game's own assets and scenes, silent (the headless audio server would play nothing anyway).
class RealGame final : public GameHost {
 public:
  explicit RealGame(engine::KeyValueStore& store) : assets_(store, /*soundOn=*/false) {}
  void RegisterScenes(engine::Runtime& rt) override { scenes::RegisterGameScenes(rt, assets_); }
  std::string FirstScene() const override { return scenes::kBootScene; }
  GameData& Data() override { return assets_.gameData; }

 private:
  scenes::GameAssets assets_;
};

}  // namespace

std::unique_ptr<GameHost> MakeGameHost(engine::KeyValueStore& store) { return std::make_unique<RealGame>(store); }

}  // namespace sim
