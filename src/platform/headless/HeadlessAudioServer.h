#pragma once
// Audio backend without sound, for tests and headless runs: tracks what would play. A sound counts as
// playing for its clip's length in game time (Runtime::Time().time), or until stopped when looping.
#include "platform/audio/AudioServer.h"
#include "platform/audio/SoundMixer.h"

#include <memory>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

class HeadlessAudioServer final : public AudioServer {
 public:
  explicit HeadlessAudioServer(Runtime& runtime) : runtime_(runtime) {}

  struct PlayRecord {
    ObjectId voice;
    std::string clipName;
    float time = 0;  // game time when it started
    bool loop = false;
    float volume = 1;
  };

  void Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) override;
  void Stop(ObjectId voice) override;
  void SetVolume(ObjectId voice, float volume) override;
  bool IsPlaying(ObjectId voice) const override;
  void Release(ObjectId voice) override;

  // Every Play call since creation (or the last ClearHistory), oldest first.
  const std::vector<PlayRecord>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }
  // The clip the voice plays now (null when silent), and its current volume.
  AudioClipPtr CurrentClip(ObjectId voice) const;
  float Volume(ObjectId voice) const;

  // From now on, what plays is also mixed through the game's mixer as game time passes (at the end of
  // every frame): what a player would hear, kept for measuring the mix. Interleaved as `settings` says.
  void StartRecording(SoundMixer::Settings settings);
  const std::vector<float>& Recording() const { return recording_; }
  const SoundMixer* Mixer() const { return mixer_.get(); }
  void EndFrame() override;

 private:
  struct Voice {
    AudioClipPtr clip;
    double start = 0;
    bool loop = false;
    float volume = 1;
    bool stopped = true;
  };
  const Voice* Playing(ObjectId voice) const;
  double Now() const;

  Runtime& runtime_;
  std::unordered_map<ObjectId, Voice> voices_;
  std::vector<PlayRecord> history_;
  std::unique_ptr<SoundMixer> mixer_;
  double recordingStart_ = 0;
  std::vector<float> recording_;
};

}  // namespace engine
