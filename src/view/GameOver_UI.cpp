#include "view/GameOver_UI.h"

void GameOver_UI::ShowDialogue(int reward) {}
