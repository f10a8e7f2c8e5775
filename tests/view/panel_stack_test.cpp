// The panel stack over the controls it takes away: a panel that hides what is under it switches off the
// images, texts and buttons of every HiddenUnderPanel object while it is open, whatever is shown or moved
// there meanwhile, and gives back exactly those when it closes; the objects' active states stay the game's.
#include "view/HiddenUnderPanel.h"
#include "view/PanelStack.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct PanelFixture : ::testing::Test {
  PanelFixture() {
    SceneObject* hud = rt.CreateObject("HUD");
    hud->AddComponent<Canvas>();
    button = rt.CreateObject("Purchase Button", hud);
    buttonImage = button->AddComponent<UIImage>();
    buttonPress = button->AddComponent<UIButton>();
    price = rt.CreateObject("Price", button)->AddComponent<UIText>();
    hand = rt.CreateObject("Hint Hand", button);
    handImage = hand->AddComponent<UIImage>();
    hand->SetActive(false);  // the game shows it when it applies
    unlit = rt.CreateObject("Unlit", button)->AddComponent<UIImage>();
    unlit->SetEnabled(false);  // off before any panel: it stays off after
    button->AddComponent<HiddenUnderPanel>();

    other = rt.CreateObject("Drop Button", hud);
    other->AddComponent<UIImage>();
    other->AddComponent<HiddenUnderPanel>();
    loose = rt.CreateObject("Loose Hand", hud)->AddComponent<UIImage>();

    SceneObject* table = rt.CreateObject("Table UI");
    tableCanvas = table->AddComponent<Canvas>();
    settings = rt.CreateObject("Settings");
    settings->SetActive(false);
    intro = rt.CreateObject("Intro");
    intro->SetActive(false);
    stackObject = rt.CreateObject("PanelStack");
    stackObject->SetActive(false);
    auto* stack = stackObject->AddComponent<PanelStack>();
    stack->panels = {{settings, [this] { settings->SetActive(false); }, {tableCanvas}},
                     {intro, [this] { intro->SetActive(false); }, {}}};
    stackObject->SetActive(true);
    Frame();
  }
  void Frame() { rt.StepFrame(1.0f / 60.0f); }
  bool ButtonShown() const { return buttonImage->Enabled() && buttonPress->Enabled() && price->Enabled(); }

  Runtime rt;
  SceneObject *button = nullptr, *hand = nullptr, *other = nullptr, *settings = nullptr, *intro = nullptr;
  SceneObject* stackObject = nullptr;
  UIImage *buttonImage = nullptr, *handImage = nullptr, *unlit = nullptr, *loose = nullptr;
  UIButton* buttonPress = nullptr;
  UIText* price = nullptr;
  Canvas* tableCanvas = nullptr;
};

TEST_F(PanelFixture, APanelThatHoldsTheScreenTakesTheControlsAwayAndGivesBackExactlyThose) {
  ASSERT_TRUE(ButtonShown());
  settings->SetActive(true);
  Frame();
  EXPECT_FALSE(buttonImage->Enabled());
  EXPECT_FALSE(buttonPress->Enabled()) << "the button under the panel still takes presses";
  EXPECT_FALSE(price->Enabled());
  EXPECT_FALSE(handImage->Enabled()) << "a hand not shown yet would show once the game shows it";
  EXPECT_FALSE(other->GetComponent<UIImage>()->Enabled());
  EXPECT_FALSE(tableCanvas->Enabled());
  EXPECT_TRUE(loose->Enabled()) << "an unmarked control was taken away";
  EXPECT_FALSE(hand->ActiveSelf()) << "the hand's active state is the game's";

  // Meanwhile the game shows the hand and moves a hand under the other button: neither shows.
  hand->SetActive(true);
  loose->Owner().SetParent(other, false);
  Frame();
  EXPECT_FALSE(handImage->Enabled());
  EXPECT_FALSE(loose->Enabled()) << "a hand moved under a marked button shows under the panel";

  settings->SetActive(false);
  Frame();
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(handImage->Enabled());
  EXPECT_TRUE(hand->ActiveSelf());
  EXPECT_TRUE(loose->Enabled());
  EXPECT_TRUE(other->GetComponent<UIImage>()->Enabled());
  EXPECT_TRUE(tableCanvas->Enabled());
  EXPECT_FALSE(unlit->Enabled()) << "an image off before the panel was switched on by it";
}

TEST_F(PanelFixture, APanelThatCoversNothingLeavesTheControlsAndAGoneStackGivesThemBack) {
  intro->SetActive(true);
  Frame();
  EXPECT_TRUE(ButtonShown()) << "a panel that covers nothing took the controls";
  intro->SetActive(false);

  settings->SetActive(true);
  Frame();
  ASSERT_FALSE(ButtonShown());
  // The scene going while the panel is open: the stack gives everything back.
  stackObject->SetActive(false);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(HiddenUnderPanel::AllHidden());
  // A marked object leaving on its own gives back what it took.
  stackObject->SetActive(true);
  Frame();
  ASSERT_FALSE(ButtonShown());
  button->SetActive(false);
  EXPECT_TRUE(buttonImage->Enabled());
  EXPECT_TRUE(buttonPress->Enabled());
}

}  // namespace
