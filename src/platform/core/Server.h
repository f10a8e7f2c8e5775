#pragma once
// A server is a backend the runtime drives once per frame phase (physics, tweens, input, rendering, audio...).
// Servers are registered under an interface type and run in registration order.
namespace engine {

class Server {
 public:
  virtual ~Server() = default;
  virtual void BeginFrame() {}             // before anything else: input polling
  virtual void FixedStep(float dt) {}      // once per fixed step, after the components' OnFixedUpdate
  virtual void AfterUpdate() {}            // after OnUpdate and the routines (tweens)
  virtual void Render() {}                 // after OnLateUpdate
  virtual void EndFrame() {}               // after destruction and scene changes
};

}  // namespace engine
