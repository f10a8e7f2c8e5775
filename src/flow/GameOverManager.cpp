#include "flow/GameOverManager.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTweens.h"
#include "platform/tween/Tweens.h"
#include "report/CustomAnalytics.h"
#include "save/GameData.h"
#include "view/CameraManager.h"
#include "view/GameOver_UI.h"
#include "bus/SoundDataAsset.h"

namespace {
constexpr const char* kPlayScene = "GamePlay";
}

void GameOverManager::OnEnable() { StaticEvents::LoseEvent.Subscribe<&GameOverManager::GameOver>(this); }

void GameOverManager::OnDisable() { StaticEvents::LoseEvent.Unsubscribe<&GameOverManager::GameOver>(this); }

void GameOverManager::GameOver(float time) {
  if (!gameSetting) {
    LOG_ERROR("game-over manager has no game setting; the loss is not taken");
    return;
  }
  if (gameSetting->IsGameDecisionStatus()) return;
  if (gameSetting->SoundData) gameSetting->SoundData->PlayLevelFailSound(AS.Get());
  gameSetting->Set_GameStatus(GameSetting::Status::GameOver);
  StopRoutine(GameOverCor);
  GameOverCor = StartRoutine(GameOverRoutine(time));
  CustomAnalytics::GameOver(gameSetting->gameData ? gameSetting->gameData->GetLevelNumber() : 1);
}

engine::Routine GameOverManager::GameOverRoutine(float time) {
  co_await engine::WaitSeconds{time};
  const int reward = engine::Random::Shared().Range(kRewardMin, kRewardMax + 1);
  StaticEvents::CurrencyEvent.AddCurrency.Raise(reward, nullptr, 0.0f);
  StaticEvents::CurrencyEvent.SaveCurrency.Raise();
  if (GameOver_UI* view = gameOver_UI.Get()) view->ShowDialogue(reward);

  if (engine::Camera* camera = StaticEvents::getCameraEvent.Raise().value_or(nullptr)) {
    FlyOut(*camera);
  } else {
    LOG_WARN("game over finds no camera; reloading the level without the fly-out");
  }
  co_await engine::WaitSeconds{kFlightSeconds + kReloadGrace};
  if (!reloadAsked_) {
    reloadAsked_ = true;
    engine::Runtime::Current().Scenes().LoadScene(kPlayScene);
  }
}

void GameOverManager::FlyOut(engine::Camera& camera) {
  engine::Transform& t = camera.GetTransform();
  engine::tween::PauseTweensOf(t);
  engine::tween::PauseTweensOf(camera);  // the field-of-view glide of the play start
  engine::tween::FieldOfView(camera, outFieldOfView, kFieldOfViewSeconds).SetEase(engine::Ease::Linear);
  engine::Ref<GameOverManager> self = this;
  engine::tween::Move(t, outPosition, kFlightSeconds)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self] {
        GameOverManager* manager = self.Get();
        if (!manager || manager->reloadAsked_) return;
        manager->reloadAsked_ = true;
        engine::Runtime::Current().Scenes().LoadScene(kPlayScene);
      });
  engine::tween::Rotate(t, outEuler, kFlightSeconds).SetEase(engine::Ease::OutQuad);
  // The play view's slide under the HUD goes with the flight, so the table is framed as before play.
  if (auto* manager = camera.Owner().GetComponent<CameraManager>())
    manager->LeavePlay(kFlightSeconds, engine::Ease::OutQuad);
}
