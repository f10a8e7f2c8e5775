#pragma once
// The static event bus through which the game's components talk across subsystems.
// Components subscribe their handlers when enabled and remove exactly those when disabled;
// handlers run synchronously in subscription order inside the raise.
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"

namespace engine {
class SceneObject;
class Camera;
}  // namespace engine
class Mergeable;

struct BallEvents_ {
  engine::Event<void(glm::vec3 position, int ballLevel)> CreateBallEvent;
  engine::Event<void(Mergeable* ball, glm::vec3 target)> BallSpawnEvent;
  engine::Event<void(engine::SceneObject* ball)> BallDeathEvent;
  engine::Event<void()> MakeBallImuneToDamageEvent;
};

struct TutorialEvents_ {
  engine::Event<void()> TutorialGameEvent;
  engine::Event<void()> Tutorial1Event;
};

struct CurrencyEvent_ {
  engine::Event<void()> LoseLevelCurrency;
  engine::Event<void(int amount, engine::SceneObject* source, float delay)> AddCurrency;
  engine::Event<void(int amount)> SubtractCurrency;
  engine::Event<void()> UpdateCurrency;
  engine::Event<void()> SaveCurrency;
  engine::Event<void(engine::SceneObject* startParent, engine::SceneObject* endParent, int amount, float delay)>
      Currency_Animation_Event;
  engine::Event<void(int value, engine::SceneObject* startParent, engine::SceneObject* endParent, int amount,
                     float delay)>
      Array_Of_Currency_Animation_Event;
};

struct StaticEvents {
  static inline BallEvents_ BallEvents;
  static inline TutorialEvents_ TutorialEvents;
  static inline engine::Event<void(engine::SceneObject* mergedBall)> MergeEvent;
  static inline engine::Event<void()> PurchaseEvent;
  static inline engine::Event<void(float delay)> WinEvent;
  static inline engine::Event<void(float delay)> LoseEvent;
  // Query: the play camera (none without a handler).
  static inline engine::Event<engine::Camera*()> getCameraEvent;
  // The camera's entry into play: it glides to the play view and then follows `firstRow` (the tower's top).
  static inline engine::Event<void(engine::SceneObject* firstRow)> CameraEntryEvent;
  // The camera's follow moves on to `row` (the row below a broken one).
  static inline engine::Event<void(engine::SceneObject* row)> CameraFollowEvent;
  static inline engine::Event<void()> PreStartGameEvent;
  static inline engine::Event<void()> StartGameEvent;
  static inline CurrencyEvent_ CurrencyEvent;

  // Number of subscriptions over every member; tests use it to prove nothing is left behind.
  static std::size_t TotalSubscriptions();
};
