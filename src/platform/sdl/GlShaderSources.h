#pragma once
// The renderer's shaders, without their version line (GlProgram.h adds it).
namespace engine::gl::shaders {

// Meshes, drawn instanced: one model matrix, normal matrix and colour per instance. Lit meshes are shaded
// in linear light (gamma 2): hemisphere ambient (sky above, ground below), a wrapped sun, a gentle
// highlight and an edge glow. The light is worked out per vertex (the game's meshes are faceted or finely
// round), leaving the fragments only the colour, the blob shadows, a soft shoulder that never reaches
// white and the display encoding: software renderers shade a million fragments a frame. The blob
// shadows are compiled in (BLOB_SHADOWS defined) only for frames that have some: a software renderer
// runs every line of a shader, taken branch or not.
inline constexpr const char* kMeshVertex = R"(
precision highp float;
precision highp int;  // uLit is shared with the fragment shader, whose ints default to mediump on phones
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform int uLit;
uniform vec3 uSkyAmbient;     // linear
uniform vec3 uGroundAmbient;  // linear
uniform vec3 uLightDirection;
uniform vec3 uLightColor;     // linear
uniform vec3 uCameraPosition;
uniform float uSpecular;
uniform float uRim;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;  // times the albedo; w: how much the surface faces up, for the blob shadows
out vec3 vGlow;   // added on top

void Shade(vec3 n, vec3 toEye, out vec3 light, out vec3 glow, out float up) {
  vec3 toLight = -uLightDirection;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float facing = dot(n, toLight);
  light = ambient + uLightColor * max((facing + 0.25) / 1.25, 0.0);  // a wrapped, softer sun
  float spec = max(dot(n, normalize(toLight + toEye)), 0.0);
  spec *= spec;  // spec^32, by squaring
  spec *= spec;
  spec *= spec;
  spec *= spec;
  spec *= spec;
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  glow = uLightColor * (uSpecular * spec * step(0.0, facing)) + uSkyAmbient * (uRim * edge * edge * edge);
  up = clamp(n.y * 2.0, 0.0, 1.0);
}

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * world;
  vLight = vec4(1.0, 1.0, 1.0, 0.0);
  vGlow = vec3(0.0);
  if (uLit != 0) {
    vec3 n = normalize(iNormal * aNormal);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    if (dot(n, toEye) < 0.0) n = -n;  // the side turned to the viewer (double-sided meshes)
    vec3 light;
    float up;
    Shade(n, toEye, light, vGlow, up);
    vLight = vec4(light, up);
  }
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp int;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
in vec3 vGlow;
uniform sampler2D uTexture;
uniform int uLit;
#ifdef BLOB_SHADOWS
uniform vec4 uBlobs[8];         // centre, radius
uniform float uBlobStrength[8];
uniform int uBlobCount;
#endif
layout(location = 0) out vec4 fragColor;

// Straight up to 0.72, then bending towards 0.93 (about 246 of 255 once encoded): bright faces keep
// their hue and never burn out to white.
vec3 Shoulder(vec3 c) {
  const float knee = 0.72;
  const float room = 0.93 - 0.72;
  vec3 over = max(c - knee, vec3(0.0));
  return min(c, vec3(knee)) + room * over / (over + room);
}

#ifdef BLOB_SHADOWS
float BlobShade(float up) {
  float light = 1.0;
  for (int i = 0; i < uBlobCount; ++i) {  // a bound known only when drawing: no unrolled, masked copies
    vec3 c = uBlobs[i].xyz;
    float r = uBlobs[i].w;
    float height = c.y - vWorld.y;  // from the surface up to the caster's centre
    float lift = max(height - r, 0.0) / r;
    float spread = r * (1.3 + 0.35 * lift);  // a little wider than the caster, wider still as it rises
    float disc = 1.0 - smoothstep(0.25 * spread, spread, length(vWorld.xz - c.xz));
    float reach = clamp(1.0 - lift / 5.0, 0.0, 1.0);  // gone once the caster is five radii above
    float fade = smoothstep(0.6 * r, 0.95 * r, height) * reach * reach;
    light *= 1.0 - uBlobStrength[i] * disc * fade * up;
  }
  return light;
}
#endif

void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 albedo = base.rgb * base.rgb;  // display to linear (gamma 2)
#ifdef BLOB_SHADOWS
  float shade = BlobShade(vLight.w);
#else
  const float shade = 1.0;
#endif
  vec3 rgb = (albedo * vLight.rgb + vGlow) * shade;
  fragColor = vec4(sqrt(Shoulder(rgb)), base.a);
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
