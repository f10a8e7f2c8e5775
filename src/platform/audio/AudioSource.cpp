#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      playOnAwake(other.playOnAwake) {}

AudioServer* AudioSource::Server() const {
  Runtime* rt = Runtime::TryCurrent();
  AudioServer* server = rt ? rt->GetServer<AudioServer>() : nullptr;
  if (!server) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      LOG_WARN("no audio server installed: audio sources stay silent");
    }
  }
  return server;
}

float AudioSource::EffectiveVolume() const {
  if (mute || !(volume > 0.0f)) return 0.0f;  // also NaN
  return std::min(volume, 1.0f);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    LOG_WARN("audio source on \"{}\" cannot play while inactive or disabled", Owner().Name());
    return;
  }
  AudioServer* server = Server();
  if (!server) return;
  if (!clip) {  // nothing to play; what played before is still cut off
    if (started_) server->Stop(Id());
    return;
  }
  sentVolume_ = EffectiveVolume();
  server->Play(Id(), clip, loop, sentVolume_);
  started_ = true;
  server->Follow(*this);
}

void AudioSource::Stop() {
  if (!started_) return;
  if (AudioServer* server = Server()) server->Stop(Id());
}

bool AudioSource::IsPlaying() const {
  if (!started_) return false;
  AudioServer* server = Server();
  return server && server->IsPlaying(Id());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SendVolumeChange(AudioServer& server) {
  if (!started_ || !IsActiveAndEnabled() || IsPendingDestroy()) return;
  const float v = EffectiveVolume();
  if (v == sentVolume_) return;
  server.SetVolume(Id(), v);
  sentVolume_ = v;
}

void AudioSource::OnDestroy() {
  if (!started_) return;
  if (AudioServer* server = Server()) server->Release(Id());
  started_ = false;
}

}  // namespace engine
