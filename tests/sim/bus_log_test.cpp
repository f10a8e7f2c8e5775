// The bus log hears every member of the bus and writes each raise as recorded plays have it, so a replay
// compares everything the game said.
#include "bus/StaticEvents.h"
#include "merge/Mergeable.h"
#include "platform/core/Runtime.h"
#include "sim/BusLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Member {
  std::string name;
  bool query = false;
  std::function<void()> raise;  // once, with every argument zero or none
  bool camera = false;          // what the camera is told: not logged
};

// Takes the result and argument types from the event's signature. Args{} gives zero for numbers
// and null for pointers, and a result other than void marks the member as a query. The event is
// captured by reference, so it must outlive the Member.
template <class R, class... Args>
Member Entry(std::string name, engine::Event<R(Args...)>& event) {
  return {std::move(name), !std::is_void_v<R>, [&event] { event.Raise(Args{}...); }};
}

std::vector<Member> EveryMember() {
// The name argument carries its own leading dot, or is empty for an event outside a group, so the
// same two tokens give both the text "BallEvents.CreateBallEvent" and the expression that reaches
// the event.
#define MT_BUS_ENTRY(group, name, signature) Entry(#group #name, StaticEvents::group name),
  // The list comes from the bus's own macro, so an event added there is tested without a change
  // here.
  std::vector<Member> logged{MT_BUS_LOGGED_EVENTS(MT_BUS_ENTRY)};
  std::vector<Member> camera{MT_BUS_CAMERA_EVENTS(MT_BUS_ENTRY)};
#undef MT_BUS_ENTRY
  for (Member& m : camera) m.camera = true;
  logged.insert(logged.end(), camera.begin(), camera.end());
  return logged;
}

TEST(BusLog, EveryMemberButTheQueriesIsLoggedOnceARaiseUnderItsName) {
  const std::size_t before = StaticEvents::TotalSubscriptions();
  std::vector<std::string> heard, logged;
  {
    // Lives in an inner block so that its destructor has run before the subscriptions are counted
    // again.
    sim::BusLog log([] { return std::int64_t{7}; });
    log.AddListener([&heard](const sim::BusEvent& e) { heard.push_back(e.name); });
    for (const Member& m : EveryMember()) {
      SCOPED_TRACE(m.name);
      const std::uint64_t count = log.Count();
      m.raise();
      const bool writes = !m.query && !m.camera;
      EXPECT_EQ(log.Count(), count + (writes ? 1 : 0)) << "once a raise; a query or the camera's news is not logged";
      if (writes) logged.push_back(m.name);
    }
  }
  EXPECT_EQ(heard, logged);
  // The 3 is fixed by hand: one query plus two camera members. Adding another of either kind fails
  // here until the number is changed.
  EXPECT_EQ(logged.size(), EveryMember().size() - 3) << "getCameraEvent is the only query, two members the camera's";
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), before) << "the log leaves nothing on the bus";
}

// Lines as recorded plays hold them: a change here makes every earlier recording fail its replay.
TEST(BusLog, LinesKeepTheRecordedForm) {
  engine::Runtime rt;
  engine::SceneObject* slab = rt.CreateObject("Slab_25");
  engine::SceneObject* gold = rt.CreateObject("Gold Image");
  engine::SceneObject* landing = rt.CreateObject("Coin Landing");
  engine::SceneObject* merged = rt.CreateObject("Ball");
  auto* table = merged->AddComponent<Mergeable>();
  // Level and slot differ, so a line that swaps them does not match.
  table->Level = 2;
  table->Index = 3;

  struct Case {
    std::function<void()> raise;
    const char* line;
  };
  // The order matters, because the checks after the loop pick the first two events by position. An
  // event without arguments still has a space after its name.
  const Case cases[] = {
      {[] { StaticEvents::BallEvents.CreateBallEvent.Raise({0, 1.73f, -1.082f}, 1); },
       "BallEvents.CreateBallEvent (0.000, 1.730, -1.082) level 1"},
      {[&] { StaticEvents::BallEvents.BallSpawnEvent.Raise(table, {0, 1.73f, -1.082f}); },
       "BallEvents.BallSpawnEvent level 2 slot 3 to (0.000, 1.730, -1.082)"},
      {[&] { StaticEvents::BallEvents.BallDeathEvent.Raise(merged); }, "BallEvents.BallDeathEvent Ball"},
      {[] { StaticEvents::TutorialEvents.Tutorial1Event.Raise(); }, "TutorialEvents.Tutorial1Event "},
      {[&] { StaticEvents::MergeEvent.Raise(merged); }, "MergeEvent level 2 slot 3"},
      {[] { StaticEvents::LoseEvent.Raise(0.75f); }, "LoseEvent 0.75"},
      {[&] { StaticEvents::CurrencyEvent.AddCurrency.Raise(1, slab, 0); },
       "CurrencyEvent.AddCurrency 1 from Slab_25 after 0.00"},
      {[] { StaticEvents::CurrencyEvent.AddCurrency.Raise(19, nullptr, 0); },
       "CurrencyEvent.AddCurrency 19 from none after 0.00"},
      {[] { StaticEvents::CurrencyEvent.SubtractCurrency.Raise(10); }, "CurrencyEvent.SubtractCurrency 10"},
      {[&] { StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(gold, landing, 1, 0.5f); },
       "CurrencyEvent.Currency_Animation_Event Gold Image -> Coin Landing x1 after 0.50"},
      {[&] { StaticEvents::CurrencyEvent.Array_Of_Currency_Animation_Event.Raise(19, gold, landing, 1, 0); },
       "CurrencyEvent.Array_Of_Currency_Animation_Event 19: Gold Image -> Coin Landing x1 after 0.00"},
  };
  // The clock is constant, so each line starts with "404 " and can be compared as a whole.
  sim::BusLog log([] { return std::int64_t{404}; });
  log.KeepLines(true);
  std::vector<int> levels;
  // Adds one entry per logged event, in the order of the cases, so levels[0] belongs to
  // CreateBallEvent and levels[1] to BallSpawnEvent.
  log.AddListener([&](const sim::BusEvent& e) { levels.push_back(e.ballLevel); });
  for (const Case& c : cases) {
    c.raise();
    // Stops the test before back() is called on an empty list, which would be undefined behaviour.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), std::string("404 ") + c.line);
  }
  EXPECT_EQ(levels[0], 1) << "a falling ball's level goes with its creation";
  EXPECT_EQ(levels[1], 2) << "a table ball's level goes with its send-off";
}

}  // namespace
