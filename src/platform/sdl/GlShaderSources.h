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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = iNormal * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * world;
}
)";

// Lit meshes are shaded in linear light: hemisphere ambient (sky above, ground below), a wrapped sun, a
// gentle highlight and an edge glow, blob shadows under balls, then a soft shoulder that never reaches
// white and the display encoding. Unlit meshes keep their colour as given.
inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uSkyAmbient;     // linear
uniform vec3 uGroundAmbient;  // linear
uniform vec3 uLightDirection;
uniform vec3 uLightColor;     // linear
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uRim;
uniform vec4 uBlobs[8];         // centre, radius
uniform float uBlobStrength[8];
uniform int uBlobCount;
layout(location = 0) out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

// Straight up to 0.72, then bending towards 0.93 (about 246 of 255 once encoded): bright faces keep
// their hue and never burn out to white.
vec3 Shoulder(vec3 c) {
  const float knee = 0.72;
  const float top = 0.93;
  vec3 over = max(c - knee, vec3(0.0));
  return min(c, vec3(knee)) + (top - knee) * (vec3(1.0) - exp(-over / (top - knee)));
}

float BlobShade(vec3 p, vec3 n) {
  float light = 1.0;
  for (int i = 0; i < 8; ++i) {
    if (i >= uBlobCount) break;
    vec3 c = uBlobs[i].xyz;
    float r = uBlobs[i].w;
    float height = c.y - p.y;  // from the surface up to the caster's centre
    float lift = max(height - r, 0.0) / r;
    float spread = r * (1.0 + 0.35 * lift);
    float d = length(p.xz - c.xz);
    float disc = 1.0 - smoothstep(0.25 * spread, spread, d);
    float fade = smoothstep(0.6 * r, 0.95 * r, height) * clamp(1.0 - lift / 7.0, 0.0, 1.0);
    light *= 1.0 - uBlobStrength[i] * disc * fade * clamp(n.y * 2.0, 0.0, 1.0);
  }
  return light;
}

void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 albedo = ToLinear(base.rgb);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDirection;
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float wrapped = max((dot(n, toLight) + 0.25) / 1.25, 0.0);
  float shade = BlobShade(vWorld, n);
  vec3 h = normalize(toLight + toEye);
  float highlight = uSpecular * pow(max(dot(n, h), 0.0), 40.0) * step(0.0, dot(n, toLight));
  float edge = uRim * pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  vec3 rgb = albedo * (ambient + uLightColor * wrapped) * shade + uLightColor * highlight * shade +
             uSkyAmbient * edge;
  fragColor = vec4(ToDisplay(Shoulder(rgb)), base.a);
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

// A camera's gradient background: one triangle over the whole target, lightly dithered against banding.
inline constexpr const char* kBackgroundVertex = R"(
precision highp float;
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
precision highp float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
  float t = smoothstep(0.0, 1.0, clamp(vHeight, 0.0, 1.0));
  float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColor = mix(uBottom, uTop, t) + vec4(vec3(noise / 255.0), 0.0);
}
)";

}  // namespace engine::gl::shaders
