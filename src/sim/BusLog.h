#pragma once
// A log of everything raised on the game's event bus, one line per raise with the frame it happened in.
// Two plays that raise the same events with the same arguments in the same frames give the same log; a
// replay is checked against its recording this way. Listeners hear each raise as it happens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct BusEvent {
  std::int64_t frame = 0;
  std::string name;    // the bus member, e.g. "WinEvent" or "BallEvents.BallSpawnEvent"
  std::string args;    // the arguments as text
  int ballLevel = 0;   // BallSpawnEvent, CreateBallEvent: the ball's level
};

class BusLog {
 public:
  // `frame` tells the current frame number. Subscribes to every member of the bus (MT_BUS_EVENTS) but the
  // queries, whose answer a listener would change, until destroyed.
  explicit BusLog(std::function<std::int64_t()> frame);
  ~BusLog();
  BusLog(const BusLog&) = delete;
  BusLog& operator=(const BusLog&) = delete;

  void AddListener(std::function<void(const BusEvent&)> listener) { listeners_.push_back(std::move(listener)); }

  // "frame name args" lines; kept only when asked for (a long run keeps just the digest).
  void KeepLines(bool keep) { keepLines_ = keep; }
  const std::vector<std::string>& Lines() const { return lines_; }
  std::uint64_t Count() const { return count_; }
  // FNV-1a over every line, in order.
  std::uint64_t Digest() const { return digest_; }

 private:
  struct Subscriptions;
  void Add(const char* name, std::string args, int ballLevel = 0);

  std::function<std::int64_t()> frame_;
  std::vector<std::function<void(const BusEvent&)>> listeners_;
  std::vector<std::string> lines_;
  bool keepLines_ = false;
  std::uint64_t count_ = 0;
  std::uint64_t digest_ = 14695981039346656037ull;
  std::unique_ptr<Subscriptions> subscriptions_;
};

}  // namespace sim
