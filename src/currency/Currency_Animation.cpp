#include "currency/Currency_Animation.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "bus/SoundDataAsset.h"

#include <algorithm>

namespace {

// Where every coin lands, seen from its destination.
constexpr glm::vec3 kLanding{-93.0f, 0.0f, 0.0f};

constexpr float kCoinFlight3D = 0.25f;
constexpr float kCoinStartScale3D = 250.0f;
constexpr float kCoinEndScale3D = 25.0f;

constexpr float kCoinFlight2D = 1.0f;
constexpr float kCoinStartScale2D = 2.0f;
constexpr float kCoinEndScale2D = 1.0f;
constexpr float kCoinScatter2D = 10.0f;  // flat coins start up to this far from the source's origin

constexpr float kPopScale = 1.1f;
constexpr glm::vec2 kCounterOnWinScreen{-125.0f, -151.0f};

// At the end of its flight a coin is switched off (never reused).
void Fly(engine::SceneObject& coin, float duration, engine::Ease ease, float endScale, float delay) {
  engine::Transform& t = coin.GetTransform();
  const engine::Ref<engine::SceneObject> flown(&coin);
  engine::tween::MoveLocal(t, kLanding, duration).SetEase(ease).SetDelay(delay).OnComplete([flown] {
    if (flown) flown->SetActive(false);
  });
  engine::tween::Scale(t, glm::vec3(endScale), duration).SetEase(engine::Ease::Linear).SetDelay(delay);
}

}  // namespace

void Currency_Animation::OnCreate() { instance = this; }

void Currency_Animation::OnEnable() {
  auto& events = StaticEvents::CurrencyEvent;
  events.Currency_Animation_Event.Subscribe<&Currency_Animation::PlayCurrencyAnimation>(this);
  events.Array_Of_Currency_Animation_Event.Subscribe<&Currency_Animation::Array_Of_Currency_Animation>(this);
}

void Currency_Animation::OnDisable() {
  auto& events = StaticEvents::CurrencyEvent;
  events.Currency_Animation_Event.Unsubscribe<&Currency_Animation::PlayCurrencyAnimation>(this);
  events.Array_Of_Currency_Animation_Event.Unsubscribe<&Currency_Animation::Array_Of_Currency_Animation>(this);
  if (CurrencyImage) engine::tween::PauseTweensOf(CurrencyImage->GetTransform());
}

engine::SceneObject* Currency_Animation::LaunchCoin(const engine::Ref<engine::SceneObject>& coinTemplate,
                                                    const char* kind, engine::SceneObject* initialParent,
                                                    engine::SceneObject* FinalParent, const glm::vec3& sourceLocal) {
  const engine::SceneObject* original = coinTemplate.Get();
  if (!original) {
    LOG_ERROR("coin animation has no {} coin template; coin skipped", kind);
    return nullptr;
  }
  if (!initialParent || !FinalParent) {
    LOG_WARN("{} coin asked to fly without a {}; coin skipped", kind, initialParent ? "destination" : "source");
    return nullptr;
  }
  // Attached to the source, then handed to the destination where it stands: its local position is the
  // source seen from the destination, so it flies from there to the counter.
  const glm::vec3 start = initialParent->GetTransform().TransformPoint(sourceLocal);
  engine::SceneObject* coin =
      engine::Runtime::Current().Instantiate(*original, start, FinalParent->GetTransform().Rotation(), FinalParent);
  coin->SetActive(true);
  return coin;
}

void Currency_Animation::PlayCurrencyAnimation(engine::SceneObject* initialParent, engine::SceneObject* FinalParent,
                                               int amount, float delay) {
  engine::SceneObject* coin = LaunchCoin(Template, "3D", initialParent, FinalParent, glm::vec3(0.0f));
  if (!coin) return;
  const float r = engine::Random::Shared().Range(0.0f, 180.0f);
  coin->GetTransform().SetLocalEulerAngles(glm::vec3(r));
  coin->GetTransform().SetLocalScale(glm::vec3(kCoinStartScale3D));
  Fly(*coin, kCoinFlight3D, engine::Ease::Linear, kCoinEndScale3D, delay);
  PopCounter(kCoinFlight3D, delay);
  PlayGoldSound();
}

void Currency_Animation::PlayCurrencyAnimation_2D(engine::SceneObject* initialParent,
                                                  engine::SceneObject* FinalParent, int amount, float delay) {
  engine::Random& random = engine::Random::Shared();
  glm::vec3 scatter;
  scatter.x = random.Range(0.0f, kCoinScatter2D);
  scatter.y = random.Range(0.0f, kCoinScatter2D);
  scatter.z = random.Range(0.0f, kCoinScatter2D);
  engine::SceneObject* coin = LaunchCoin(Template2D, "flat", initialParent, FinalParent, scatter);
  if (!coin) return;
  coin->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
  coin->GetTransform().SetLocalScale(glm::vec3(kCoinStartScale2D));
  Fly(*coin, kCoinFlight2D, engine::Ease::InBack, kCoinEndScale2D, delay);
  PopCounter(kCoinFlight2D, delay);
  PlayGoldSound();
}

void Currency_Animation::Array_Of_Currency_Animation(int value, engine::SceneObject* initialParent,
                                                     engine::SceneObject* FinalParent, int amount, float delay) {
  gol = true;
  const int count = std::min(value, kMaxBurstCoins);
  for (int i = 0; i < count; ++i)
    PlayCurrencyAnimation_2D(initialParent, FinalParent, amount, delay + kBurstSpacing * float(i));
  MoveCounterOntoWinScreen();
}

// Every coin restarts the pop from full size; it then rests at the popped size until the next coin.
void Currency_Animation::PopCounter(float duration, float delay) {
  if (!CurrencyImage) return;
  engine::Transform& icon = CurrencyImage->GetTransform();
  engine::tween::PauseTweensOf(icon);
  icon.SetLocalScale(glm::vec3(1.0f));
  engine::tween::Scale(icon, glm::vec3(kPopScale), duration).SetEase(engine::Ease::OutBack).SetDelay(delay).SetLoops(1);
}

void Currency_Animation::PlayGoldSound() {
  if (!gameSetting || !gameSetting->SoundData) {
    if (!reportedNoSound_) LOG_ERROR("coin animation has no sound data; coins fly silently");
    reportedNoSound_ = true;
    return;
  }
  gameSetting->SoundData->PlayGoldSound(AS.Get());
}

// Drawn above the rest of the win screen from now on.
void Currency_Animation::MoveCounterOntoWinScreen() {
  engine::RectTransform* background = CurrencyBG.Get();
  engine::Canvas* canvas = WinCanvas.Get();
  if (!background || !canvas) {
    LOG_WARN("coin burst cannot bring the gold counter onto the win screen: no {}",
             background ? "win canvas" : "counter background");
    return;
  }
  background->Owner().SetParent(&canvas->Owner(), true);
  background->SetAnchoredPosition(kCounterOnWinScreen);
  background->GetTransform().SetAsLastSibling();
}
