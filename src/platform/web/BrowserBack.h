#pragma once
// Android's back gesture in the browser is the page's history going back: with nothing to go back to,
// it would leave the game, in the middle of a level too. The page keeps one entry of its own on top of
// the history (added at the player's first touch: browsers skip entries made without one), and each
// back gesture takes that entry, puts it back and reaches the game as the back key (SDLK_AC_BACK, what
// SDL sends for Android's back button): the game closes its open panel or dialog, as with Escape.
// Browser only.
namespace engine {

void ForwardBrowserBackToGame();

}  // namespace engine
