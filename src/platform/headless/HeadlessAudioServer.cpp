#include "platform/headless/HeadlessAudioServer.h"

#include "platform/core/Runtime.h"

#include <algorithm>

namespace engine {

double HeadlessAudioServer::Now() const { return runtime_.Time().time; }

void HeadlessAudioServer::Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) {
  voices_[voice] = Voice{clip, Now(), loop, volume, !clip};
  history_.push_back({voice, clip ? clip->name : std::string(), float(Now()), loop, volume});
  if (mixer_) mixer_->Play(voice, clip, loop, volume);
}

void HeadlessAudioServer::Stop(ObjectId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.stopped = true;
    it->second.clip.reset();
  }
  if (mixer_) mixer_->Stop(voice);
}

void HeadlessAudioServer::SetVolume(ObjectId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
  if (mixer_) mixer_->SetVolume(voice, volume);
}

const HeadlessAudioServer::Voice* HeadlessAudioServer::Playing(ObjectId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  const Voice& v = it->second;
  if (v.stopped || !v.clip) return nullptr;
  const double length = v.clip->LengthSeconds();
  if (!(length > 0)) return nullptr;
  if (!v.loop && Now() >= v.start + length) return nullptr;
  return &v;
}

bool HeadlessAudioServer::IsPlaying(ObjectId voice) const { return Playing(voice) != nullptr; }

void HeadlessAudioServer::Release(ObjectId voice) {
  voices_.erase(voice);
  if (mixer_) mixer_->Release(voice);
}

void HeadlessAudioServer::StartRecording(SoundMixer::Settings settings) {
  mixer_ = std::make_unique<SoundMixer>(settings);
  recordingStart_ = Now();
  recording_.clear();
}

void HeadlessAudioServer::EndFrame() {
  if (!mixer_) return;
  const auto& s = mixer_->GetSettings();
  const auto channels = std::size_t(s.channels);
  const auto due = std::size_t(std::max(0.0, (Now() - recordingStart_) * s.sampleRate));
  const std::size_t done = recording_.size() / channels;
  if (due <= done) return;
  recording_.resize(due * channels);
  mixer_->Render(recording_.data() + done * channels, due - done);
}

AudioClipPtr HeadlessAudioServer::CurrentClip(ObjectId voice) const {
  const Voice* v = Playing(voice);
  return v ? v->clip : nullptr;
}

float HeadlessAudioServer::Volume(ObjectId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

}  // namespace engine
