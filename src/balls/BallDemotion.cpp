#include "balls/BallDemotion.h"

#include "balls/BallController.h"
#include "balls/BallHealth.h"
#include "balls/BallLevelController.h"
#include "platform/core/FloatToInt.h"
#include "platform/core/SceneObject.h"

#include <cmath>

void DemoteBallOneLevel(engine::SceneObject* ball) {
  if (!ball) return;
  auto* controller = ball->GetComponent<BallController>();
  if (!controller) return;
  const int L = controller->GetLevel();
  if (L < 2) return;
  auto* levels = ball->GetComponent<BallLevelController>();
  if (!levels) return;
  const int h = engine::FloatToInt32(2.0f * std::pow(2.0f, float(L - 2))) - 1;
  if (auto* health = ball->GetComponent<BallHealth>()) health->SetTotalHealth(h);
  levels->ChangeLevel(L - 1, h);
}

void BallController::DemoteOneLevel() { DemoteBallOneLevel(&Owner()); }
