#include "view/TweenAnimationSystem.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void TweenAnimationSystem::OnEnable() {
  if (playWhenEnabled) PlayAnimation();
}

void TweenAnimationSystem::OnDisable() { StopAnimation(); }

// The runtime disables before destroying, but a component that was switched off while its object
// stayed active may still own tweens started by a UI control.
void TweenAnimationSystem::OnDestroy() { StopAnimation(); }

void TweenAnimationSystem::PlayAnimation() {
  engine::Transform& t = GetTransform();
  // The three tweens below share the transform, so the old ones are stopped once, up front.
  StopAnimation();
  if (enablePositionAnimation) {
    engine::Tween move = localPosition ? engine::tween::MoveLocal(t, Movement, positionSpeed)
                                       : engine::tween::Move(t, Movement, positionSpeed);
    move.SetEase(easePosition).SetLoops(positionLoop, positionLoopType).SetDelay(positionDelay);
  }
  if (enableRotationAnimation) {
    engine::Tween turn = localRotation ? engine::tween::RotateLocal(t, Rotation_, rotationSpeed)
                                       : engine::tween::Rotate(t, Rotation_, rotationSpeed);
    turn.SetEase(easeRotation).SetLoops(rotationLoop, rotationLoopType).SetDelay(rotationDelay);
  }
  if (enableScaleAnimation) {
    engine::tween::Scale(t, Scale, scaleSpeed)
        .SetEase(easeScale)
        .SetLoops(scaleLoop, scaleLoopType)
        .SetDelay(scaleDelay);
  }
}

void TweenAnimationSystem::StopAnimation() { engine::tween::PauseTweensOf(GetTransform()); }
