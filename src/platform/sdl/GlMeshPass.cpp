// A camera's pass: its uniforms, opaque meshes instanced by look, the gradient behind them, then transparent
// things back to front.
#include "platform/sdl/GlRenderBackendImpl.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {
namespace {

bool Mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

// Display colour to linear light, as the shaders do it (gamma 2).
glm::vec3 Linear(const glm::vec3& display) {
  return glm::max(display, glm::vec3(0)) * glm::max(display, glm::vec3(0));
}

}  // namespace

void GlRenderBackend::Impl::BindInstances(std::size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  constexpr GLsizei stride = sizeof(Instance);
  const std::size_t base = firstInstance * sizeof(Instance);
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, model) + c * 16));
    glVertexAttribDivisor(4 + c, 1);
  }
  for (GLuint c = 0; c < 3; ++c) {
    glEnableVertexAttribArray(8 + c);
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, normal) + c * 12));
    glVertexAttribDivisor(8 + c, 1);
  }
  glEnableVertexAttribArray(11);
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, color)));
  glVertexAttribDivisor(11, 1);
}

GlRenderBackend::Impl::Instance GlRenderBackend::Impl::MakeInstance(const render::MeshDraw& d) {
  return {d.model, glm::inverseTranspose(glm::mat3(d.model)), d.color};
}

// Draws `count` instances (already in the instance buffer from `first`) of one mesh with one look.
void GlRenderBackend::Impl::DrawMeshRun(const render::MeshDraw& look, std::size_t first, std::size_t count) {
  const gl::GpuMesh* gpu = cache.Mesh(look.mesh);
  if (!gpu) return;
  glUseProgram(mesh->id);
  glUniform1i(mesh->lit, look.shading == Shading::Lit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.Texture(look.texture));
  // Game triangles are clockwise seen from the front (on screen too); a mirroring matrix reverses that.
  // Set for every draw: double-sided lit meshes read gl_FrontFacing to turn their normals.
  glFrontFace(Mirrored(look.model) ? GL_CCW : GL_CW);
  if (look.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  glBindVertexArray(gpu->vao);
  BindInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
  ++drawCalls;
}

void GlRenderBackend::Impl::SetPassUniforms(const render::CameraPass& pass, const render::DrawList& frame) {
  const render::Lighting& lighting = frame.lighting;
  const glm::mat4 viewProjection = pass.projection * pass.view;
  const std::size_t blobs = std::min(frame.blobShadows.size(), render::kMaxBlobShadows);
  mesh = blobs ? &shadowedMesh : &plainMesh;
  glUseProgram(mesh->id);
  glUniformMatrix4fv(mesh->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(mesh->skyAmbient, 1, glm::value_ptr(Linear(lighting.ambientSky)));
  glUniform3fv(mesh->groundAmbient, 1, glm::value_ptr(Linear(lighting.ambientGround)));
  glUniform3fv(mesh->lightDirection, 1, glm::value_ptr(lighting.lightDirection));
  // The light's colour is a display colour, its intensity a plain factor on top.
  const float intensity = std::max({lighting.lightColor.x, lighting.lightColor.y, lighting.lightColor.z});
  const glm::vec3 lightColor = lighting.hasLight && intensity > 0
                                   ? Linear(lighting.lightColor / intensity) * intensity
                                   : glm::vec3(0);
  glUniform3fv(mesh->lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(mesh->cameraPosition, 1, glm::value_ptr(pass.position));
  glUniform1f(mesh->specular, lighting.specular);
  glUniform1f(mesh->rim, lighting.rim);
  glm::vec4 spheres[render::kMaxBlobShadows];
  float strengths[render::kMaxBlobShadows];
  for (std::size_t i = 0; i < blobs; ++i) {
    spheres[i] = glm::vec4(frame.blobShadows[i].center, frame.blobShadows[i].radius);
    strengths[i] = frame.blobShadows[i].strength;
  }
  if (blobs) {
    glUniform4fv(mesh->blobs, GLsizei(blobs), glm::value_ptr(spheres[0]));
    glUniform1fv(mesh->blobStrength, GLsizei(blobs), strengths);
  }
  glUniform1i(mesh->blobCount, GLint(blobs));
  glUseProgram(flatProgram);
  glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

// Behind what is drawn already: at the far plane, depth-tested, so covered pixels are never shaded.
void GlRenderBackend::Impl::DrawGradient(const glm::vec4& top, const glm::vec4& bottom) {
  if (!backgroundProgram) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(backgroundProgram);
  glUniform4fv(backgroundTop, 1, glm::value_ptr(top));
  glUniform4fv(backgroundBottom, 1, glm::value_ptr(bottom));
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
}

// A canvas overlay never clears the colour under it nor counts as the camera's depth texture.
void GlRenderBackend::Impl::DrawPass(const render::CameraPass& pass, const render::DrawList& frame, bool canvasOverlay) {
  glDepthMask(GL_TRUE);
  // A gradient fills every pixel the opaque things leave (after them): no colour clear under it.
  const bool gradient = pass.clearColor && !canvasOverlay && pass.clearGradient && backgroundProgram;
  if (pass.clearColor && !canvasOverlay) {
    glClearColor(pass.clear.x, pass.clear.y, pass.clear.z, pass.clear.w);
    glClear(gradient ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (!canvasOverlay) depthRequested = depthRequested || pass.depthTexture;
  SetPassUniforms(pass, frame);

  // Opaque: grouped by look so each group is one instanced draw.
  const auto& opaque = pass.opaque;
  keys.resize(opaque.size());
  for (uint32_t i = 0; i < opaque.size(); ++i) {
    const auto& d = opaque[i];
    keys[i] = {d.mesh.get(), d.texture.get(), d.shading, d.doubleSided, Mirrored(d.model), i};
  }
  std::sort(keys.begin(), keys.end());
  instances.clear();
  instances.reserve(opaque.size() + pass.transparentMeshes.size());
  for (const auto& k : keys) instances.push_back(MakeInstance(opaque[k.index]));
  const std::size_t transparentBase = instances.size();
  for (const auto& d : pass.transparentMeshes) instances.push_back(MakeInstance(d));
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  for (std::size_t start = 0; start < keys.size();) {
    std::size_t end = start + 1;
    while (end < keys.size() && keys[end].SameLook(keys[start])) ++end;
    DrawMeshRun(opaque[keys[start].index], start, end - start);
    start = end;
  }
  if (gradient) DrawGradient(pass.clear, pass.clearBottom);

  // Transparent: back to front, no depth writes.
  if (!pass.vertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.vertices.size() * sizeof(render::DynamicVertex)),
                 pass.vertices.data(), GL_STREAM_DRAW);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const auto& entry : pass.transparentOrder) {
    if (entry.kind == render::TransparentEntry::Kind::Mesh) {
      if (entry.index < pass.transparentMeshes.size())
        DrawMeshRun(pass.transparentMeshes[entry.index], transparentBase + entry.index, 1);
      continue;
    }
    if (entry.index >= pass.dynamic.size()) continue;
    const auto& d = pass.dynamic[entry.index];
    if (d.firstVertex + d.vertexCount > pass.vertices.size()) continue;
    glUseProgram(flatProgram);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.Texture(d.texture));
    glBindVertexArray(flatVao);
    glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
    ++drawCalls;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace engine
