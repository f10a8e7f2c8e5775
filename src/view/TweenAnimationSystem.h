#pragma once
// Moves, rotates and scales its own object, each with its own ease, duration, delay and loops.
// Plays when enabled (if set to) and stops where it is when disabled; enabling again starts over from
// wherever the object stands.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/NotCopied.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <array>

class TweenAnimationSystem : public engine::Component {
  ENGINE_COMPONENT(TweenAnimationSystem)
 public:
  glm::vec3 Movement{0.0f};   // end position: world, or local with localPosition
  glm::vec3 Rotation_{0.0f};  // end Euler angles in degrees: world, or local with localRotation
  glm::vec3 Scale{0.0f};      // end local scale
  engine::Ease easePosition = engine::Ease::Linear;
  bool playWhenEnabled = true;

  bool enablePositionAnimation = false;
  bool localPosition = false;
  float positionSpeed = 1.0f;  // seconds
  int positionLoop = 0;        // 0 or 1: once; n > 1: n times; -1 or less: for ever
  engine::LoopType positionLoopType = engine::LoopType::Yoyo;
  float positionDelay = 0.0f;

  bool enableRotationAnimation = false;
  engine::Ease easeRotation = engine::Ease::Linear;
  bool localRotation = false;
  int rotationLoop = 0;
  float rotationSpeed = 1.0f;
  engine::LoopType rotationLoopType = engine::LoopType::Yoyo;
  float rotationDelay = 0.0f;

  bool enableScaleAnimation = false;
  engine::Ease easeScale = engine::Ease::Linear;
  engine::LoopType scaleLoopType = engine::LoopType::Yoyo;
  float scaleDelay = 0.0f;
  float scaleSpeed = 1.0f;
  int scaleLoop = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the enabled animations (move, then rotation, then scale), replacing those this component
  // started before; tweens that other components run on the same transform go on. Does nothing when no
  // animation is enabled.
  void PlayAnimation();
  // Stops every tween of this object's transform where it is, whoever started it.
  void StopAnimation();

 private:
  engine::NotCopied<std::array<engine::Tween, 3>> started_;  // move, rotation, scale
};
