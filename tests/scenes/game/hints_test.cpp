// The play screen's hints in the real scene, headless: for each state of the table and the level, the
// one hint that applies, or none. A hint never contradicts the table and never shows under a panel.
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/ui/UIButton.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"
#include "support/game_window.h"
#include "view/GameHints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HintCase {
  const char* name;
  scenetest::PlaySave save;
  const char* action;  // "", "drop", "settings", "win"
  GameHint want;
};

TEST(GameHintsInPlay, EachStateShowsOnlyTheHintThatApplies) {
  const HintCase cases[] = {
      {"one ball, no gold", 3, 3, "0", {1, 0, 0, 0, 0, 0}, "", GameHint::Drop},
      {"one ball, gold for one", 3, 3, "10", {1, 0, 0, 0, 0, 0}, "", GameHint::Buy},
      {"a pair", 3, 3, "0", {1, 2, 1, 0, 0, 0}, "", GameHint::Merge},
      {"no pair, no gold", 3, 3, "5", {1, 2, 3, 0, 0, 0}, "", GameHint::Drop},
      {"full table, no pair, rich", 3, 3, "1000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "", GameHint::Drop},
      {"full table with a pair, rich", 3, 3, "1000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}, "", GameHint::Merge},
      {"purchase hand up, a pair", 8, 3, "100", {2, 2, 0, 0, 0, 0}, "", GameHint::Buy},
      {"balls falling", 3, 3, "0", {1, 2, 0, 0, 0, 0}, "drop", GameHint::Turn},
      {"settings open", 3, 3, "100", {1, 1, 0, 0, 0, 0}, "settings", GameHint::None},
      {"level won", 3, 3, "0", {1, 2, 0, 0, 0, 0}, "win", GameHint::None},
      {"level-2 banner up", 2, 1, "15", {}, "", GameHint::None},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    scenetest::GameWindow game;
    game.OpenHeadless();
    engine::Runtime& rt = game.rt;
    gamebot::Bot& bot = game.bot;
    game.LoadPlayScene(c.save);
    const std::string action = c.action;
    if (action == "drop") {
      ASSERT_TRUE(bot.Click(rt.Find("Drop Button")->GetComponent<engine::UIButton>()));
      bot.Seconds(1.0);
    } else if (action == "settings") {
      ASSERT_TRUE(bot.Click(rt.Find("Settings Button")->GetComponent<engine::UIButton>()));
      bot.Frames(2);
    } else if (action == "win") {
      ASSERT_TRUE(bot.Click(rt.Find("Drop Button")->GetComponent<engine::UIButton>()));
      bot.Seconds(0.5);
      StaticEvents::WinEvent.Raise(1.0f);
      bot.Seconds(2.0);
    }
    auto* hints = rt.FindObjectOfType<GameHints>();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(int(hints->Shown()), int(c.want));
    // What is on the screen agrees.
    engine::SceneObject* menu = rt.Find("Menu Hint");
    engine::SceneObject* turn = rt.Find("Turn Hint");
    const bool menuShown = menu && menu->ActiveInHierarchy();
    const bool turnShown = turn && turn->ActiveInHierarchy();
    EXPECT_EQ(turnShown, c.want == GameHint::Turn);
    EXPECT_EQ(menuShown, c.want != GameHint::Turn && c.want != GameHint::None);
    if (menuShown) {
      EXPECT_EQ(menu->GetComponent<engine::UIText>()->text, HintText(c.want));
    }
  }
}

}  // namespace
