#pragma once
// The game-over view: the loss shows no panel and no amount (the scene reloads soon after).
#include "view/Dialogue_UI.h"

class GameOver_UI : public Dialogue_UI {
  ENGINE_COMPONENT(GameOver_UI)
 public:
  void ShowDialogue(int reward) override;
};
