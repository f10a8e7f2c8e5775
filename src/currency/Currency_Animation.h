#pragma once
// Earned gold shown as coins flying to a gold counter: a 3D coin from a golden slab to the HUD counter,
// or a burst of up to five flat coins on the level-complete screen. Every coin pops the counter icon and
// plays the gold sound. Decoration only: the balance itself changes through the currency events.
// Coins are fresh copies of their template and are left deactivated after their flight.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
class AudioSource;
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace engine
class GameSetting;

class Currency_Animation : public engine::Component {
  ENGINE_COMPONENT(Currency_Animation)
 public:
  // The animation of the running scene (absent once it is destroyed); golden slabs call it through this.
  static inline engine::Ref<Currency_Animation> instance;

  static constexpr int kMaxBurstCoins = 5;
  static constexpr float kBurstSpacing = 0.1f;  // seconds between the coins of a burst

  engine::Ref<engine::SceneObject> Template;        // the 3D coin
  engine::Ref<engine::SceneObject> Template2D;      // the flat coin
  engine::Ref<engine::RectTransform> CurrencyBG;    // counter background, put on the win screen by a burst
  engine::Ref<engine::Canvas> WinCanvas;            // the level-complete screen
  engine::Ref<engine::SceneObject> CurrencyImage;   // the counter icon that pops per coin
  GameSetting* gameSetting = nullptr;               // gives the sound data
  engine::Ref<engine::AudioSource> AS;              // plays the gold sound
  bool gol = false;                                 // a burst has been played

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // One 3D coin from initialParent to FinalParent, starting after `delay`. `amount` is not used.
  void PlayCurrencyAnimation(engine::SceneObject* initialParent, engine::SceneObject* FinalParent, int amount,
                             float delay);
  // One flat coin, starting after `delay`. `amount` is not used.
  void PlayCurrencyAnimation_2D(engine::SceneObject* initialParent, engine::SceneObject* FinalParent, int amount,
                                float delay);
  // min(value, 5) flat coins 0.1 s apart from `delay` on, then the counter background onto the win screen.
  void Array_Of_Currency_Animation(int value, engine::SceneObject* initialParent, engine::SceneObject* FinalParent,
                                   int amount, float delay);

 private:
  // A copy of `coinTemplate` under FinalParent, placed where `sourceLocal` of initialParent lies; null
  // (with a log line) when a template or parent is missing.
  engine::SceneObject* LaunchCoin(const engine::Ref<engine::SceneObject>& coinTemplate, const char* kind,
                                  engine::SceneObject* initialParent, engine::SceneObject* FinalParent,
                                  const glm::vec3& sourceLocal);
  void PopCounter(float duration, float delay);
  void PlayGoldSound();
  void MoveCounterOntoWinScreen();
  bool reportedNoSound_ = false;
};
