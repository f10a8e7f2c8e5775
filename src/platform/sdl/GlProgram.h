#pragma once
// Compiling and linking GLSL programs. Shader bodies are written once for both GL 3.3 core and GLES 3.0:
// only the version line differs.
#include <cstdint>
#include <string>

namespace engine::gl {

// "#version 330 core" or "#version 300 es".
const char* VersionLine(bool es);

// Compiles and links; 0 with a logged error on failure. Attribute and output locations come from the sources.
uint32_t BuildProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody);

}  // namespace engine::gl
