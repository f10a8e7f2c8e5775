#include "platform/sdl/SdlAudio.h"

#include "platform/audio/SoundMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/sdl/AudioDriverOrder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::string Reason(const char* error) { return error && *error ? error : "unknown error"; }

}  // namespace

struct SdlAudioServer::Impl {
  explicit Impl(Runtime& runtime) : silent(runtime) {}

  HeadlessAudioServer silent;  // timing stand-in while no mixer is open
  bool open = false;
  bool initedAudio = false;
  std::string driver;
  std::string error;
  // The mixer runs on the audio thread (inside SDL_mixer's callback); every call into it holds `lock`.
  std::mutex lock;
  std::unique_ptr<SoundMixer> mixer;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  std::vector<float> scratch;

  // Empty on success, else why it failed.
  std::string TryOpen() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Reason(SDL_GetError());
      initedAudio = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) return Reason(Mix_GetError());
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
    int rate = MIX_DEFAULT_FREQUENCY;
    Mix_QuerySpec(&rate, &format, &channels);
    SoundMixer::Settings settings;
    settings.sampleRate = rate;
    settings.channels = std::clamp(channels, 1, 8);
    channels = settings.channels;
    mixer = std::make_unique<SoundMixer>(settings);
    // Our mixer makes the whole stream; SDL_mixer's own channels stay unused.
    Mix_HookMusic(&Impl::Fill, this);
  }

  static void SDLCALL Fill(void* self, Uint8* stream, int bytes) { static_cast<Impl*>(self)->FillStream(stream, bytes); }

  void FillStream(Uint8* stream, int bytes) {
    const bool f32 = format == AUDIO_F32SYS;
    const std::size_t sampleBytes = f32 ? 4 : 2;
    if (bytes <= 0 || (!f32 && format != AUDIO_S16SYS)) {
      if (bytes > 0) std::memset(stream, 0, std::size_t(bytes));
      return;
    }
    const std::size_t samples = std::size_t(bytes) / sampleBytes;
    const std::size_t frames = samples / std::size_t(channels);
    {
      std::lock_guard<std::mutex> guard(lock);
      scratch.resize(frames * std::size_t(channels));
      mixer->Render(scratch.data(), frames);
    }
    if (f32) {
      std::memcpy(stream, scratch.data(), scratch.size() * 4);
    } else {
      auto* out = reinterpret_cast<int16_t*>(stream);
      for (std::size_t i = 0; i < scratch.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(scratch[i], -1.0f, 1.0f) * 32767.0f));
    }
    const std::size_t written = scratch.size() * sampleBytes;
    if (written < std::size_t(bytes)) std::memset(stream + written, 0, std::size_t(bytes) - written);
  }

  void Close() {
    if (!open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    mixer.reset();
    open = false;
    if (initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedAudio = false;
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
  std::lock_guard<std::mutex> guard(m.lock);
  m.mixer->Play(voice, clip, loop, volume);
}

void SdlAudioServer::Stop(ObjectId voice) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.Stop(voice);
  std::lock_guard<std::mutex> guard(m.lock);
  m.mixer->Stop(voice);
}

void SdlAudioServer::SetVolume(ObjectId voice, float volume) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.SetVolume(voice, volume);
  std::lock_guard<std::mutex> guard(m.lock);
  m.mixer->SetVolume(voice, volume);
}

bool SdlAudioServer::IsPlaying(ObjectId voice) const {
  Impl& m = *impl_;
  if (!m.open) return m.silent.IsPlaying(voice);
  std::lock_guard<std::mutex> guard(m.lock);
  return m.mixer->IsPlaying(voice);
}

void SdlAudioServer::Release(ObjectId voice) {
  Impl& m = *impl_;
  if (!m.open) return m.silent.Release(voice);
  std::lock_guard<std::mutex> guard(m.lock);
  m.mixer->Release(voice);
}

AudioServer* InstallSdlAudio(Runtime& runtime) {
  if (AudioServer* existing = runtime.GetServer<AudioServer>()) return existing;
  return &runtime.AddServer<AudioServer>(std::make_unique<SdlAudioServer>(runtime));
}

}  // namespace engine
