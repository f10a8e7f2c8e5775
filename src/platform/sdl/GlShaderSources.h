#pragma once
// The renderer's shaders, without their version line (GlProgram.h adds it).
namespace engine::gl::shaders {

// Meshes, drawn instanced: one model matrix, normal matrix and colour per instance.
inline constexpr const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vNormal = iNormal * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  vec3 rgb = base.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    rgb = base.rgb * (uAmbient + uLightColor * diffuse);
  }
  fragColor = vec4(rgb, base.a);
}
)";

// Sprites, particles, trails and the UI: positions already placed, colour per vertex.
inline constexpr const char* kFlatVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::gl::shaders
