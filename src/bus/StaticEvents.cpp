/*
 * Adds up the handler counts of the ball, tutorial and currency groups and of the members held by
 * StaticEvents itself, camera events included. It only reads, so totals taken before and after a
 * scene show whether a handler stayed subscribed.
 */
#include "bus/StaticEvents.h"

std::size_t StaticEvents::TotalSubscriptions() {
  const auto& b = BallEvents;
  const auto& t = TutorialEvents;
  const auto& c = CurrencyEvent;
  return b.CreateBallEvent.Count() + b.BallSpawnEvent.Count() + b.BallDeathEvent.Count() +
         b.MakeBallImuneToDamageEvent.Count() + t.TutorialGameEvent.Count() + t.Tutorial1Event.Count() +
         MergeEvent.Count() + PurchaseEvent.Count() + WinEvent.Count() + LoseEvent.Count() +
         getCameraEvent.Count() + CameraEntryEvent.Count() + CameraFollowEvent.Count() + PreStartGameEvent.Count() + StartGameEvent.Count() +
         c.LoseLevelCurrency.Count() + c.AddCurrency.Count() + c.SubtractCurrency.Count() +
         c.UpdateCurrency.Count() + c.SaveCurrency.Count() + c.Currency_Animation_Event.Count() +
         c.Array_Of_Currency_Animation_Event.Count();
}
