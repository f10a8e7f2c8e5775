// Choosing SDL's audio drivers so that a machine without a sound card shows no ALSA noise.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/AudioDriverOrder.h"
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using engine::AudioMachine;
using engine::QuietAudioDriverOrder;

TEST(AudioDriverOrder, LeavesOutTheAlsaDriversOnlyWhereAlsaHasNothingToOffer) {
  const std::vector<std::string> sdl = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
  struct Case {
    AudioMachine machine;
    std::string order;
  };
  const Case cases[] = {
      {{sdl, false, false, false}, "pulseaudio,pipewire,dsp"},  // no card: SDL's order less ALSA
      {{sdl, true, false, false}, ""},                           // a card: SDL decides
      {{sdl, false, true, false}, ""},                           // ALSA set up by hand: SDL decides
      {{sdl, false, false, true}, ""},                           // the user picked a driver
      {{{"alsa", "disk", "dummy"}, false, false, false}, "dummy"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuietAudioDriverOrder(c.machine), c.order) << c.order;
}

// Everything written to standard error while `run` runs.
template <class F>
std::string StandardErrorOf(F run) {
  std::fflush(stderr);
  char path[] = "/tmp/audio-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(2);
  dup2(file, 2);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

TEST(AudioDriverOrder, WithoutASoundCardOpeningAudioPrintsOnlyTheGamesOwnLine) {
  const AudioMachine here = engine::ThisAudioMachine();
  if (here.alsaDevices || here.alsaConfig) GTEST_SKIP() << "this machine has ALSA devices or settings";
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const std::string before = chosen ? chosen : "";
  unsetenv("SDL_AUDIODRIVER");  // as a player starts the game
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  engine::Runtime rt;
  bool open = false;
  const std::string printed = StandardErrorOf([&] {
    engine::SdlAudioServer server(rt);
    open = server.IsOpen();
  });
  if (!before.empty()) setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_TRUE(open);  // on some driver, the dummy one at worst
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
