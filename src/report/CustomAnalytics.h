#pragma once
// The game's only way to the publisher SDK and the analytics client. Every report is fire-and-forget:
// whatever goes wrong inside a service is caught here and written to the error log (one entry per
// failed report), and the caller carries on. Without an installed service the report is skipped.
//
// Who reports what, and when:
//   LevelStart     GameManager: first frame of a level-1 play scene; every press of the drop button
//   LevelComplete  LevelCompleteManager.LevelComplete: first win of a play-scene load, before the reward delay
//   GameOver       GameOverManager.GameOver: first loss of a play-scene load, after its routine starts
//   CustomLog      Mergeable.MergeIt ("Merge_" + saved level number), MergeManager.BuyNewBalls ("Buy_" + ...)
#include <string>

class CustomAnalytics {
 public:
  CustomAnalytics() = delete;

  static void LevelStart(int levelnumber);     // publisher SDK: level started
  static void LevelComplete(int levelnumber);  // publisher SDK: level completed
  static void GameOver(int levelnumber);       // publisher SDK: level failed
  static void CustomLog(const std::string& message);  // analytics client: design event named `message`
};

// Design event names: the number is the saved level number being played, not a ball level.
std::string MergeEventName(int levelnumber);  // "Merge_7"
std::string BuyEventName(int levelnumber);    // "Buy_7"
