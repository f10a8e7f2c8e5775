#pragma once
// The edge-smoothing pass: draws a scene texture into the bound framebuffer pixel for pixel, blending
// only the pixels on sharp brightness steps (see kEdgeFindFragment and kEdgeSmoothFragment): two
// full-screen triangles, the second limited by the depth buffer to the pixels the first marked.
#include "platform/sdl/GlProgram.h"

#include <cstdint>

namespace engine::gl {

class EdgePass {
 public:
  EdgePass() = default;
  ~EdgePass();
  EdgePass(const EdgePass&) = delete;
  EdgePass& operator=(const EdgePass&) = delete;

  // Needs a current context; false (with a logged error) when a shader does not build.
  bool Build(bool es);
  // Build in two halves: Start asks the driver for the programs, Finish waits for them (Build's answer).
  void Start(bool es);
  bool Finish();
  bool Completed() const { return ProgramCompleted(findPending_) && ProgramCompleted(smoothPending_); }
  void MakeDriverLink() const { MakeDriverLinkProgram(findPending_), MakeDriverLinkProgram(smoothPending_); }
  // Deletes the programs (Build makes them again).
  void Release();
  explicit operator bool() const { return find_.id != 0 && smooth_.id != 0; }
  // `scene` (a width x height colour texture) into the bound framebuffer, whose viewport is the same size
  // and whose depth buffer it overwrites. Leaves the depth test, blending and culling off, depth writes on.
  void Draw(uint32_t scene, int width, int height) const;

 private:
  struct Program {
    uint32_t id = 0;
    int32_t size = -1;
  };
  bool FinishOne(Program& p, PendingProgram& pending);
  void Run(const Program& p, int width, int height) const;

  Program find_, smooth_;
  PendingProgram findPending_, smoothPending_;
  uint32_t vao_ = 0;
};

}  // namespace engine::gl
