#include "platform/sdl/AudioDriverOrder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {

std::string QuietAudioDriverOrder(const AudioMachine& machine) {
  if (machine.driverChosen || machine.alsaDevices || machine.alsaConfig) return {};
  // Also out: "disk" and "dummy", which SDL only uses when asked by name (the caller falls back to
  // the dummy driver itself, with its warning).
  static const char* const kLeftOut[] = {"alsa", "sndio", "disk", "dummy"};
  std::string order;
  for (const std::string& d : machine.drivers) {
    if (std::find(std::begin(kLeftOut), std::end(kLeftOut), d) != std::end(kLeftOut)) continue;
    if (!order.empty()) order += ',';
    order += d;
  }
  return order.empty() ? "dummy" : order;
}

AudioMachine ThisAudioMachine() {
  namespace fs = std::filesystem;
  AudioMachine m;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (const char* name = SDL_GetAudioDriver(i)) m.drivers.emplace_back(name);
  std::error_code ec;
  for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("pcm", 0) == 0) m.alsaDevices = true;
  const char* home = std::getenv("HOME");
  m.alsaConfig = fs::exists("/etc/asound.conf", ec) || (home && fs::exists(fs::path(home) / ".asoundrc", ec));
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  m.driverChosen = hint && *hint;
  return m;
}

}  // namespace engine
