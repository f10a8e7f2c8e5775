#include "platform/core/Runtime.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/gesture/ManualRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 16.0f;

// Plays one scripted pointer step per frame, as an input backend would in its BeginFrame.
class ScriptedPointer final : public Server {
 public:
  explicit ScriptedPointer(InputState& input) : input_(input) {}
  void BeginFrame() override {
    if (steps_.empty()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (step) step(input_);
  }
  void Then(std::function<void(InputState&)> step) { steps_.push_back(std::move(step)); }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Then(nullptr);
  }

 private:
  InputState& input_;
  std::deque<std::function<void(InputState&)>> steps_;
};

class DragRotation : public ::testing::Test {
 protected:
  DragRotation() : pointer(rt.AddServer<ScriptedPointer>(std::make_unique<ScriptedPointer>(rt.Input()))) {
    helix = rt.CreateObject("helix");
    finger = helix->AddComponent<FingerUpdate>();
    rotation = helix->AddComponent<ManualRotation>();
  }
  void Enable() {
    finger->SetEnabled(true);
    rotation->SetEnabled(true);
  }
  // Finger down at `from`, then `frames` moves of `step` pixels each, then up where it is.
  void Drag(glm::vec2 from, glm::vec2 step, int frames, bool lift = true) {
    pointer.Then([from](InputState& in) { in.PointerDown(from); });
    for (int i = 1; i <= frames; ++i) pointer.Then([p = from + step * float(i)](InputState& in) { in.PointerMove(p); });
    if (lift) pointer.Then([p = from + step * float(frames)](InputState& in) { in.PointerUp(p); });
  }
  void Run(int frames) { rt.RunFrames(frames, kFrame); }
  // Signed turn about +y, in degrees.
  float Yaw() const {
    const glm::quat q = helix->GetTransform().LocalRotation();
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
  }

  Runtime rt;
  ScriptedPointer& pointer;
  SceneObject* helix = nullptr;
  FingerUpdate* finger = nullptr;
  ManualRotation* rotation = nullptr;
};

}  // namespace

TEST_F(DragRotation, IsOffUntilEnabled) {
  EXPECT_FALSE(finger->Enabled());
  EXPECT_FALSE(rotation->Enabled());
  Drag({100, 600}, {10, 0}, 10);
  Run(20);
  EXPECT_EQ(helix->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));

  rotation->SetEnabled(true);  // one of the pair alone does not turn either
  Drag({100, 600}, {10, 0}, 10);
  Run(20);
  EXPECT_EQ(helix->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(DragRotation, ADragTurnsByItsLengthTimesTheMultiplier) {
  Enable();
  rotation->damping = 0;  // no spin after release: the turn is exactly the drag
  // The pointer jumps to the press point from the origin; that jump must not count.
  Drag({300, 600}, {8, 3}, 10);
  Run(15);
  EXPECT_NEAR(Yaw(), -80.0f * 0.25f, 1e-3f) << "80 px to the right about -y; vertical moves ignored";

  rotation->verticalAxis = {1, 0, 0};
  rotation->multiplier = 0.5f;
  helix->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  Drag({300, 600}, {0, 4}, 5);
  Run(10);
  const glm::vec3 up = helix->GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(-up.y, up.z)), 10.0f, 1e-3f) << "20 px up turns 10 degrees about +x";
}

TEST_F(DragRotation, DpiScaleTurnsPixelsIntoPoints) {
  Enable();
  rotation->damping = 0;
  rt.Screen().dpiScale = 2.0f;
  Drag({300, 600}, {10, 0}, 8);
  Run(12);
  EXPECT_NEAR(Yaw(), -40.0f * 0.25f, 1e-3f);
}

TEST_F(DragRotation, SpinAfterReleaseDiesAwayWithDamping) {
  Enable();
  rotation->damping = 4.0f;
  Drag({300, 600}, {10, 0}, 6);  // 10 px per 1/16 s frame: 160 points per second
  Run(7);  // down and six moves; the finger lifts on the next frame
  const float atRelease = Yaw();
  EXPECT_NEAR(atRelease, -60.0f * 0.25f, 1e-3f);
  Run(1);
  const float firstSpin = Yaw() - atRelease;
  EXPECT_LT(firstSpin, 0.0f) << "keeps turning the same way";
  Run(200);
  // The whole spin is speed / damping points: 160 / 4 = 40 points, 10 degrees.
  EXPECT_NEAR(Yaw() - atRelease, -10.0f, 0.1f);
  EXPECT_EQ(rotation->SpinVelocity(), glm::vec2(0)) << "comes to rest";
  const float rest = Yaw();
  Run(20);
  EXPECT_EQ(Yaw(), rest);
}

TEST_F(DragRotation, AFingerThatHoldsStillOrComesDownStopsTheSpin) {
  Enable();
  Drag({300, 600}, {10, 0}, 6);
  Run(9);
  ASSERT_NE(rotation->SpinVelocity(), glm::vec2(0));
  Drag({300, 600}, {0, 0}, 3, false);  // a finger comes down and stays
  Run(1);
  EXPECT_EQ(rotation->SpinVelocity(), glm::vec2(0));
  const float held = Yaw();
  Run(10);
  EXPECT_EQ(Yaw(), held);
}

TEST_F(DragRotation, DisablingStopsTheSpinAndDestroyingThePairEndsTheTurning) {
  Enable();
  Drag({300, 600}, {10, 0}, 6);
  Run(9);
  rotation->SetEnabled(false);
  const float off = Yaw();
  Run(20);
  EXPECT_EQ(Yaw(), off);

  rotation->SetEnabled(true);
  rt.Destroy(finger);
  rt.Destroy(rotation);
  Run(1);
  EXPECT_EQ(helix->GetComponent<ManualRotation>(), nullptr);
  Drag({300, 600}, {10, 0}, 6);
  Run(10);
  EXPECT_EQ(Yaw(), off);
}

TEST_F(DragRotation, ReportsDragsToItsEventAndToAnExplicitReceiver) {
  SceneObject* other = rt.CreateObject("other");
  auto* far = other->AddComponent<ManualRotation>();
  far->SetEnabled(true);
  far->damping = 0;
  finger->receiver = far;
  finger->SetEnabled(true);
  rotation->SetEnabled(true);
  glm::vec2 total(0);
  finger->OnDrag.Subscribe([&](glm::vec2 d) { total += d; });
  Drag({300, 600}, {5, 1}, 4);
  Run(8);
  EXPECT_EQ(total, glm::vec2(20, 4));
  EXPECT_EQ(helix->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "only the receiver turns";
  EXPECT_NE(other->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(DragRotation, CopiesOfATemplateKeepThePairOffAndWiredInsideTheCopy) {
  SceneObject* tmpl = rt.CreateTemplate("tower");
  auto* f = tmpl->AddComponent<FingerUpdate>();
  auto* r = tmpl->AddComponent<ManualRotation>();
  f->receiver = r;
  SceneObject* copy = rt.Instantiate(*tmpl);
  auto* cf = copy->GetComponent<FingerUpdate>();
  auto* cr = copy->GetComponent<ManualRotation>();
  EXPECT_FALSE(cf->Enabled());
  EXPECT_FALSE(cr->Enabled());
  EXPECT_EQ(cf->receiver.Get(), cr);
}
