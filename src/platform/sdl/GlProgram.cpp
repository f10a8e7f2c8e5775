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

GLuint Compile(bool es, GLenum type, const char* name, const char* body) {
  const std::string source = std::string(VersionLine(es)) + "\n" + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    LOG_ERROR("shader {} ({}) does not compile: {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* VersionLine(bool es) { return es ? "#version 300 es" : "#version 330 core"; }

uint32_t BuildProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody) {
  GLuint vs = Compile(es, GL_VERTEX_SHADER, name, vertexBody);
  GLuint fs = Compile(es, GL_FRAGMENT_SHADER, name, fragmentBody);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    LOG_ERROR("shader {} does not link: {}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
