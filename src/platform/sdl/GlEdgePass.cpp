#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlEdgePass.h"

#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShaderSources.h"

#include <string>

namespace engine::gl {

EdgePass::~EdgePass() { Release(); }

void EdgePass::Release() {
  DiscardProgram(findPending_);
  DiscardProgram(smoothPending_);
  for (Program* p : {&find_, &smooth_}) {
    if (p->id) glDeleteProgram(p->id);
    *p = {};
  }
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

bool EdgePass::FinishOne(Program& p, PendingProgram& pending) {
  p.id = FinishProgram(pending);
  if (!p.id) return false;
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uScene"), 0);
  p.size = glGetUniformLocation(p.id, "uSize");
  glUseProgram(0);
  return true;
}

void EdgePass::Start(bool es) {
  const auto start = [es](const char* name, const char* fragment) {
    const std::string source = std::string(shaders::kEdgeCommon) + fragment;
    return StartProgram(es, name, shaders::kFullScreenVertex, source.c_str());
  };
  findPending_ = start("edge finding", shaders::kEdgeFindFragment);
  smoothPending_ = start("edge smoothing", shaders::kEdgeSmoothFragment);
}

bool EdgePass::Finish() {
  const bool found = FinishOne(find_, findPending_);
  const bool smoothed = FinishOne(smooth_, smoothPending_);
  if (!found || !smoothed) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

bool EdgePass::Build(bool es) {
  Start(es);
  return Finish();
}

void EdgePass::Run(const Program& p, int width, int height) const {
  glUseProgram(p.id);
  glUniform2i(p.size, width, height);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void EdgePass::Draw(uint32_t scene, int width, int height) const {
  if (!*this) return;
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene);
  glBindVertexArray(vao_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);  // the copy, marking edges at depth 0
  Run(find_, width, height);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_GREATER);  // the triangle lies at depth 1: it reaches only the marked pixels
  Run(smooth_, width, height);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
