#pragma once
// The level-complete dialog: the reward, the win sound, and the two gold images the reward coins fly
// between (handed to the coin burst by the level-complete routine).
#include "view/Dialogue_UI.h"

class Level_Complete_UI : public Dialogue_UI {
  ENGINE_COMPONENT(Level_Complete_UI)
 public:
  engine::Ref<engine::SceneObject> GoldImage;          // where the coins land: the gold counter
  engine::Ref<engine::SceneObject> GoldDialogueImage;  // where they take off: the dialog's gold image

  void ShowDialogue(int reward) override;
};
