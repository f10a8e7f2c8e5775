// A new screen's labels are made ahead in short steps while the window keeps its last picture: a frame is
// drawn once its labels are made, a held frame is never drawn, and the holding is bounded.
#include "ui_test_helpers.h"

#include "platform/render/RenderServer.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace {

using namespace engine;

// Labels take kSteps steps of a few milliseconds each to make; never drawn before they are made, unless
// the server gave up holding.
class SlowLabels final : public RenderBackend {
 public:
  static constexpr int kSteps = 2;
  const char* Name() const override { return "slow labels"; }
  bool MakesTextPictures() const override { return true; }
  bool TextMade(const render::UiDraw& label) override { return steps[label.text] >= kSteps; }
  void PrepareText(const render::UiDraw& label) override {
    ++steps[label.text];
    ++stepsTaken;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // a step of a long label
  }
  void Draw(const render::DrawList& frame) override {
    ++drawn;
    for (const render::UiDraw& d : frame.ui)
      if (d.kind == render::UiDraw::Kind::Text && steps[d.text] < kSteps) ++drawnUnmade;
  }
  std::map<std::string, int> steps;
  int stepsTaken = 0;
  int drawn = 0;
  int drawnUnmade = 0;
};

struct Screen {
  Runtime rt;
  RenderServer* server = nullptr;
  SlowLabels* backend = nullptr;
  explicit Screen(bool skipsStillFrames) {
    auto slow = std::make_unique<SlowLabels>();
    backend = slow.get();
    server = &rt.AddServer<RenderServer>(std::make_unique<RenderServer>(std::move(slow)));
    server->SetSkipsStillFrames(skipsStillFrames);
  }
  UIText* AddLabel(SceneObject* canvas, const char* text, float y) {
    RectTransform* r = uitest::MakeRect(rt, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {400, 80});
    UIText* label = r->Owner().AddComponent<UIText>();
    label->text = text;
    return label;
  }
};

TEST(UiLabelPictures, ANewScreenShowsWholeOnceItsLabelsAreMadeAndNeverWaitsLong) {
  Screen s(true);
  s.rt.StepFrame(1.0f / 60.0f);  // an empty screen first, drawn at once
  EXPECT_TRUE(s.server->LastFrameDrawn());
  const int before = s.backend->drawn;

  UIText* title = nullptr;
  s.rt.Scenes().Register("Title", [&](Runtime& rt) {
    SceneObject* canvas = uitest::MakeCanvas(rt);
    title = s.AddLabel(canvas, "MERGE TOWER", 100);
    s.AddLabel(canvas, "LOADING...", -100);
  });
  s.rt.Scenes().LoadScene("Title");
  s.rt.StepFrame(1.0f / 60.0f);  // built at the end of this frame
  int held = 0;
  while (s.backend->drawn == before && held <= RenderServer::kMaxHeldFrames) {
    s.rt.StepFrame(1.0f / 60.0f);
    if (!s.server->LastFrameDrawn()) ++held;
  }
  EXPECT_EQ(s.backend->drawn, before + 1) << "the screen is drawn within the bound";
  EXPECT_GT(held, 0) << "two labels of two long steps each do not fit one frame";
  EXPECT_EQ(s.backend->drawnUnmade, 0) << "no label was drawn before its picture was made";
  EXPECT_EQ(s.backend->stepsTaken, 2 * SlowLabels::kSteps) << "each step is taken once";

  // Made pictures hold nothing back, and a label new to a scene already shown is made when first drawn:
  // play never pauses for a counter.
  title->color = {1, 0, 0, 1};
  s.rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(s.server->LastFrameDrawn());
  title->text = "12 GOLD";
  s.rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(s.server->LastFrameDrawn());
  EXPECT_EQ(s.backend->stepsTaken, 2 * SlowLabels::kSteps);
}

TEST(UiLabelPictures, OnlyAWindowThatKeepsItsPictureHoldsAFrame) {
  Screen s(false);  // every frame is drawn: labels are made on their first draw
  SceneObject* canvas = uitest::MakeCanvas(s.rt);
  s.AddLabel(canvas, "OK", 0);
  s.rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(s.backend->drawn, 1);
  EXPECT_EQ(s.backend->stepsTaken, 0);

  Runtime rt;  // headless: nothing to make
  auto& server = rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  server.SetSkipsStillFrames(true);
  SceneObject* headlessCanvas = uitest::MakeCanvas(rt);
  RectTransform* r = uitest::MakeRect(rt, headlessCanvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 80});
  r->Owner().AddComponent<UIText>()->text = "OK";
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(server.LastFrameDrawn());
}

}  // namespace
