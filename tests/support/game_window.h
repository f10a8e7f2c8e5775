#pragma once
// The game's real scenes in a window of a given size, for the scene tests: an in-memory save, the game's
// assets, a runtime with what the scenes need, the game's scenes registered and a bot to play them. Two kinds:
//  - OpenGl: a real hidden GL window (the X display under xvfb-run, else SDL's offscreen driver) with SDL's
//    input and audio, the game's layers and collider meshes, physics, tweens and the headless services; the
//    bot presses through SDL's event queue;
//  - OpenHeadless: the headless backends, nothing drawn, the screen that size; the bot presses straight into
//    the pointer server.
// Closing it (the destructor) empties SDL's event queue, which outlives the window, then drops the runtime
// before the assets it saves into.
#include "platform/headless/HeadlessServices.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Physics.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/Tweens.h"
#include "scenes/Backends.h"
#include "scenes/GameLayers.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "support/game_bot.h"
#include "support/render_gl_support.h"

#include <SDL.h>

#include <vector>

namespace scenetest {

// The save a play scene starts from: level, tutorial step, gold and the table's balls (none: left as saved).
struct PlaySave {
  int level, tutorial;
  const char* gold;
  std::vector<int> layout;
};

class GameWindow {
 public:
  GameWindow() = default;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow() {
    if (video) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // False when no GL context can be had; `video.error` says why and nothing else was installed.
  bool OpenGl(int width, int height) {
    video = rendertest::OpenTestVideo(rt, engine::GlProfile::Core33, width, height);
    if (!video) return false;
    engine::InstallSdlInput(rt);
    engine::InstallSdlAudio(rt);
    scenes::RegisterGameLayers();
    scenes::ConnectColliderMeshes();
    engine::InstallPhysics(rt);
    engine::InstallTweens(rt);
    engine::InstallHeadlessServices(rt);
    scenes::RegisterGameScenes(rt, assets);
    return true;
  }

  void OpenHeadless(int width = 720, int height = 1280) {
    scenes::InstallHeadlessBackends(rt);
    scenes::RegisterGameScenes(rt, assets);
    rt.Screen().width = width;
    rt.Screen().height = height;
  }

  // The play scene from `save`, with a second to settle.
  void LoadPlayScene(const PlaySave& save) {
    assets.gameData.SetLevelNumber(save.level);
    assets.gameData.SetTutorial(save.tutorial);
    assets.gameData.SetGold(save.gold);
    if (!save.layout.empty()) assets.gameData.SetBallData(Position_Struct{{save.layout.begin(), save.layout.end()}});
    rt.Scenes().LoadScene(scenes::kPlayScene);
    bot.Seconds(1.0);
  }

  engine::MemoryStore store;
  scenes::GameAssets assets{store, false};
  engine::Runtime rt;
  engine::SdlVideo video;  // empty on the headless backends
  gamebot::Bot bot{rt, [this](gamebot::Press press, glm::vec2 at) { Press(press, at); }};

 private:
  void Press(gamebot::Press press, glm::vec2 at) {
    if (!video) {
      engine::PointerInput* pointer = rt.GetServer<engine::PointerInput>();
      if (press == gamebot::Press::Down) pointer->Down(at);
      if (press == gamebot::Press::Move) pointer->Move(at);
      if (press == gamebot::Press::Up) pointer->Up(at);
      return;
    }
    // Mouse events into SDL's queue, in window units (origin top-left).
    SDL_Event e{};
    const int x = int(at.x), y = rt.Screen().height - 1 - int(at.y);
    if (press == gamebot::Press::Move) {
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.type = press == gamebot::Press::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = press == gamebot::Press::Down ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
};

}  // namespace scenetest
