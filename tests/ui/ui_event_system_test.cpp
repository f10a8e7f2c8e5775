#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessBackends.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIHitTest.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiInputInstall.h"
#include "ui_test_helpers.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

class Clicker : public Component {
  ENGINE_COMPONENT(Clicker)
 public:
  int clicks = 0;
  void OnClick() { ++clicks; }
};

class PlayAreaListener : public Component {
  ENGINE_COMPONENT(PlayAreaListener)
 public:
  int downs = 0, ups = 0;
  void Down() { ++downs; }
  void Up() { ++ups; }
};

// A 200x100 button centred at pixel (360, 940) over a whole-screen play area, at the reference resolution.
struct EventSystemTest : ::testing::Test {
  void SetUp() override {
    servers = InstallHeadlessUiInputAudio(rt);
    canvas = MakeCanvas(rt);
    buttonRect = MakeRect(rt, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 100}, "button");
    button = buttonRect->Owner().AddComponent<UIButton>();
    clicker = buttonRect->Owner().AddComponent<Clicker>();
    button->BindClick<&Clicker::OnClick>(clicker);

    SceneObject* field = rt.CreateObject("PlayField");
    area = field->AddComponent<PlayArea>();
    listener = field->AddComponent<PlayAreaListener>();
    area->OnPointerDown.Subscribe<&PlayAreaListener::Down>(listener);
    area->OnPointerUp.Subscribe<&PlayAreaListener::Up>(listener);
  }

  void Frame() { rt.StepFrame(1.0f / 60); }

  Runtime rt;
  HeadlessUiInputAudio servers;
  SceneObject* canvas = nullptr;
  RectTransform* buttonRect = nullptr;
  UIButton* button = nullptr;
  Clicker* clicker = nullptr;
  PlayArea* area = nullptr;
  PlayAreaListener* listener = nullptr;
  const glm::vec2 onButton{360, 940};
  const glm::vec2 offButton{100, 200};
};

TEST_F(EventSystemTest, TapOnButtonClicksItAndNeverReachesThePlayArea) {
  servers.pointer->Down(onButton);
  Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(clicker->clicks, 0);  // the click comes with the release
  EXPECT_TRUE(rt.Input().Pointer().pressedThisFrame);  // the pointer state itself is still fed
  servers.pointer->Up(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(listener->downs, 0);
  EXPECT_EQ(listener->ups, 0);

  servers.pointer->Tap(onButton);  // press and release within one frame
  Frame();
  EXPECT_EQ(clicker->clicks, 2);
  EXPECT_EQ(listener->downs + listener->ups, 0);
}

TEST_F(EventSystemTest, PressOutsideTheButtonReachesThePlayArea) {
  servers.pointer->Down(offButton);
  Frame();
  EXPECT_EQ(listener->downs, 1);
  EXPECT_EQ(listener->ups, 0);
  // Released over the button: the release still belongs to the play area, and nothing is clicked.
  servers.pointer->Move(onButton);
  servers.pointer->Up(onButton);
  Frame();
  EXPECT_EQ(listener->ups, 1);
  EXPECT_EQ(clicker->clicks, 0);
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
  servers.pointer->Down(onButton);
  Frame();
  servers.pointer->Up(offButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 0);
  EXPECT_EQ(listener->downs + listener->ups, 0);
}

TEST_F(EventSystemTest, ButtonThatIsNotInteractableNeitherClicksNorBlocks) {
  button->interactable = false;
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 0);
  EXPECT_EQ(listener->downs, 1);
  EXPECT_EQ(listener->ups, 1);

  // Turned off between press and release: no click either.
  button->interactable = true;
  servers.pointer->Down(onButton);
  Frame();
  button->interactable = false;
  servers.pointer->Up(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 0);

  // Hidden buttons take nothing.
  button->interactable = true;
  buttonRect->Owner().SetActive(false);
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 0);
  EXPECT_EQ(listener->downs, 2);
}

// A greyed-out button still looks like a button: a press on it is not a press on the play area.
TEST_F(EventSystemTest, ButtonWithAnImageThatIsNotInteractableBlocksWithoutClicking) {
  buttonRect->Owner().AddComponent<UIImage>();
  button->interactable = false;
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 0);
  EXPECT_EQ(listener->downs + listener->ups, 0);
  EXPECT_FALSE(button->IsPressed());

  servers.pointer->Tap(offButton);  // beside it the play area still gets its presses
  Frame();
  EXPECT_EQ(listener->downs, 1);

  button->SetEnabled(false);  // a switched-off button blocks nothing
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(listener->downs, 2);
}

TEST_F(EventSystemTest, BlockingImageOnTopKeepsPressesFromButtonAndPlayArea) {
  RectTransform* panel = MakeRect(rt, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "panel");
  auto* image = panel->Owner().AddComponent<UIImage>();
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 1);  // a plain image lets presses through
  image->raycastTarget = true;
  servers.pointer->Tap(onButton);
  servers.pointer->Tap(offButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 1);
  EXPECT_EQ(listener->downs, 0);
}

TEST_F(EventSystemTest, GraphicInsideAButtonClicksThatButton) {
  RectTransform* icon = MakeRect(rt, &buttonRect->Owner(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60}, "icon");
  icon->Owner().AddComponent<UIImage>()->raycastTarget = true;  // sticks out to the right of the button
  servers.pointer->Tap({490, 940});
  Frame();
  EXPECT_EQ(clicker->clicks, 1);
  EXPECT_EQ(listener->downs, 0);
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePointer) {
  servers.pointer->Move(onButton);
  Frame();
  EXPECT_TRUE(IsPointerOverUI());
  servers.pointer->Move(offButton);
  Frame();
  EXPECT_FALSE(IsPointerOverUI());
}

TEST_F(EventSystemTest, PlayAreaWithARectangleCoversOnlyIt) {
  RectTransform* field = MakeRect(rt, canvas, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "lower half");
  auto* lower = field->Owner().AddComponent<PlayArea>();
  int lowerDowns = 0;
  lower->OnPointerDown.Subscribe([&] { ++lowerDowns; });
  servers.pointer->Tap({360, 1200});
  Frame();
  servers.pointer->Tap({360, 100});
  Frame();
  EXPECT_EQ(lowerDowns, 1);
  EXPECT_EQ(listener->downs, 2);  // the whole-screen area gets both
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  button->BindClick([] { throw std::runtime_error("boom"); });
  button->BindClick<&Clicker::OnClick>(clicker);
  log::Clear();
  servers.pointer->Tap(onButton);
  Frame();
  EXPECT_EQ(clicker->clicks, 2);  // listeners after the throwing one still run
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 1u);
}

TEST(UiButton, CopiedTemplateCallsTheCopiedTargetAndSkipsDestroyedOnes) {
  Runtime rt;
  SceneObject* tmpl = rt.CreateTemplate("ButtonTemplate");
  auto* b = tmpl->AddComponent<UIButton>();
  auto* target = tmpl->AddComponent<Clicker>();
  b->BindClick<&Clicker::OnClick>(target);

  SceneObject* copy = rt.Instantiate(*tmpl);
  copy->GetComponent<UIButton>()->Click();
  EXPECT_EQ(copy->GetComponent<Clicker>()->clicks, 1);
  EXPECT_EQ(target->clicks, 0);

  SceneObject* other = rt.CreateObject("other");
  auto* outside = other->AddComponent<Clicker>();
  copy->GetComponent<UIButton>()->BindClick<&Clicker::OnClick>(outside);
  rt.Destroy(other);
  rt.StepFrame(1.0f / 60);
  copy->GetComponent<UIButton>()->Click();  // the destroyed target is skipped
  EXPECT_EQ(copy->GetComponent<Clicker>()->clicks, 2);
}

}  // namespace
