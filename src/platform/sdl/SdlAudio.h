#pragma once
// Audio through SDL2_mixer's device: the stream is made by the game's SoundMixer (one voice per audio
// source, so a play cuts off, with a short fade, what that source played; a limiter over the sum).
// Without a usable audio device it falls back to SDL's dummy driver (silent, real timing); if even
// that fails it logs one line and runs silently with the headless timing. It never throws.
#include "platform/audio/AudioServer.h"

#include <memory>
#include <string>

namespace engine {

class Runtime;

class SdlAudioServer final : public AudioServer {
 public:
  explicit SdlAudioServer(Runtime& runtime);
  ~SdlAudioServer() override;
  SdlAudioServer(const SdlAudioServer&) = delete;
  SdlAudioServer& operator=(const SdlAudioServer&) = delete;

  // Opens the device if it is not open yet. The desktop opens it on construction; the browser at the
  // player's first touch, click or key (the only moment a page's sound may start), silent until then.
  void OpenDevice();
  // The mixer is open (possibly on the dummy driver); false: silent.
  bool IsOpen() const;
  // The SDL audio driver in use ("" when not open).
  std::string DriverName() const;
  // Why opening failed ("" when open).
  const std::string& OpenError() const;

  void Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) override;
  void Stop(ObjectId voice) override;
  void SetVolume(ObjectId voice, float volume) override;
  bool IsPlaying(ObjectId voice) const override;
  void Release(ObjectId voice) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Registers an SdlAudioServer as the runtime's AudioServer (unless one exists) and returns it.
AudioServer* InstallSdlAudio(Runtime& runtime);

}  // namespace engine
