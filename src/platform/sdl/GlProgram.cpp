#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlProgram.h"

#include "platform/core/Log.h"

#include <vector>

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// Compiled without asking how it went: each question waits for the driver (in the browser a round trip
// to the GPU process), so the link's answer is the one asked, and the shaders' own only when it fails.
GLuint Compile(bool es, GLenum type, const char* body) {
  const std::string source = std::string(VersionLine(es)) + "\n" + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  return shader;
}

void LogCompileFailure(GLuint shader, const char* name, const char* kind) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) LOG_ERROR("shader {} ({}) does not compile: {}", name, kind, InfoLog(shader, false));
}

}  // namespace

const char* VersionLine(bool es) { return es ? "#version 300 es" : "#version 330 core"; }

PendingProgram StartProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody) {
  PendingProgram p;
  p.name = name;
  p.vertex = Compile(es, GL_VERTEX_SHADER, vertexBody);
  p.fragment = Compile(es, GL_FRAGMENT_SHADER, fragmentBody);
  p.program = glCreateProgram();
  glAttachShader(p.program, p.vertex);
  glAttachShader(p.program, p.fragment);
  glLinkProgram(p.program);
  return p;
}

bool ProgramCompleted(const PendingProgram& pending) {
  constexpr GLenum kCompletionStatus = 0x91B1;  // GL_COMPLETION_STATUS_KHR
  if (!pending.program) return true;
  GLint done = 0;
  glGetProgramiv(pending.program, kCompletionStatus, &done);
  return done != 0;
}

// Validating needs the linked program, and its outcome is never asked for.
void MakeDriverLinkProgram(const PendingProgram& pending) {
  if (pending.program) glValidateProgram(pending.program);
}

void DiscardProgram(PendingProgram& pending) {
  if (pending.program) glDeleteProgram(pending.program);
  if (pending.vertex) glDeleteShader(pending.vertex);
  if (pending.fragment) glDeleteShader(pending.fragment);
  pending = {};
}

uint32_t FinishProgram(PendingProgram& pending) {
  if (!pending.program) return 0;
  const GLuint program = pending.program, vs = pending.vertex, fs = pending.fragment;
  const char* name = pending.name;
  pending = {};
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint vsOk = 0, fsOk = 0;
    glGetShaderiv(vs, GL_COMPILE_STATUS, &vsOk);
    glGetShaderiv(fs, GL_COMPILE_STATUS, &fsOk);
    if (vsOk && fsOk) LOG_ERROR("shader {} does not link: {}", name, InfoLog(program, true));
    LogCompileFailure(vs, name, "vertex");
    LogCompileFailure(fs, name, "fragment");
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

uint32_t BuildProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody) {
  PendingProgram pending = StartProgram(es, name, vertexBody, fragmentBody);
  return FinishProgram(pending);
}

}  // namespace engine::gl
