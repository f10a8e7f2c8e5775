#pragma once
// Lets the player turn the tower with a finger while a level is played: switches on the drag rotation
// (FingerUpdate and ManualRotation on its own object) when play starts and removes both at the first
// win or loss.
#include "platform/core/Component.h"

class HelixRotation : public engine::Component {
  ENGINE_COMPONENT(HelixRotation)
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GameStart();
  void Remove(float time);
};
