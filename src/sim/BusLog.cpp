#include "sim/BusLog.h"

#include "bus/StaticEvents.h"
#include "merge/Mergeable.h"
#include "platform/core/SceneObject.h"

#include <fmt/format.h>

#include <type_traits>

namespace sim {
namespace {

std::string Vec(const glm::vec3& v) { return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z); }
std::string Name(const engine::SceneObject* o) { return o ? o->Name() : std::string("none"); }

// One tag per member of the bus, so that each member's text below is picked by overload.
namespace member {
#define MT_BUS_TAG(group, name, signature) struct name {};
MT_BUS_LOGGED_EVENTS(MT_BUS_TAG)
#undef MT_BUS_TAG
}  // namespace member

struct Text {
  std::string args;
  int ballLevel = 0;
};

// How each member's arguments are written. A member without arguments writes none; a member with
// arguments and no text here does not compile.
template <class Member>
Text Write(Member) { return {}; }
Text Write(member::CreateBallEvent, glm::vec3 p, int level) { return {fmt::format("{} level {}", Vec(p), level), level}; }
Text Write(member::BallSpawnEvent, Mergeable* b, glm::vec3 target) {
  const int level = b ? b->Level : 0;
  return {fmt::format("level {} slot {} to {}", level, b ? b->Index : -1, Vec(target)), level};
}
Text Write(member::BallDeathEvent, engine::SceneObject* o) { return {Name(o)}; }
Text Write(member::MergeEvent, engine::SceneObject* o) {
  const auto* m = o ? o->GetComponent<Mergeable>() : nullptr;
  return {fmt::format("level {} slot {}", m ? m->Level : 0, m ? m->Index : -1)};
}
Text Write(member::WinEvent, float delay) { return {fmt::format("{:.2f}", delay)}; }
Text Write(member::LoseEvent, float delay) { return {fmt::format("{:.2f}", delay)}; }
Text Write(member::AddCurrency, int amount, engine::SceneObject* source, float delay) {
  return {fmt::format("{} from {} after {:.2f}", amount, Name(source), delay)};
}
Text Write(member::SubtractCurrency, int amount) { return {std::to_string(amount)}; }
Text Write(member::Currency_Animation_Event, engine::SceneObject* from, engine::SceneObject* to, int amount, float d) {
  return {fmt::format("{} -> {} x{} after {:.2f}", Name(from), Name(to), amount, d)};
}
Text Write(member::Array_Of_Currency_Animation_Event, int value, engine::SceneObject* from, engine::SceneObject* to,
           int amount, float d) {
  return {fmt::format("{}: {} -> {} x{} after {:.2f}", value, Name(from), Name(to), amount, d)};
}

}  // namespace

// Every subscription with a way to undo it; one undo per logged member.
struct BusLog::Subscriptions {
  std::vector<std::function<void()>> undo;

  // Queries are not logged: a handler of the log would change their answer.
  template <class Member, class R, class... Args>
  void Add(BusLog& log, engine::Event<R(Args...)>& event, const char* name) {
    if constexpr (std::is_void_v<R>) {
      const engine::SubscriptionId id = event.Subscribe([&log, name](Args... args) {
        Text text = Write(Member{}, args...);
        log.Add(name, std::move(text.args), text.ballLevel);
      });
      undo.push_back([&event, id] { event.Unsubscribe(id); });
    }
  }
};

BusLog::BusLog(std::function<std::int64_t()> frame) : frame_(std::move(frame)), subscriptions_(std::make_unique<Subscriptions>()) {
#define MT_BUS_LOG(group, name, signature) \
  subscriptions_->Add<member::name>(*this, StaticEvents::group name, #group #name);
  MT_BUS_LOGGED_EVENTS(MT_BUS_LOG)
#undef MT_BUS_LOG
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
