#include "sim/BusLog.h"

#include "bus/StaticEvents.h"
#include "merge/Mergeable.h"
#include "platform/core/SceneObject.h"

#include <fmt/format.h>

namespace sim {
namespace {

std::string Vec(const glm::vec3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }
std::string Name(const engine::SceneObject* o) { return o ? o->Name() : std::string("none"); }

}  // namespace

// Every subscription with a way to undo it; one undo per member.
struct BusLog::Subscriptions {
  std::vector<std::function<void()>> undo;

  template <class Event, class Handler>
  void Add(Event& event, Handler handler) {
    const engine::SubscriptionId id = event.Subscribe(std::move(handler));
    undo.push_back([&event, id] { event.Unsubscribe(id); });
  }
};

BusLog::BusLog(std::function<std::int64_t()> frame) : frame_(std::move(frame)), subscriptions_(std::make_unique<Subscriptions>()) {
  auto& s = *subscriptions_;
  auto& ball = StaticEvents::BallEvents;
  s.Add(ball.CreateBallEvent, [this](glm::vec3 p, int level) {
    Add("BallEvents.CreateBallEvent", fmt::format("{} level {}", Vec(p), level), level);
  });
  s.Add(ball.BallSpawnEvent, [this](Mergeable* b, glm::vec3 target) {
    const int level = b ? b->Level : 0;
    Add("BallEvents.BallSpawnEvent", fmt::format("level {} slot {} to {}", level, b ? b->Index : -1, Vec(target)),
        level);
  });
  s.Add(ball.BallDeathEvent, [this](engine::SceneObject* o) { Add("BallEvents.BallDeathEvent", Name(o)); });
  s.Add(ball.MakeBallImuneToDamageEvent, [this] { Add("BallEvents.MakeBallImuneToDamageEvent", ""); });
  s.Add(StaticEvents::TutorialEvents.TutorialGameEvent, [this] { Add("TutorialEvents.TutorialGameEvent", ""); });
  s.Add(StaticEvents::TutorialEvents.Tutorial1Event, [this] { Add("TutorialEvents.Tutorial1Event", ""); });
  s.Add(StaticEvents::MergeEvent, [this](engine::SceneObject* o) {
    const auto* m = o ? o->GetComponent<Mergeable>() : nullptr;
    Add("MergeEvent", fmt::format("level {} slot {}", m ? m->Level : 0, m ? m->Index : -1));
  });
  s.Add(StaticEvents::PurchaseEvent, [this] { Add("PurchaseEvent", ""); });
  s.Add(StaticEvents::WinEvent, [this](float d) { Add("WinEvent", fmt::format("{:.2f}", d)); });
  s.Add(StaticEvents::LoseEvent, [this](float d) { Add("LoseEvent", fmt::format("{:.2f}", d)); });
  s.Add(StaticEvents::PreStartGameEvent, [this] { Add("PreStartGameEvent", ""); });
  s.Add(StaticEvents::StartGameEvent, [this] { Add("StartGameEvent", ""); });
  auto& cur = StaticEvents::CurrencyEvent;
  s.Add(cur.LoseLevelCurrency, [this] { Add("CurrencyEvent.LoseLevelCurrency", ""); });
  s.Add(cur.AddCurrency, [this](int amount, engine::SceneObject* source, float delay) {
    Add("CurrencyEvent.AddCurrency", fmt::format("{} from {} after {:.2f}", amount, Name(source), delay));
  });
  s.Add(cur.SubtractCurrency, [this](int amount) { Add("CurrencyEvent.SubtractCurrency", std::to_string(amount)); });
  s.Add(cur.UpdateCurrency, [this] { Add("CurrencyEvent.UpdateCurrency", ""); });
  s.Add(cur.SaveCurrency, [this] { Add("CurrencyEvent.SaveCurrency", ""); });
  s.Add(cur.Currency_Animation_Event, [this](engine::SceneObject* from, engine::SceneObject* to, int amount, float d) {
    Add("CurrencyEvent.Currency_Animation_Event", fmt::format("{} -> {} x{} after {:.2f}", Name(from), Name(to), amount, d));
  });
  s.Add(cur.Array_Of_Currency_Animation_Event,
        [this](int value, engine::SceneObject* from, engine::SceneObject* to, int amount, float d) {
          Add("CurrencyEvent.Array_Of_Currency_Animation_Event",
              fmt::format("{}: {} -> {} x{} after {:.2f}", value, Name(from), Name(to), amount, d));
        });
}

BusLog::~BusLog() {
  for (auto& undo : subscriptions_->undo) undo();
}

void BusLog::Add(const char* name, std::string args, int ballLevel) {
  BusEvent event{frame_(), name, std::move(args), ballLevel};
  const std::string line = fmt::format("{} {} {}", event.frame, event.name, event.args);
  for (unsigned char c : line) digest_ = (digest_ ^ c) * 1099511628211ull;
  digest_ = (digest_ ^ '\n') * 1099511628211ull;
  ++count_;
  if (keepLines_) lines_.push_back(line);
  for (auto& listener : listeners_) listener(event);
}

}  // namespace sim
