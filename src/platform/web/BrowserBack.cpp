#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserBack.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

namespace {

void PushBackKey(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.windowID = 0;
  SDL_PushEvent(&event);
}

EM_JS(void, mt_listen_for_back, (), {
  var guarded = false;
  function guard() {
    if (guarded) return;
    guarded = true;
    history.pushState({ mtGuard: true }, '');
  }
  // Made in the player's first touch, click or key (the events that count as the user's activation):
  // an entry made without one is skipped by the browser's back. The one put back after a back gesture
  // counts again from the player's next touch.
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, guard, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!guarded) return;
    guarded = false;
    guard();
    _mt_browser_back();
  });
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void mt_browser_back() {
  LOG_INFO("input: the browser's back gesture, as the back key");
  PushBackKey(SDL_KEYDOWN);
  PushBackKey(SDL_KEYUP);
}

namespace engine {

void ForwardBrowserBackToGame() { mt_listen_for_back(); }

}  // namespace engine
#endif
