#include "platform/sdl/SdlAudio.h"

#include "platform/audio/HeadlessAudioServer.h"
#include "platform/core/FloatToInt.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/AudioDriverOrder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // beyond this, idle (then the oldest) channels are taken over

int MixVolume(float volume) {
  if (!(volume > 0.0f)) return 0;  // also NaN
  return FloatToInt32(std::round(std::min(volume, 1.0f) * float(MIX_MAX_VOLUME)));
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v & 0xff));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, uint16_t(v & 0xffff));
  Put16(b, uint16_t(v >> 16));
}

// A clip as a little-endian 16-bit PCM WAV file in memory, so SDL_mixer converts it to the device format.
std::string Reason(const char* error) { return error && *error ? error : "unknown error"; }

// Why a clip cannot become a WAV file, or null when it can.
const char* ClipProblem(const AudioClip& clip) {
  if (clip.channels < 1 || clip.channels > 8) return "unsupported channel count";
  if (clip.sampleRate < 1000 || clip.sampleRate > 384000) return "unsupported sample rate";
  if (clip.samples.empty()) return "no samples";
  if (clip.samples.size() % std::size_t(clip.channels) != 0) return "samples not a whole number of frames";
  if (clip.samples.size() > (std::size_t(1) << 30)) return "too long";
  return nullptr;
}

// A valid clip as a little-endian 16-bit PCM WAV file in memory, so SDL_mixer converts it to the device format.
std::vector<uint8_t> ClipToWav(const AudioClip& clip) {
  std::vector<uint8_t> wav;
  const auto dataBytes = uint32_t(clip.samples.size() * 2);
  const auto channels = uint16_t(clip.channels);
  const auto rate = uint32_t(clip.sampleRate);
  wav.reserve(44 + dataBytes);
  for (char c : {'R', 'I', 'F', 'F'}) wav.push_back(uint8_t(c));
  Put32(wav, 36 + dataBytes);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) wav.push_back(uint8_t(c));
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, channels);
  Put32(wav, rate);
  Put32(wav, rate * channels * 2);
  Put16(wav, uint16_t(channels * 2));
  Put16(wav, 16);
  for (char c : {'d', 'a', 't', 'a'}) wav.push_back(uint8_t(c));
  Put32(wav, dataBytes);
  for (int16_t s : clip.samples) Put16(wav, uint16_t(s));
  return wav;
}

}  // namespace

struct SdlAudioServer::Impl {
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    ObjectId owner;          // empty: free
    AudioClipPtr clip;       // kept alive while assigned
    uint64_t startedAt = 0;  // play counter, to find the oldest
  };

  explicit Impl(Runtime& runtime) : silent(runtime) {}

  HeadlessAudioServer silent;  // timing stand-in while no mixer is open
  bool open = false;
  bool initedAudio = false;
  std::string driver;
  std::string error;
  std::unordered_map<const AudioClip*, Chunk> chunks;
  std::unordered_map<ObjectId, int> channelOf;
  std::vector<Channel> channels;
  uint64_t playCounter = 0;
  bool warnedPlayFailure = false;

  // Empty on success, else why it failed.
  std::string TryOpen() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Reason(SDL_GetError());
      initedAudio = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return Reason(Mix_GetError());
    return {};
  }

  void Open() {
    const std::string quiet = QuietAudioDriverOrder(ThisAudioMachine());
    if (!quiet.empty()) {
      LOG_DEBUG("audio: no ALSA device here; trying the drivers {}", quiet);
      SDL_SetHint(SDL_HINT_AUDIODRIVER, quiet.c_str());
    }
    const std::string first = TryOpen();
    if (!first.empty()) {
      // No usable device (no sound card, no server): SDL's dummy driver keeps real timing without sound.
      if (initedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedAudio = false;
      }
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      const std::string second = TryOpen();
      if (!second.empty()) {
        if (initedAudio) {
          SDL_QuitSubSystem(SDL_INIT_AUDIO);
          initedAudio = false;
        }
        error = first + "; dummy driver: " + second;
        LOG_WARN("no audio device ({}): sound is off", error);
        return;
      }
      LOG_WARN("no audio device ({}): sound is off (silent driver)", first);
    }
    open = true;
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    channels.resize(std::size_t(Mix_AllocateChannels(kFirstChannels)));
  }

  void Close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
    chunks.clear();
    channels.clear();
    channelOf.clear();
    Mix_CloseAudio();
    open = false;
    if (initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio = false;
  }

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) {
      if (!it->second.clip.expired()) return it->second.chunk;
      Mix_FreeChunk(it->second.chunk);  // a dead clip's chunk at a reused address
      chunks.erase(it);
    }
    std::string why;
    Mix_Chunk* chunk = nullptr;
    if (const char* problem = ClipProblem(*clip)) {
      why = problem;
    } else {
      const std::vector<uint8_t> wav = ClipToWav(*clip);
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
      if (!chunk) why = Mix_GetError();
    }
    if (!chunk) {
      LOG_WARN("audio clip \"{}\" cannot be played: {}", clip->name, why);
      return nullptr;
    }
    chunks[clip.get()] = {clip, chunk};
    return chunk;
  }

  void FreeDeadChunks() {
    for (auto it = chunks.begin(); it != chunks.end();) {
      if (it->second.clip.expired()) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks.erase(it);
      } else {
        ++it;
      }
    }
  }

  int Find(ObjectId voice) const {
    auto it = channelOf.find(voice);
    return it == channelOf.end() ? -1 : it->second;
  }

  void Unassign(int ch) {
    Mix_HaltChannel(ch);
    channelOf.erase(channels[std::size_t(ch)].owner);
    channels[std::size_t(ch)] = Channel{};
  }

  int Assign(ObjectId voice) {
    if (int ch = Find(voice); ch >= 0) return ch;
    int chosen = -1;
    for (std::size_t i = 0; i < channels.size() && chosen < 0; ++i)
      if (!channels[i].owner) chosen = int(i);
    if (chosen < 0 && int(channels.size()) < kMaxChannels) {
      const int before = int(channels.size());
      const int now = Mix_AllocateChannels(std::min(kMaxChannels, std::max(kFirstChannels, before * 2)));
      if (now > before) {
        channels.resize(std::size_t(now));
        chosen = before;
      }
    }
    if (chosen < 0) {  // every channel has a source: take an idle one, else the one playing longest
      for (std::size_t i = 0; i < channels.size(); ++i) {
        if (Mix_Playing(int(i))) continue;
        if (chosen < 0 || channels[i].startedAt < channels[std::size_t(chosen)].startedAt) chosen = int(i);
      }
      if (chosen < 0)
        for (std::size_t i = 0; i < channels.size(); ++i)
          if (chosen < 0 || channels[i].startedAt < channels[std::size_t(chosen)].startedAt) chosen = int(i);
      if (chosen < 0) return -1;
      Unassign(chosen);
    }
    channels[std::size_t(chosen)].owner = voice;
    channelOf[voice] = chosen;
    return chosen;
  }
};

#ifdef __EMSCRIPTEN__
namespace {

// A page's sound may start only in the player's first touch, click or key (the browser keeps an audio
// context made earlier suspended): the device is opened right there, which also keeps the making of
// the audio context out of the game's start. Until then every voice plays silently.
SdlAudioServer* waitingForGesture = nullptr;  // forgotten when it goes first

EM_JS(void, mt_open_audio_at_first_gesture, (), {
  var kinds = ['pointerup', 'touchend', 'mousedown', 'keydown'];
  var once = function () {
    kinds.forEach(function (kind) { window.removeEventListener(kind, once, true); });
    _mt_open_audio();
  };
  kinds.forEach(function (kind) { window.addEventListener(kind, once, true); });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void mt_open_audio() {
  if (waitingForGesture) waitingForGesture->OpenDevice();
  waitingForGesture = nullptr;
}

SdlAudioServer::SdlAudioServer(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
  waitingForGesture = this;
  mt_open_audio_at_first_gesture();
}
#else
SdlAudioServer::SdlAudioServer(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) { impl_->Open(); }
#endif

SdlAudioServer::~SdlAudioServer() {
#ifdef __EMSCRIPTEN__
  if (waitingForGesture == this) waitingForGesture = nullptr;
#endif
  impl_->Close();
}

void SdlAudioServer::OpenDevice() {
  if (!impl_->open && impl_->error.empty()) impl_->Open();
}

bool SdlAudioServer::IsOpen() const { return impl_->open; }
std::string SdlAudioServer::DriverName() const { return impl_->open ? impl_->driver : std::string(); }
const std::string& SdlAudioServer::OpenError() const { return impl_->error; }

void SdlAudioServer::Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.Play(voice, clip, loop, volume);
  if (!clip) return Stop(voice);
  Mix_Chunk* chunk = m.ChunkFor(clip);
  if (!chunk) return Stop(voice);
  const int ch = m.Assign(voice);
  if (ch < 0) return;
  Impl::Channel& c = m.channels[std::size_t(ch)];
  c.clip = clip;
  c.startedAt = ++m.playCounter;
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0 && !m.warnedPlayFailure) {
    m.warnedPlayFailure = true;
    LOG_WARN("audio clip \"{}\" did not start: {}", clip->name, Mix_GetError());
  }
}

void SdlAudioServer::Stop(ObjectId voice) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.Stop(voice);
  if (int ch = m.Find(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudioServer::SetVolume(ObjectId voice, float volume) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.SetVolume(voice, volume);
  if (int ch = m.Find(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudioServer::IsPlaying(ObjectId voice) const {
  const Impl& m = *impl_;
  if (!m.open) return m.silent.IsPlaying(voice);
  const int ch = m.Find(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioServer::Release(ObjectId voice) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.Release(voice);
  if (int ch = m.Find(voice); ch >= 0) m.Unassign(ch);
}

void SdlAudioServer::EndFrame() {
  if (impl_->open) impl_->FreeDeadChunks();
}

AudioServer* InstallSdlAudio(Runtime& runtime) {
  if (AudioServer* existing = runtime.GetServer<AudioServer>()) return existing;
  return &runtime.AddServer<AudioServer>(std::make_unique<SdlAudioServer>(runtime));
}

}  // namespace engine
