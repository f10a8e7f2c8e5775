#pragma once
// A sound emitter on a scene object: a clip, loop, mute and volume. Play() starts the clip from the
// beginning, cutting off what this source was playing; a muted source keeps playing silently.
// Disabling or deactivating the source stops it, as does its destruction. Changes of mute and volume
// reach a playing sound at the end of the frame; `loop` is taken when Play() is called.
// Without an AudioServer in the runtime it logs once and stays silent.
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioServer;

class AudioSource final : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;  // 0..1
  bool playOnAwake = false;

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  void Play();
  void Stop();
  bool IsPlaying() const;
  // Volume sent to the backend: 0 when muted, else `volume` clamped to 0..1 (NaN reads 0).
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioServer;
  AudioServer* Server() const;
  void SendVolumeChange(AudioServer& server);  // once a frame, after OnLateUpdate, while followed
  AudioServer* followedBy_ = nullptr;
  float sentVolume_ = -1.0f;  // what the backend has, to send changes only
  bool started_ = false;      // something was sent to the backend for this source
};

}  // namespace engine
