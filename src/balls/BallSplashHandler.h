#pragma once
// Leaves a fading splash mark and a particle burst in the ball's colour where the ball bounced.
//
// Both effects are pooled per ball in first-in, first-out queues. A new effect is made only when its queue is
// empty, and it is appended to the queue at once (so the next take hands it out again, even while in use);
// an effect also goes back to its queue when its one-second timing tween ends. Marks stay children of the
// object they were laid on; bursts sit at the scene root. Nothing is destroyed here.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

#include <deque>

namespace engine {
class MeshRenderer;
class ParticleSystem;
class SceneObject;
}  // namespace engine
class BallController;

class BallSplashHandler : public engine::Component {
  ENGINE_COMPONENT(BallSplashHandler)
 public:
  static constexpr float kMarkHeight = 0.268f;  // above the touched object's origin, in its own frame
  static constexpr float kUseSeconds = 1.0f;    // an effect is back in its pool this long after a bounce

  engine::Ref<BallController> ballController;
  engine::Ref<engine::SceneObject> splashTemplate;               // a sprite renderer object
  std::deque<engine::Ref<engine::SceneObject>> SplashQueue;
  engine::Ref<engine::ParticleSystem> SplashParticleTemplate;
  std::deque<engine::Ref<engine::ParticleSystem>> SplashParticleQueue;

  BallSplashHandler() = default;
  // A copy (the ball template's copy) starts with empty pools.
  BallSplashHandler(const BallSplashHandler& other);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void CreateSplash(engine::SceneObject* collision, engine::MeshRenderer* BallMesh);
  engine::SceneObject* GetSplash();
  engine::SceneObject* EnqeueSplash(engine::SceneObject* ob);
  engine::ParticleSystem* GetSplashParticle();
  engine::ParticleSystem* EnqeueSplashParticle(engine::ParticleSystem* ob);
  void SplashFadeAnimation(engine::SceneObject* splashObj, const glm::vec4& c);
  void SplashParticleAnimation(engine::ParticleSystem* particle, const glm::vec4& c);

  engine::Ref<BallController> subscribedTo_;
};
