#pragma once
// The game as the simulator runs it: its run-lived data over a given store, and its scenes.
#include <memory>
#include <string>

namespace engine {
class KeyValueStore;
class Runtime;
}  // namespace engine
class GameData;

namespace sim {

class GameHost {
 public:
  virtual ~GameHost() = default;
  // Registers every scene of the game on `rt` (called once per runtime).
  virtual void RegisterScenes(engine::Runtime& rt) = 0;
  virtual std::string FirstScene() const = 0;
  virtual GameData& Data() = 0;
};

// The real game over `store`, which must outlive the host.
std::unique_ptr<GameHost> MakeGameHost(engine::KeyValueStore& store);

}  // namespace sim
