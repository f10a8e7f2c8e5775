#pragma once
// The audio backend seen by AudioSource components. Every source is one voice, named by the source's
// ObjectId: playing on a voice cuts off what that voice was playing. Backends: HeadlessAudioServer
// (platform/headless: no sound, tracks what would play) and the SDL_mixer one (platform/sdl/SdlAudio.h).
#include "platform/core/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Server.h"

#include <vector>

namespace engine {

class AudioSource;

class AudioServer : public Server {
 public:
  // Sources that have played are followed: after OnLateUpdate the server sends their mute and volume
  // changes, so the many sources that never play (one per slab) cost nothing per frame.
  void Follow(AudioSource& source);
  void Render() final;

  // Starts `clip` on the voice, replacing whatever it played. `volume` is 0..1 (0 when muted).
  virtual void Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) = 0;
  virtual void Stop(ObjectId voice) = 0;
  virtual void SetVolume(ObjectId voice, float volume) = 0;
  virtual bool IsPlaying(ObjectId voice) const = 0;
  // The source is gone: stop it and forget the voice.
  virtual void Release(ObjectId voice) = 0;

 private:
  std::vector<Ref<AudioSource>> followed_;
};

}  // namespace engine
