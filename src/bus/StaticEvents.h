#pragma once
// The static event bus through which the game's components talk across subsystems.
// Components subscribe their handlers when enabled and remove exactly those when disabled;
// handlers run synchronously in subscription order inside the raise.
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"

#include <cstddef>

namespace engine {
class SceneObject;
class Camera;
}  // namespace engine
class Mergeable;

// Every member of the bus, written once; the records below, TotalSubscriptions and the simulator's bus
// log are made from these lists. X(group, name, signature): `group` is the way to the member's group
// record with its dot (`BallEvents.`), empty for a member of StaticEvents itself, so `#group #name` is
// the member's full name ("BallEvents.CreateBallEvent", "MergeEvent") as the bus log writes it.
#define MT_BUS_BALL_EVENTS(X)                                              \
  X(BallEvents., CreateBallEvent, void(glm::vec3 position, int ballLevel)) \
  X(BallEvents., BallSpawnEvent, void(Mergeable* ball, glm::vec3 target))  \
  X(BallEvents., BallDeathEvent, void(engine::SceneObject* ball))          \
  X(BallEvents., MakeBallImuneToDamageEvent, void())

#define MT_BUS_TUTORIAL_EVENTS(X)               \
  X(TutorialEvents., TutorialGameEvent, void()) \
  X(TutorialEvents., Tutorial1Event, void())

// getCameraEvent is a query: the play camera (none without a handler).
#define MT_BUS_OWN_EVENTS(X)                             \
  X(, MergeEvent, void(engine::SceneObject* mergedBall)) \
  X(, PurchaseEvent, void())                             \
  X(, WinEvent, void(float delay))                       \
  X(, LoseEvent, void(float delay))                      \
  X(, getCameraEvent, engine::Camera*())                 \
  X(, PreStartGameEvent, void())                         \
  X(, StartGameEvent, void())

// What the camera is told: it glides to the play view and then follows `firstRow` (the tower's top); the
// follow moves on to `row` (the row below a broken one). Members of StaticEvents itself. They change nothing
// of the play, so the simulator's bus log leaves them out and plays recorded before they existed replay.
#define MT_BUS_CAMERA_EVENTS(X)                            \
  X(, CameraEntryEvent, void(engine::SceneObject* firstRow)) \
  X(, CameraFollowEvent, void(engine::SceneObject* row))

#define MT_BUS_CURRENCY_EVENTS(X)                                                                               \
  X(CurrencyEvent., LoseLevelCurrency, void())                                                                  \
  X(CurrencyEvent., AddCurrency, void(int amount, engine::SceneObject* source, float delay))                    \
  X(CurrencyEvent., SubtractCurrency, void(int amount))                                                         \
  X(CurrencyEvent., UpdateCurrency, void())                                                                     \
  X(CurrencyEvent., SaveCurrency, void())                                                                       \
  X(CurrencyEvent., Currency_Animation_Event,                                                                   \
    void(engine::SceneObject* startParent, engine::SceneObject* endParent, int amount, float delay))            \
  X(CurrencyEvent., Array_Of_Currency_Animation_Event,                                                          \
    void(int value, engine::SceneObject* startParent, engine::SceneObject* endParent, int amount, float delay))

// What the simulator's bus log writes, and every member.
#define MT_BUS_LOGGED_EVENTS(X) \
  MT_BUS_BALL_EVENTS(X) MT_BUS_TUTORIAL_EVENTS(X) MT_BUS_OWN_EVENTS(X) MT_BUS_CURRENCY_EVENTS(X)
#define MT_BUS_EVENTS(X) MT_BUS_LOGGED_EVENTS(X) MT_BUS_CAMERA_EVENTS(X)

#define MT_BUS_GROUP_MEMBER(group, name, signature) engine::Event<signature> name;
#define MT_BUS_OWN_MEMBER(group, name, signature) static inline engine::Event<signature> name;
#define MT_BUS_COUNT(group, name, signature) +StaticEvents::group name.Count()

struct BallEvents_ {
  MT_BUS_BALL_EVENTS(MT_BUS_GROUP_MEMBER)
};

struct TutorialEvents_ {
  MT_BUS_TUTORIAL_EVENTS(MT_BUS_GROUP_MEMBER)
};

struct CurrencyEvent_ {
  MT_BUS_CURRENCY_EVENTS(MT_BUS_GROUP_MEMBER)
};

struct StaticEvents {
  static inline BallEvents_ BallEvents;
  static inline TutorialEvents_ TutorialEvents;
  MT_BUS_OWN_EVENTS(MT_BUS_OWN_MEMBER)
  MT_BUS_CAMERA_EVENTS(MT_BUS_OWN_MEMBER)
  static inline CurrencyEvent_ CurrencyEvent;

  // Number of subscriptions over every member; tests use it to prove nothing is left behind.
  static std::size_t TotalSubscriptions();
};

inline std::size_t StaticEvents::TotalSubscriptions() { return std::size_t{0} MT_BUS_EVENTS(MT_BUS_COUNT); }

#undef MT_BUS_GROUP_MEMBER
#undef MT_BUS_OWN_MEMBER
#undef MT_BUS_COUNT
