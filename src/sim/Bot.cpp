#include "sim/Bot.h"

#include "balls/BallData_Asset.h"
#include "balls/BallSpawnManager.h"
#include "bus/GameSetting.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitTest.h"
#include "platform/ui/UILayout.h"
#include "platform/input/PointerEvent.h"
#include "save/GameData.h"
#include "sim/PlayScenePeek.h"
#include "sim/TowerView.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <cmath>
#include <map>

namespace sim {

std::optional<glm::vec2> ButtonPressPoint(engine::Runtime& rt, const engine::UIButton& button) {
  if (!button.AcceptsPointer()) return std::nullopt;
  const auto layout = engine::LayoutAllCanvases(rt.Screen());
  for (const auto& element : layout) {
    if (element.button != &button) continue;
    const glm::vec2 centre = element.screen.Bounds().Center();
    if (engine::HitTestUI(layout, centre).button == &button) return centre;
  }
  return std::nullopt;
}

namespace {

// How far a finger's drag turns the tower (the drag rotation's default); the aim is corrected every frame
// by what the player sees, so a different factor only changes how fast it gets there.
constexpr float kDegreesPerPoint = 0.25f;
// A ball that has sat on one row this long (after the player noticed it) with no gap or slab to aim for
// makes the player try another side.
constexpr int kTryElsewhereFrames = 120;

// A point of the ball's picture that the UI leaves to the play field: its middle when free, else a point
// further out on the ball (a button may cover part of it).
std::optional<glm::vec2> PressPointOn(const engine::Camera& cam, const Mergeable& ball) {
  const glm::vec3 centre = ball.GetTransform().Position();
  const glm::vec3 right = cam.GetTransform().Right(), up = cam.GetTransform().Up();
  const float r = 0.6f * ball.GetTransform().LossyScale().x * 0.5f;  // inside the ball's box
  static constexpr glm::vec2 kOffsets[] = {{0, 0}, {0, 1}, {-1, 0}, {1, 0}, {-0.7f, 0.7f}, {0.7f, 0.7f}, {0, -1}};
  for (const glm::vec2& o : kOffsets) {
    const glm::vec3 s = cam.WorldToScreenPoint(centre + (right * o.x + up * o.y) * r);
    if (s.z > 0 && !engine::HitTestUI(glm::vec2(s)).blocked) return glm::vec2(s);
  }
  return std::nullopt;
}

}  // namespace

const char* BotKindName(BotKind kind) {
  switch (kind) {
    case BotKind::Skilled: return "skilled";
    case BotKind::Novice: return "novice";
    case BotKind::Current: break;
  }
  return "current";
}

std::optional<BotKind> BotKindNamed(const std::string& name) {
  for (BotKind k : {BotKind::Current, BotKind::Skilled, BotKind::Novice})
    if (name == BotKindName(k)) return k;
  return std::nullopt;
}

AimStyle AimStyle::Of(BotKind kind) {
  AimStyle s;
  if (kind == BotKind::Novice) {
    s.reactionFrames = 36;      // 0.6 s
    s.degreesPerSecond = 150;
    s.aimErrorDegrees = 14;
    s.avoidDamage = false;
    s.noticeFrames = 60;        // a ball has sat on a row for a second
  }
  return s;
}

Bot::Bot(BotKind kind, std::uint32_t seed)
    : kind_(kind), style_(AimStyle::Of(kind)), random_(seed * 2246822519u + 0x165667B1u) {}

void Bot::LiftFinger(std::vector<engine::PointerEvent>& out) {
  if (fingerDown_) out.push_back({engine::PointerEventType::Up, finger_});
  fingerDown_ = false;
  liftNext_ = false;
}

bool Bot::Aim(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame,
              std::vector<engine::PointerEvent>& out) {
  const BallSpawnManager* spawner = scene.spawner.Get();
  const MergeManager* table = scene.table.Get();
  const Slab_Creatioin_Manager* tower = scene.tower.Get();
  const bool playing = spawner && table && tower && table->gameSetting && !table->gameSetting->IsGameDecisionStatus();
  const engine::SceneObject* lowest = nullptr;
  if (playing)
    for (const auto& ref : spawner->balls)
      if (const engine::SceneObject* ball = ref.Get(); ball && ball->ActiveInHierarchy())
        if (!lowest || ball->GetTransform().Position().y < lowest->GetTransform().Position().y) lowest = ball;
  if (!lowest) {
    LiftFinger(out);
    seen_.clear();
    return false;
  }
  if (!plan_.empty()) return true;  // the last tap is still going on

  const glm::vec3 ballPos = lowest->GetTransform().Position();
  const auto view = ViewUnder(*tower, ballPos);
  Seen now;
  if (view) {
    now.row = view->row;
    if (view->row != sittingRow_) sittingRow_ = view->row, sittingSince_ = frame;
    if (frame - sittingSince_ >= style_.noticeFrames)
      if (const auto choice = ChooseAim(*view, style_.avoidDamage)) {
        now.has = true;
        now.heading = choice->heading;
        now.halfWidth = choice->halfWidth;
      }
    // The ball sits on and on (nothing to aim for, or the aim does not work): try another side.
    const bool sitsLong = frame - sittingSince_ >= style_.noticeFrames + (now.has ? 2 : 1) * kTryElsewhereFrames;
    if (tryRow_ == view->row) {
      if (std::fabs(HeadingDifference(view->ballHeading, tryHeading_ + aimError_)) < 10.0f) {
        tryRow_ = -1;  // got there: wait again before the next try, and aim afresh
        sittingSince_ = frame - style_.noticeFrames;
        targetRow_ = -1;
      } else {
        now.has = true;
        now.heading = tryHeading_;
        now.halfWidth = 10.0f;
      }
    } else if (sitsLong) {
      const float away = random_.Range(60.0f, 180.0f) * (random_.Value() < 0.5f ? -1.0f : 1.0f);
      tryRow_ = view->row;
      tryHeading_ = std::fmod(view->ballHeading + away + 360.0f, 360.0f);
    }
  }
  seen_.push_back(now);
  while (int(seen_.size()) > style_.reactionFrames + 1) seen_.pop_front();
  const Seen& acted = seen_.front();  // what the player saw a reaction time ago

  if (liftNext_) {
    LiftFinger(out);
    return true;
  }
  if (!view || !acted.has) return true;  // nothing to do: the finger (if down) holds the tower still
  if (acted.row != targetRow_ || std::fabs(HeadingDifference(acted.heading, targetHeading_)) > 5.0f) {
    targetRow_ = acted.row;
    targetHeading_ = acted.heading;
    aimError_ = random_.Range(-style_.aimErrorDegrees, style_.aimErrorDegrees);
  }
  // Turning the tower by a moves the ball's heading over the row by -a.
  const float turn = HeadingDifference(view->ballHeading, acted.heading + aimError_);
  if (std::fabs(turn) <= std::max(0.5f, 0.5f * acted.halfWidth)) return true;  // there: hold still
  const float step = std::clamp(turn, -style_.degreesPerSecond / 60.0f, style_.degreesPerSecond / 60.0f);
  const float points = -step / kDegreesPerPoint;
  const float pixels = points * std::max(0.1f, rt.Screen().dpiScale);
  const float w = float(rt.Screen().width), h = float(rt.Screen().height);
  if (!fingerDown_) {
    const glm::vec2 at{w * 0.5f, h * 0.45f};
    if (engine::HitTestUI(at).blocked) return true;
    finger_ = at;
    fingerDown_ = true;
    out.push_back({engine::PointerEventType::Down, finger_});
    return true;  // the frame a finger comes down turns nothing
  }
  const float next = finger_.x + pixels;
  if (next < w * 0.08f || next > w * 0.92f) {  // near the edge: hold still a frame, then let go
    liftNext_ = true;
    return true;
  }
  finger_.x = next;
  out.push_back({engine::PointerEventType::Move, finger_});
  return true;
}

void Bot::BeforeFrame(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame,
                      std::vector<engine::PointerEvent>& out) {
  if (scene.sceneId != sceneId_) {  // a new load: whatever was planned belonged to the old one
    sceneId_ = scene.sceneId;
    dropped_ = false;
    buys_ = 0;
    plan_.clear();
    seen_.clear();
    LiftFinger(out);
    targetRow_ = sittingRow_ = tryRow_ = -1;
    lowestBall_ = 1e9f;
    progressFrame_ = frame;
  }
  const bool falling = kind_ == BotKind::Current ? WhileFalling(rt, scene, frame) : Aim(rt, scene, frame, out);
  if (!falling && plan_.empty() && frame >= idleUntil_) Decide(rt, scene, frame);
  while (!plan_.empty() && plan_.front().frame <= frame) {
    out.push_back(plan_.front().event);
    plan_.pop_front();
    if (plan_.empty()) idleUntil_ = frame + kSettleFrames;
  }
}

bool Bot::WhileFalling(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame) {
  const BallSpawnManager* spawner = scene.spawner.Get();
  const MergeManager* table = scene.table.Get();
  if (!spawner || !table || !table->gameSetting || table->gameSetting->IsGameDecisionStatus()) return false;
  float lowest = 1e9f;
  for (const auto& ref : spawner->balls)
    if (const engine::SceneObject* ball = ref.Get(); ball && ball->ActiveInHierarchy())
      lowest = std::min(lowest, ball->GetTransform().Position().y);
  if (lowest == 1e9f) return false;
  if (lowest < lowestBall_ - kProgressDrop) {
    lowestBall_ = lowest;
    progressFrame_ = frame;
  }
  if (plan_.empty() && frame - progressFrame_ >= kStallFrames) {
    const glm::vec2 from{rt.Screen().width * 0.5f - kSwipePixels * 0.5f, rt.Screen().height * 0.45f};
    if (!engine::HitTestUI(from).blocked) {
      plan_.push_back({frame, {engine::PointerEventType::Down, from}});
      for (int i = 1; i <= kSwipeFrames; ++i)
        plan_.push_back({frame + i, {engine::PointerEventType::Move, from + glm::vec2(kSwipePixels * i / kSwipeFrames, 0)}});
      plan_.push_back({frame + kSwipeFrames + 1, {engine::PointerEventType::Up, from + glm::vec2(kSwipePixels, 0)}});
    }
    progressFrame_ = frame;
  }
  return true;
}

bool Bot::TapIfClickable(engine::UIButton* button, std::int64_t frame) {
  if (!button) return false;
  const auto point = ButtonPressPoint(engine::Runtime::Current(), *button);
  if (!point) return false;
  plan_.push_back({frame, {engine::PointerEventType::Down, *point}});
  plan_.push_back({frame + 2, {engine::PointerEventType::Up, *point}});
  return true;
}

bool Bot::TableSettled(const PlayScenePeek& scene) const {
  for (const auto& ref : scene.table->BallList)
    if (const Mergeable* ball = ref.Get(); ball && ball->Owner().ActiveInHierarchy())
      if (ball->State() == Mergeable::BallState::Held || ball->State() == Mergeable::BallState::Returning)
        return false;
  return true;
}

bool Bot::TryMerge(const PlayScenePeek& scene, std::int64_t frame) {
  MergeManager& table = *scene.table;
  engine::Camera* cam = table.cam.Get();
  if (!cam) return false;
  const int top = table.ballData ? table.ballData->HighestLevel() : 0;
  // Resting balls by level, each list in slot order; the lowest level with a pair merges first.
  std::map<int, std::vector<const Mergeable*>> byLevel;
  for (const auto& slot : table.positions) {
    const SlotInfo* info = slot.Get();
    const Mergeable* ball = info ? info->mergeableItem.Get() : nullptr;
    if (!ball || !ball->Owner().ActiveInHierarchy() || ball->State() != Mergeable::BallState::Resting) continue;
    if (ball->Level >= top) continue;  // nothing above the top model
    byLevel[ball->Level].push_back(ball);
  }
  for (const auto& [level, balls] : byLevel) {
    if (balls.size() < 2) continue;
    const auto from = PressPointOn(*cam, *balls[1]);
    const auto to = PressPointOn(*cam, *balls[0]);
    if (!from || !to) continue;  // covered by the UI: a finger could not take it either
    plan_.push_back({frame, {engine::PointerEventType::Down, *from}});
    for (int i = 1; i <= kDragFrames; ++i)
      plan_.push_back({frame + i, {engine::PointerEventType::Move, glm::mix(*from, *to, float(i) / kDragFrames)}});
    plan_.push_back({frame + kDragFrames + 2, {engine::PointerEventType::Up, *to}});
    return true;
  }
  return false;
}

bool Bot::Decide(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame) {
  if (TapIfClickable(scene.nextLevel.Get(), frame)) return true;
  if (TapIfClickable(scene.tutorial1Close.Get(), frame)) return true;
  MergeManager* table = scene.table.Get();
  if (dropped_ || !table || !table->AllowGetMouseDown || !table->gameSetting || !table->gameSetting->IsMainMenuStatus())
    return false;
  if (!TableSettled(scene)) return false;
  if (TryMerge(scene, frame)) return true;
  const GameData* data = table->gameSetting->gameData;
  if (data && buys_ < kMostBuysPerLoad && table->IsSlotAvailable() != -1 &&
      PurchaseManager::CanBuy(data->GetGold(), data->GetPrice()) && TapIfClickable(scene.purchaseButton.Get(), frame)) {
    ++buys_;
    return true;
  }
  if (dropped_ || !TapIfClickable(scene.dropButton.Get(), frame)) return false;
  dropped_ = true;
  return true;
}

}  // namespace sim
