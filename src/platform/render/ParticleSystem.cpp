#include "platform/render/ParticleSystem.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kParticleLimit = 100000;
constexpr int kMaxCyclesPerFrame = 16;

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

float ParticleSystem::SafeDuration() const {
  const float d = FiniteOr(main.duration, 1.0f);
  return std::max(d, 0.01f);
}

void ParticleSystem::StartPlayback() {
  State& s = *state_;
  if (!s.seeded) {
    s.random.InitState(Id().index * 0x9E3779B9u ^ 0x85EBCA6Bu);
    s.seeded = true;
  }
  s.time = 0;
  s.delayLeft = std::max(0.0f, FiniteOr(main.startDelay.Sample(s.random), 0.0f));
  s.emitCarry = 0;
  s.burstFired.assign(emission.bursts.size(), 0);
  s.playing = true;
  s.emitting = true;
  s.paused = false;
  s.stopActionPending = false;
}

void ParticleSystem::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& p) {
    State& s = *p.state_;
    if (s.paused) {
      s.paused = false;
      if (s.playing) return;
    }
    if (!s.playing) p.StartPlayback();
    p.WakeAdvance();
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachInTree(withChildren, [behavior](ParticleSystem& p) {
    State& s = *p.state_;
    if (s.playing || s.paused) s.stopActionPending = true;
    s.playing = false;
    s.emitting = false;
    s.paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles.clear();
    p.WakeAdvance();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& p) { p.state_->paused = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& p) { p.state_->particles.clear(); });
}

void ParticleSystem::Emit(int count) {
  if (!state_->seeded) {
    state_->random.InitState(Id().index * 0x9E3779B9u ^ 0x85EBCA6Bu);
    state_->seeded = true;
  }
  EmitNow(count);
  WakeAdvance();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  const_cast<ParticleSystem*>(this)->ForEachInTree(withChildren, [&alive](ParticleSystem& p) {
    alive = alive || p.state_->playing || !p.state_->particles.empty();
  });
  return alive;
}

void ParticleSystem::EmitNow(int count) {
  State& s = *state_;
  const int limit = std::clamp(main.maxParticles, 0, kParticleLimit);
  count = std::min(count, limit - int(s.particles.size()));
  if (count <= 0) return;
  const Transform& t = GetTransform();
  const bool world = main.simulationSpace == ParticleSimulationSpace::World;
  Random& r = s.random;
  for (int i = 0; i < count; ++i) {
    glm::vec3 position(0), direction(0, 0, 1);
    if (shape.enabled) {
      const float radius = std::max(0.0f, FiniteOr(shape.radius, 0.0f));
      switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
          // A point on the base disc; the direction tilts outwards with the distance from the axis.
          const float a = r.Range(0.0f, 6.2831853f);
          const float u = std::sqrt(r.Value());
          position = glm::vec3(std::cos(a), std::sin(a), 0) * (u * radius);
          const float tilt = glm::radians(std::clamp(FiniteOr(shape.angle, 0.0f), 0.0f, 90.0f)) *
                             (radius > 0 ? u : r.Value());
          direction = glm::vec3(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt));
          break;
        }
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
          const float z = r.Range(-1.0f, 1.0f);
          const float a = r.Range(0.0f, 6.2831853f);
          const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
          direction = glm::vec3(ring * std::cos(a), ring * std::sin(a), z);
          if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::fabs(direction.z);
          position = direction * (radius * std::cbrt(r.Value()));
          break;
        }
      }
    }
    Particle p;
    const float speed = FiniteOr(main.startSpeed.Sample(r), 0.0f);
    p.lifetime = std::max(FiniteOr(main.startLifetime.Sample(r), 0.0f), 1e-4f);
    p.size = std::max(FiniteOr(main.startSize.Sample(r), 0.0f), 0.0f);
    p.color = main.startColor;
    if (world) {
      p.position = t.TransformPoint(position);
      p.velocity = t.Rotation() * direction * speed;
    } else {
      p.position = position;
      p.velocity = direction * speed;
    }
    s.particles.push_back(p);
  }
}

void ParticleSystem::EmitBursts(float to) {
  State& s = *state_;
  if (s.burstFired.size() != emission.bursts.size()) s.burstFired.resize(emission.bursts.size(), 0);
  const float duration = SafeDuration();
  for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
    const ParticleBurst& b = emission.bursts[i];
    const float interval = std::max(FiniteOr(b.repeatInterval, 0.01f), 1e-4f);
    for (int& fired = s.burstFired[i]; fired < b.cycleCount; ++fired) {
      const float at = FiniteOr(b.time, 0.0f) + float(fired) * interval;
      if (at > to || at >= duration) break;
      EmitNow(b.count);
    }
  }
}

void ParticleSystem::Advance(float dt) {
  State& s = *state_;
  if (s.paused) return;

  // Existing particles age and move first; new ones start from their birth place this frame.
  glm::vec3 gravity(0, -9.81f * FiniteOr(main.gravityModifier, 0.0f), 0);
  if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  std::erase_if(s.particles, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  for (Particle& p : s.particles) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }

  if (s.playing) {
    float remaining = dt;
    if (s.delayLeft > 0) {
      s.delayLeft -= remaining;
      remaining = s.delayLeft < 0 ? -s.delayLeft : 0.0f;
      if (s.delayLeft < 0) s.delayLeft = 0;
    }
    const float duration = SafeDuration();
    const float rate = std::max(0.0f, FiniteOr(emission.rateOverTime, 0.0f));
    for (int cycles = 0; s.delayLeft <= 0 && s.emitting; ) {
      const float step = std::min(remaining, duration - s.time);
      if (emission.enabled) {
        s.emitCarry += rate * step;
        const float whole = std::floor(s.emitCarry);
        s.emitCarry -= whole;
        EmitNow(int(std::min(whole, float(kParticleLimit))));
        EmitBursts(s.time + step);
      }
      s.time += step;
      remaining -= step;
      if (s.time < duration) break;
      if (!main.looping) {
        s.time = duration;
        s.emitting = false;
        break;
      }
      s.time = 0;
      std::fill(s.burstFired.begin(), s.burstFired.end(), 0);
      if (remaining <= 0 || ++cycles >= kMaxCyclesPerFrame) break;
    }
    // A finished single cycle stops once its last particle is gone.
    if (!s.emitting && s.particles.empty()) {
      s.playing = false;
      s.stopActionPending = true;
    }
  }
  if (!s.playing && s.stopActionPending && s.particles.empty()) RunStopAction();
}

void ParticleSystem::RunStopAction() {
  state_->stopActionPending = false;
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      Owner().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      Runtime::Current().Destroy(&Owner());
      break;
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  State& s = *state_;
  s.particles.clear();
  s.playing = s.emitting = s.paused = s.stopActionPending = false;
}

MaterialPtr ParticleSystem::MakeDefaultMaterial() const {
  auto m = Material::Create("Default-Particle", glm::vec4(1), Shading::Unlit);
  m->transparent = true;
  m->doubleSided = true;
  return m;
}

void ParticleSystem::Submit(FrameBuilder& frame) {
  const State& s = *state_;
  if (s.particles.empty()) return;
  const glm::mat4& model = GetTransform().LocalToWorld();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const float scale = local ? std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                        glm::length(glm::vec3(model[2]))})
                            : 1.0f;
  const Material& material = DrawMaterial();
  const glm::vec3 right = frame.Camera().right, up = frame.Camera().up;
  static const glm::vec2 kUvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

  frame.BeginDynamic();
  for (const Particle& p : s.particles) {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * scale;
    if (sizeOverLifetime.enabled) size *= 1.0f + (FiniteOr(sizeOverLifetime.endScale, 0.0f) - 1.0f) * life;
    if (!(size > 0)) continue;
    glm::vec4 color = p.color * material.color;
    if (colorOverLifetime.enabled) color *= colorOverLifetime.color.Evaluate(life);
    const glm::vec3 c = local ? glm::vec3(model * glm::vec4(p.position, 1)) : p.position;
    const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const glm::vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    frame.AddQuad(corners, kUvs, color);
  }
  frame.EndDynamic(material.texture ? material.texture : frame.ParticleTexture(), glm::vec3(model[3]));
}

}  // namespace engine
