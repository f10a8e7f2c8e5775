#pragma once
// A particle effect simulated on the CPU by the render server and drawn as camera-facing billboards.
//
// Playback: Play() starts a cycle of `main.duration` seconds (looping or not) during which the emission
// module emits at `rateOverTime` plus its bursts; Stop() ends emission (existing particles live out their
// lifetime unless cleared). When a stopped system has no particles left it runs its stop action (a copy
// made to show an effect once can remove itself). Play, Stop, Pause and Clear act on the effects of the
// child objects too unless told otherwise. Deactivating the object clears the effect; `playOnAwake`
// starts it again whenever it is enabled.
#include "platform/core/Gradient.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace engine {

// A constant, or a random value between two constants (both included).
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat(float value = 0) : min(value), max(value) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float Sample(Random& random) const { return min == max ? min : random.Range(min, max); }
};

struct ParticleBurst {
  float time = 0;       // seconds into the cycle
  int count = 30;
  int cycleCount = 1;   // how many times it fires per cycle
  float repeatInterval = 0.01f;
};

enum class ParticleSimulationSpace : uint8_t { Local, World };
enum class ParticleStopAction : uint8_t { None, Disable, Destroy };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };
enum class ParticleShapeType : uint8_t { Cone, Sphere, Hemisphere };

class ParticleSystem final : public Renderer {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  struct MainModule {
    float duration = 5.0f;
    bool looping = true;
    MinMaxFloat startDelay = 0.0f;
    MinMaxFloat startLifetime = 5.0f;
    MinMaxFloat startSpeed = 5.0f;
    MinMaxFloat startSize = 1.0f;
    glm::vec4 startColor{1};
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
  };
  // Where particles start and which way they fly, in the object's frame (a cone opens along +z).
  struct ShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25.0f;  // cone half angle, degrees
    float radius = 1.0f;
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour over a particle's life
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float endScale = 0.0f;  // size multiplier at the end of life, from 1 at birth
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles at once, playing or not.
  void Emit(int count);

  bool IsPlaying() const { return state_->playing; }
  bool IsStopped() const { return !state_->playing && !state_->paused; }
  // Playing or with particles left (children included by default).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return int(state_->particles.size()); }

  void OnEnable() override;
  void OnDisable() override;
  // Idle (paused, or stopped with nothing left to age or finish) systems are not advanced; playing, stopping
  // or emitting wakes them again.
  bool NeedsAdvance() const override {
    const State& s = *state_;
    return !s.paused && (s.playing || s.stopActionPending || !s.particles.empty());
  }
  void Advance(float dt) override;
  void Submit(FrameBuilder& frame) override;

 protected:
  MaterialPtr MakeDefaultMaterial() const override;

 private:
  struct Particle {
    glm::vec3 position{0};  // local or world, per simulation space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1};
  };
  struct State {
    std::vector<Particle> particles;
    float time = 0;        // seconds into the current cycle (start delay excluded)
    float delayLeft = 0;
    float emitCarry = 0;   // fractional particles owed by the rate
    std::vector<int> burstFired;
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    bool seeded = false;
    bool stopActionPending = false;  // stopped; the stop action runs once the last particle is gone
    Random random{1u};  // reseeded from the component on first play
  };

  template <class F>
  void ForEachInTree(bool withChildren, F&& f);
  void StartPlayback();
  void EmitNow(int count);
  void EmitBursts(float untilTime);  // fires every burst cycle due by then that has not fired
  void RunStopAction();
  float SafeDuration() const;

  NotCopied<State> state_;
};

}  // namespace engine
