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
  if (!enablePositionAnimation && !enableRotationAnimation && !enableScaleAnimation) return;
  engine::Transform& t = GetTransform();
  // Only this component's own tweens are replaced: a panel that grows its children, say, may be
  // tweening the same transform, and its tween must go on.
  for (engine::Tween& old : *started_) old.Kill();
  auto& [move, turn, grow] = *started_;
  move = turn = grow = engine::Tween{};
  if (enablePositionAnimation) {
    move = localPosition ? engine::tween::MoveLocal(t, Movement, positionSpeed)
                         : engine::tween::Move(t, Movement, positionSpeed);
    move.SetEase(easePosition).SetLoops(positionLoop, positionLoopType).SetDelay(positionDelay);
  }
  if (enableRotationAnimation) {
    turn = localRotation ? engine::tween::RotateLocal(t, Rotation_, rotationSpeed)
                         : engine::tween::Rotate(t, Rotation_, rotationSpeed);
    turn.SetEase(easeRotation).SetLoops(rotationLoop, rotationLoopType).SetDelay(rotationDelay);
  }
  if (enableScaleAnimation) {
    grow = engine::tween::Scale(t, Scale, scaleSpeed);
    grow.SetEase(easeScale).SetLoops(scaleLoop, scaleLoopType).SetDelay(scaleDelay);
  }
}

void TweenAnimationSystem::StopAnimation() { engine::tween::PauseTweensOf(GetTransform()); }
