#include "platform/sdl/SdlInput.h"

#include "platform/core/Runtime.h"
#include "platform/input/BoundedPointerQueue.h"
#include "platform/ui/UiInputInstall.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {

bool IsPointerEvent(Uint32 type) {
  switch (type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

// Escape and the Android back key are the game's "back" (InputState::PressBack).
bool IsBackKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && !e.key.repeat &&
         (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK);
}

Uint32 WindowIdOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    default: return e.tfinger.windowID;
  }
}

bool IsMotion(const SDL_Event& e) { return e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION; }

// Both motions move one pointer: the same mouse, or the same finger, in the same window.
bool SameMotionStream(const SDL_Event& a, const SDL_Event& b) {
  if (a.type != b.type || WindowIdOf(a) != WindowIdOf(b)) return false;
  if (a.type == SDL_MOUSEMOTION) return a.motion.which == b.motion.which;
  return a.tfinger.touchId == b.tfinger.touchId && a.tfinger.fingerId == b.tfinger.fingerId;
}

}  // namespace

// ---------------------------------------------------------------- translation

bool SdlPointerTranslator::Translate(const SDL_Event& event, const SdlViewport& viewport,
                                     std::vector<PointerEvent>& out) {
  const float pw = float(viewport.pixelWidth), ph = float(viewport.pixelHeight);
  if (!(pw > 0 && ph > 0)) return false;
  const float ww = viewport.windowWidth > 0 ? float(viewport.windowWidth) : pw;
  const float wh = viewport.windowHeight > 0 ? float(viewport.windowHeight) : ph;
  // Window coordinates run from the top left in window units; ours from the bottom left in pixels.
  auto mouse = [&](int x, int y) { return glm::vec2((float(x) + 0.5f) * pw / ww, ph - (float(y) + 0.5f) * ph / wh); };
  auto finger = [&](float x, float y) { return glm::vec2(x * pw, (1.0f - y) * ph); };
  auto emit = [&](PointerEventType type, glm::vec2 p) {
    out.push_back({type, p});
    return true;
  };

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      if (fingerHeld_ || mouseHeld_) return false;
      mouseHeld_ = true;
      return emit(PointerEventType::Down, mouse(event.button.x, event.button.y));
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      if (!mouseHeld_) return false;
      mouseHeld_ = false;
      return emit(PointerEventType::Up, mouse(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return false;
      return emit(PointerEventType::Move, mouse(event.motion.x, event.motion.y));
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerHeld_ || mouseHeld_) return false;
      fingerHeld_ = true;
      finger_ = event.tfinger.fingerId;
      return emit(PointerEventType::Down, finger(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerHeld_ || event.tfinger.fingerId != finger_) return false;
      return emit(PointerEventType::Move, finger(event.tfinger.x, event.tfinger.y));
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerHeld_ || event.tfinger.fingerId != finger_) return false;
      fingerHeld_ = false;
      return emit(PointerEventType::Up, finger(event.tfinger.x, event.tfinger.y));
    default:
      return false;
  }
}

// ---------------------------------------------------------------- source

// Filled by SDL's event watch (on whichever thread pushes events), drained on the main thread. Nobody
// draining (a long stall) must not grow it forever, nor lose the release that ends a drag.
struct SdlPointerSource::Queue {
  static constexpr std::size_t kCapacity = 4096;
  std::mutex mutex;
  std::vector<SDL_Event> events;

  static int Watch(void* user, SDL_Event* event) {
    if (event && (IsPointerEvent(event->type) || IsBackKey(*event))) {
      auto* q = static_cast<Queue*>(user);
      std::lock_guard lock(q->mutex);
      PushBounded(q->events, *event, kCapacity, IsMotion, SameMotionStream);
    }
    return 0;
  }
};

SdlPointerSource::SdlPointerSource(Runtime& runtime) : runtime_(runtime), queue_(std::make_unique<Queue>()) {
  SDL_AddEventWatch(&Queue::Watch, queue_.get());
}

SdlPointerSource::~SdlPointerSource() { SDL_DelEventWatch(&Queue::Watch, queue_.get()); }

void SdlPointerSource::Poll(std::vector<PointerEvent>& out) {
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();  // the watch sees them; they stay queued for the window loop
  {
    std::lock_guard lock(queue_->mutex);
    drained_.swap(queue_->events);  // both buffers keep their capacity: no allocation per frame
  }
  const ScreenInfo& screen = runtime_.Screen();
  for (const SDL_Event& e : drained_) {
    if (IsBackKey(e)) {
      runtime_.Input().PressBack();
      continue;
    }
    SdlViewport vp{screen.width, screen.height, screen.width, screen.height};
    if (SDL_Window* window = SDL_GetWindowFromID(WindowIdOf(e))) SDL_GetWindowSize(window, &vp.windowWidth, &vp.windowHeight);
    translator_.Translate(e, vp, out);
  }
  drained_.clear();
}

PointerInput* InstallSdlInput(Runtime& runtime) {
  PointerInput* pointer = InstallUiInput(runtime).pointer;
  pointer->AddSource(std::make_unique<SdlPointerSource>(runtime));
  return pointer;
}

}  // namespace engine
