#pragma once
// A scripted player for the real game scenes: it finds buttons, balls and the tower on screen and acts on
// them only through pointer events (press, move, release), which a sink delivers: the headless pointer server
// or SDL's event queue. It plays a level the way a person would: buy, merge, drop, then turn the tower so
// the row gaps that line up stand under the falling balls.
#include "bus/GameSetting.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILayout.h"
#include "scenes/balls/BallScene.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace gamebot {

enum class Press { Down, Move, Up };
using PointerSink = std::function<void(Press, glm::vec2)>;  // pixels, origin bottom-left

class Bot {
 public:
  Bot(engine::Runtime& rt, PointerSink sink, float dt = 1.0f / 60.0f) : rt_(rt), sink_(std::move(sink)), dt_(dt) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt_.StepFrame(dt_);
  }
  void Seconds(double s) { Frames(int(std::ceil(s / dt_))); }

  // Centre of an active UI element on screen.
  std::optional<glm::vec2> ScreenCentre(const engine::SceneObject& element) const {
    for (const engine::UIElementLayout& e : engine::LayoutAllCanvases(rt_.Screen())) {
      if (e.object != &element) continue;
      glm::vec2 sum(0);
      for (const glm::vec2& c : e.screen.corners) sum += c;
      return sum * 0.25f;
    }
    return std::nullopt;
  }

  // Press and release over the button, a frame apart; false when it is not on screen.
  bool Click(const engine::UIButton* button) {
    if (!button || !button->IsActiveAndEnabled()) return false;
    const auto at = ScreenCentre(button->Owner());
    if (!at) return false;
    sink_(Press::Down, *at);
    Frames(2);
    sink_(Press::Up, *at);
    Frames(2);
    return true;
  }

  glm::vec2 WorldToScreen(const glm::vec3& world) const {
    engine::Camera* cam = engine::Camera::Main();
    const glm::vec3 s = cam ? cam->WorldToScreenPoint(world) : glm::vec3(0);
    return {s.x, s.y};
  }

  // Drags from one screen point to another over `steps` frames.
  void Drag(glm::vec2 from, glm::vec2 to, int steps = 12) {
    sink_(Press::Down, from);
    Frames(2);
    for (int i = 1; i <= steps; ++i) {
      sink_(Press::Move, from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
    Frames(3);  // let the ball come to rest over its new slot
    sink_(Press::Up, to);
    Frames(30);
  }

  // Drags a table ball onto another table ball's place.
  void DragBall(const Mergeable& from, const glm::vec3& to) {
    Drag(WorldToScreen(from.GetTransform().Position()), WorldToScreen(to));
  }

  // Merges two equal balls on the table when there are any; true when it dragged.
  bool MergeOnce() {
    auto* table = rt_.FindObjectOfType<MergeManager>();
    if (!table) return false;
    const std::vector<Mergeable*> balls = table->TableBalls();
    for (std::size_t a = 0; a < balls.size(); ++a)
      for (std::size_t b = a + 1; b < balls.size(); ++b)
        if (balls[a]->Level == balls[b]->Level && balls[a]->Level < table->HighestLevel()) {
          DragBall(*balls[b], balls[a]->GetTransform().Position());
          return true;
        }
    return false;
  }

  // Where the rows' first slabs (the gaps that line up) lie, as a direction in the tower's own frame.
  void MeasureGapColumn() {
    auto* builder = rt_.FindObjectOfType<Slab_Creatioin_Manager>();
    if (!builder || builder->HelixList().empty() || !builder->HelixParent) return;
    engine::SceneObject* row = builder->HelixList().front().Get();
    glm::vec3 sum(0);
    int parts = 0;
    for (engine::Transform* slab : row->GetTransform().Children()) {
      for (engine::Transform* part : slab->Children()) {
        auto* filter = part->Owner().GetComponent<engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const engine::Bounds b = filter->SharedMesh()->ComputeBounds();
        sum += part->TransformPoint(b.center);
        ++parts;
      }
      if (parts > 0) break;  // the row's first slab only
    }
    if (parts == 0) return;
    const engine::Transform& helix = builder->HelixParent->GetTransform();
    const glm::vec3 local = glm::inverse(helix.Rotation()) * (sum / float(parts));
    columnLocal_ = glm::normalize(glm::vec3(local.x, 0, local.z));
  }

  // How far (degrees) the tower must turn to bring the gap column under the drop line (towards -z).
  std::optional<float> ColumnError() const {
    auto* builder = rt_.FindObjectOfType<Slab_Creatioin_Manager>();
    if (!columnLocal_ || !builder || !builder->HelixParent) return std::nullopt;
    const glm::vec3 world = builder->HelixParent->GetTransform().Rotation() * *columnLocal_;
    const float have = std::atan2(world.x, world.z);
    const float want = std::atan2(0.0f, scenes::kDropDepth);
    float d = glm::degrees(want - have);
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  }

  // One short drag across the empty middle of the screen that turns the tower towards the gap column.
  void AimStep() {
    const auto error = ColumnError();
    if (!error || std::fabs(*error) < 2.0f) {
      Frames(3);
      return;
    }
    // Which way a drag turns is found by trying: the sign is learnt from the first step.
    const float pixels = std::clamp(*error, -40.0f, 40.0f) * 2.0f * dragSign_;
    const glm::vec2 from{float(rt_.Screen().width) * 0.5f, float(rt_.Screen().height) * 0.45f};
    sink_(Press::Down, from);
    Frames(1);
    sink_(Press::Move, from + glm::vec2(pixels * 0.5f, 0));
    Frames(1);
    sink_(Press::Move, from + glm::vec2(pixels, 0));
    Frames(1);
    sink_(Press::Up, from + glm::vec2(pixels, 0));
    Frames(8);
    const auto after = ColumnError();
    if (after && std::fabs(*after) > std::fabs(*error) + 1.0f) dragSign_ = -dragSign_;
  }

  // Keeps aiming until the level is decided or `seconds` have passed; true when decided.
  bool AimUntilDecided(const GameSetting& setting, double seconds) {
    const double end = rt_.Time().time + seconds;
    while (rt_.Time().time < end) {
      if (setting.IsGameDecisionStatus()) return true;
      AimStep();
    }
    return setting.IsGameDecisionStatus();
  }

 private:
  engine::Runtime& rt_;
  PointerSink sink_;
  float dt_;
  std::optional<glm::vec3> columnLocal_;
  float dragSign_ = 1.0f;
};

}  // namespace gamebot
