#include "platform/audio/AudioServer.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioServer::Follow(AudioSource& source) {
  if (source.followedBy_ == this) return;
  source.followedBy_ = this;
  followed_.emplace_back(&source);
}

void AudioServer::Render() {
  std::erase_if(followed_, [this](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.Get();
    if (!source) return true;  // destroyed: its voice was released with it
    source->SendVolumeChange(*this);
    return false;
  });
}

}  // namespace engine
