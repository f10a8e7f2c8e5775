#include "balls/BallSplashHandler.h"

#include "balls/BallController.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTweens.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

BallSplashHandler::BallSplashHandler(const BallSplashHandler& other)
    : Component(other),
      ballController(other.ballController),
      splashTemplate(other.splashTemplate),
      SplashParticleTemplate(other.SplashParticleTemplate) {}

void BallSplashHandler::OnEnable() {
  if (!ballController) {
    LOG_WARN("splash handler on \"{}\" has no ball controller; no splash marks", Owner().Name());
    return;
  }
  ballController->HitSlabEvent.Subscribe<&BallSplashHandler::CreateSplash>(this);
  subscribedTo_ = ballController;
}

void BallSplashHandler::OnDisable() {
  if (BallController* c = subscribedTo_.Get()) c->HitSlabEvent.Unsubscribe<&BallSplashHandler::CreateSplash>(this);
  subscribedTo_ = {};
}

engine::SceneObject* BallSplashHandler::GetSplash() {
  while (!SplashQueue.empty()) {
    engine::Ref<engine::SceneObject> head = SplashQueue.front();
    SplashQueue.pop_front();
    if (head) return head.Get();  // marks destroyed with the slab they lay on are passed over
  }
  if (!splashTemplate) return nullptr;
  return EnqeueSplash(engine::Runtime::Current().Instantiate(*splashTemplate));
}

engine::SceneObject* BallSplashHandler::EnqeueSplash(engine::SceneObject* ob) {
  SplashQueue.emplace_back(ob);
  return ob;
}

engine::ParticleSystem* BallSplashHandler::GetSplashParticle() {
  while (!SplashParticleQueue.empty()) {
    engine::Ref<engine::ParticleSystem> head = SplashParticleQueue.front();
    SplashParticleQueue.pop_front();
    if (head) return head.Get();
  }
  if (!SplashParticleTemplate) return nullptr;
  engine::SceneObject* copy = engine::Runtime::Current().Instantiate(SplashParticleTemplate->Owner());
  return EnqeueSplashParticle(copy->GetComponent<engine::ParticleSystem>());
}

engine::ParticleSystem* BallSplashHandler::EnqeueSplashParticle(engine::ParticleSystem* ob) {
  SplashParticleQueue.emplace_back(ob);
  return ob;
}

void BallSplashHandler::CreateSplash(engine::SceneObject* collision, engine::MeshRenderer* BallMesh) {
  const glm::vec4 c = BallMesh && BallMesh->SharedMaterial() ? BallMesh->SharedMaterial()->color : glm::vec4(1);
  if (engine::ParticleSystem* burst = GetSplashParticle()) SplashParticleAnimation(burst, c);

  engine::SceneObject* s = GetSplash();
  if (!s || !collision) return;
  engine::Transform& t = s->GetTransform();
  s->SetParent(nullptr);
  t.SetPosition(GetTransform().Position());
  s->SetParent(collision, true);
  const glm::vec3 local = t.LocalPosition();
  t.SetLocalPosition({local.x, kMarkHeight, local.z});
  t.SetLocalEulerAngles({90, 0, 0});
  SplashFadeAnimation(s, c);
}

void BallSplashHandler::SplashParticleAnimation(engine::ParticleSystem* particle, const glm::vec4& c) {
  engine::Transform& t = particle->GetTransform();
  engine::tween::PauseTweensOf(t);
  particle->main.startColor = c;
  particle->Owner().SetParent(nullptr);
  const glm::vec3 at = GetTransform().Position();
  particle->Play();
  t.SetPosition(at);
  t.SetLocalScale(glm::vec3(0.5f));
  engine::Ref<BallSplashHandler> self(this);
  engine::Ref<engine::ParticleSystem> burst(particle);
  engine::tween::Scale(t, glm::vec3(0.5f), kUseSeconds).SetEase(engine::Ease::Linear).OnComplete([self, burst] {
    if (self && burst) self->EnqeueSplashParticle(burst.Get());
  });
}

void BallSplashHandler::SplashFadeAnimation(engine::SceneObject* splashObj, const glm::vec4&) {
  auto* sr = splashObj->GetComponent<engine::SpriteRenderer>();
  if (!sr) {
    LOG_WARN("splash mark \"{}\" has no sprite renderer; it is not animated", splashObj->Name());
    return;
  }
  engine::tween::PauseTweensOf(*sr);
  engine::tween::PauseTweensOf(sr->GetTransform());
  sr->color.w = 0.1f;
  engine::tween::Fade(*sr, 0.0f, 2.5f).SetDelay(0.5f).SetEase(engine::Ease::Linear);
  engine::Ref<BallSplashHandler> self(this);
  engine::Ref<engine::SceneObject> mark(splashObj);
  engine::tween::RotateLocal(sr->GetTransform(), glm::vec3(90, 0, 0), kUseSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, mark] {
        if (self && mark) self->EnqeueSplash(mark.Get());
      });
}
