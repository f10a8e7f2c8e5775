#pragma once
// Every button of a scene gives a click when pressed, except those that play a sound of their own.
#include <vector>

namespace engine {
class Runtime;
class UIButton;
}  // namespace engine
class GameSetting;

namespace scenes {

// Binds the sound data's click to every button now in the scene (inactive ones too) but `ownSound`. The
// click plays on one source at the scene's root, so a button that closes its own panel is still heard.
void AddButtonClicks(engine::Runtime& rt, GameSetting& setting, const std::vector<const engine::UIButton*>& ownSound);

}  // namespace scenes
