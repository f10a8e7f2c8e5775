#pragma once
// Which SDL audio drivers to try. Without a sound card, SDL's ALSA driver (and sndio, which goes through
// ALSA) print a dozen lines of ALSA errors to the terminal before failing, ahead of the game's own
// one-line "no audio device" warning. When the machine has no ALSA device and no ALSA configuration of
// its own, those two drivers are left out of SDL's usual order.
#include <string>
#include <vector>

namespace engine {

struct AudioMachine {
  std::vector<std::string> drivers;  // SDL's compiled-in audio drivers, in SDL's order
  bool alsaDevices = false;          // a playback device under /dev/snd
  bool alsaConfig = false;           // /etc/asound.conf or ~/.asoundrc: ALSA may lead elsewhere
  bool driverChosen = false;         // SDL_AUDIODRIVER (the user's or the hint) is already set
};

// A comma-separated list for SDL's audio driver hint, or "" to leave SDL's own choice alone.
std::string QuietAudioDriverOrder(const AudioMachine& machine);

// This machine, as seen by SDL and the file system.
AudioMachine ThisAudioMachine();

}  // namespace engine
