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

// One triangle over the whole target, at the far plane: a gradient background drawn after the opaque
// things (with the depth test) only shades the pixels they left uncovered.
inline constexpr const char* kFullScreenVertex = R"(
precision highp float;
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// A camera's gradient background, lightly dithered against banding.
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

// Edge smoothing after the fact, for renderers where multisampling costs too much (software ones), in
// two full-screen passes. The first copies the drawn scene pixel for pixel and marks, in the depth
// buffer (0 on an edge, 1 elsewhere), the pixels whose colour steps sharply against a neighbour. The
// second runs, depth-tested, on the marked pixels only (a software renderer skips whole blocks that
// the test rejects, where it would run every line of a branch). There the colours are measured along
// the step's own colour axis (so a change of hue counts as much as one of brightness), the edge's
// direction is found and followed both ways to where the step ends, and the pixel takes in as much of
// its neighbour across the edge as its place along the step says (none in the middle of a long step,
// half at its ends): a stair of pixels reads as a slanted line. Target pixel (x, y) is scene texel (x, y).
inline constexpr const char* kEdgeCommon = R"(
precision highp float;
precision highp int;
uniform sampler2D uScene;  // linear filtering, clamped at the borders
uniform ivec2 uSize;
layout(location = 0) out vec4 fragColor;

vec3 At(ivec2 p) { return texelFetch(uScene, clamp(p, ivec2(0), uSize - 1), 0).rgb; }
)";

inline constexpr const char* kEdgeFindFragment = R"(
const float kMinStep = 0.05;  // fainter steps are left alone: lit gradients, dithering

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 centre = texelFetch(uScene, p, 0);
  vec3 c = centre.rgb;
  vec3 d = max(max(abs(At(p + ivec2(0, 1)) - c), abs(At(p - ivec2(0, 1)) - c)),
               max(abs(At(p + ivec2(1, 0)) - c), abs(At(p - ivec2(1, 0)) - c)));
  fragColor = centre;
  gl_FragDepth = max(d.r, max(d.g, d.b)) > kMinStep ? 0.0 : 1.0;
}
)";

inline constexpr const char* kEdgeSmoothFragment = R"(
const int kSearchSteps = 10;

vec3 gAxis;  // the colour direction of this pixel's step
float Tone(vec3 c) { return dot(c, gAxis); }
float ToneAtUv(vec2 uv) { return Tone(textureLod(uScene, uv, 0.0).rgb); }

// How far each search step goes: pixel by pixel near the start, then faster.
float StepLength(int i) { return i < 4 ? 1.0 : (i < 7 ? 2.0 : 4.0); }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 cm = texelFetch(uScene, p, 0).rgb;
  vec3 cn = At(p + ivec2(0, 1)), cs = At(p - ivec2(0, 1)), ce = At(p + ivec2(1, 0)), cw = At(p - ivec2(1, 0));
  vec3 step = cn - cm;
  if (dot(cs - cm, cs - cm) > dot(step, step)) step = cs - cm;
  if (dot(ce - cm, ce - cm) > dot(step, step)) step = ce - cm;
  if (dot(cw - cm, cw - cm) > dot(step, step)) step = cw - cm;
  gAxis = step / max(length(step), 1e-4);

  float m = Tone(cm), n = Tone(cn), s = Tone(cs), e = Tone(ce), w = Tone(cw);
  float ne = Tone(At(p + ivec2(1, 1))), nw = Tone(At(p + ivec2(-1, 1)));
  float se = Tone(At(p + ivec2(1, -1))), sw = Tone(At(p + ivec2(-1, -1)));
  float range = max(m, max(max(n, s), max(e, w))) - min(m, min(min(n, s), min(e, w)));
  // A horizontal edge changes from row to row, a vertical one from column to column.
  float rows = abs(n + s - 2.0 * m) * 2.0 + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
  float columns = abs(e + w - 2.0 * m) * 2.0 + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
  bool horizontal = rows >= columns;
  float before = horizontal ? s : w, after = horizontal ? n : e;
  bool towardsBefore = abs(before - m) >= abs(after - m);
  float across = towardsBefore ? before : after;
  float threshold = 0.25 * abs(across - m);
  float edgeTone = 0.5 * (across + m);

  vec2 texel = 1.0 / vec2(uSize);
  vec2 uv = (vec2(p) + 0.5) * texel;
  vec2 toNeighbour = (horizontal ? vec2(0.0, texel.y) : vec2(texel.x, 0.0)) * (towardsBefore ? -1.0 : 1.0);
  vec2 along = horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
  vec2 onLine = uv + 0.5 * toNeighbour;  // between the pixel and its neighbour: both rows at once
  vec2 back = onLine - along, ahead = onLine + along;
  float endBack = ToneAtUv(back) - edgeTone, endAhead = ToneAtUv(ahead) - edgeTone;
  bool backDone = abs(endBack) >= threshold, aheadDone = abs(endAhead) >= threshold;
  for (int i = 0; i < kSearchSteps && !(backDone && aheadDone); ++i) {
    float stride = StepLength(i);
    if (!backDone) {
      back -= along * stride;
      endBack = ToneAtUv(back) - edgeTone;
      backDone = abs(endBack) >= threshold;
    }
    if (!aheadDone) {
      ahead += along * stride;
      endAhead = ToneAtUv(ahead) - edgeTone;
      aheadDone = abs(endAhead) >= threshold;
    }
  }
  float toBack = horizontal ? uv.x - back.x : uv.y - back.y;
  float toAhead = horizontal ? ahead.x - uv.x : ahead.y - uv.y;
  bool backNearer = toBack < toAhead;
  float blend = 0.5 - min(toBack, toAhead) / (toBack + toAhead);
  // Only the pixel on the side the step turns to at its nearer end takes in its neighbour.
  bool turns = ((backNearer ? endBack : endAhead) < 0.0) != (m < edgeTone);
  blend = turns ? blend : 0.0;
  // Lone pixels (a thin line, a point) blend with their surroundings a little too.
  float average = (2.0 * (n + s + e + w) + (ne + nw + se + sw)) / 12.0;
  float lone = smoothstep(0.0, 1.0, clamp(abs(average - m) / max(range, 1e-4), 0.0, 1.0));
  blend = max(blend, 0.75 * lone * lone);
  fragColor = textureLod(uScene, uv + blend * toNeighbour, 0.0);
}
)";

}  // namespace engine::gl::shaders
