#pragma once
// Compiling and linking GLSL programs. Shader bodies are written once for both GL 3.3 core and GLES 3.0:
// only the version line differs.
#include <cstdint>
#include <string>

namespace engine::gl {

// "#version 330 core" or "#version 300 es".
const char* VersionLine(bool es);

// A program whose compile and link were asked for but whose outcome was not: the driver (in the browser
// the GPU process) works on it while the caller goes on, until FinishProgram asks.
struct PendingProgram {
  uint32_t program = 0, vertex = 0, fragment = 0;
  const char* name = "";
};

PendingProgram StartProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody);
// Waits for the outcome: the program, or 0 with a logged error on failure. Empties `pending`.
uint32_t FinishProgram(PendingProgram& pending);
// Whether the driver is done with it (GL_COMPLETION_STATUS_KHR: only with KHR_parallel_shader_compile).
bool ProgramCompleted(const PendingProgram& pending);
// Makes the driver finish the link itself, without the caller waiting for it: a driver that links only
// when asked (the browser's) otherwise leaves a fence put after the link signalled before the link is done.
void MakeDriverLinkProgram(const PendingProgram& pending);
// Deletes a program never finished (the context going away).
void DiscardProgram(PendingProgram& pending);

// Compiles and links; 0 with a logged error on failure. Attribute and output locations come from the sources.
uint32_t BuildProgram(bool es, const char* name, const char* vertexBody, const char* fragmentBody);

}  // namespace engine::gl
