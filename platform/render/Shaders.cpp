/*
 * Holds the GLSL ES 3.00 source of the renderer's programs as strings: lit surfaces, tubes, depth
 * alone, the UI, the camera image and 3D labels. Shaders that come in variants are put together by
 * functions, which set preprocessor switches in front of a shared body; the others are constants.
 * A vertex and a fragment source meet when a program is linked, so the outputs of one must match
 * the inputs of the other in name and type. Attribute locations are fixed in the sources, and the
 * vertex buffers have to follow them: position 0, normal 1, texture coordinates 2, and 3 to 7 for
 * a label's instance data.
 */
#include "render/Shaders.h"

#include <string>

namespace render::shaders {

namespace {

// After the line that sets SHADOWS to 1 or 0.
const char* const kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if SHADOWS
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
#if SHADOWS
  vShadow = uShadowMatrix * world;
#endif
  gl_Position = uViewProjection * world;
}
)";

// After the lines that set SHADOWS and TEXTURED to 1 or 0.
const char* const kLitFragmentBody = R"(precision highp float;
precision highp sampler2DShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform float uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];  // towards the light
uniform vec3 uLightColor[4];      // colour times intensity
uniform int uShadowLight;         // index of the shadowed light, -1 for none
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#if TUBES
uniform mat4 uViewProjection;
in vec3 vRibbon;        // the point of the ribbon under the fragment
flat in vec3 vStart;    // the tube's axis: from its start
flat in vec3 vAlong;    // along its unit direction
flat in float vLength;  // for its length
flat in float vRadius;
#else
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#endif
#if SHADOWS
in vec4 vShadow;
#endif
out vec4 fragColor;

// Four hardware-filtered lookups half a texel off the point, each comparing
// and blending the four texels around it: together a tent over three
// texels, so the edge softens without showing the map's texels as steps
// (a single lookup does, close up) at less than half the cost of nine.
#if SHADOWS
float Lit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  vec2 h = 0.5 * uShadowTexel;
  float z = p.z - 0.0015;
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h.x, -h.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(h.x, -h.y), z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-h.x, h.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(h.x, h.y), z)));
}
#endif

void main() {
  vec4 base = uColor;
#if TEXTURED
  base *= texture(uTexture, vUv);
#endif
#if TUBES
  // Where the line of sight through this fragment of the ribbon meets the
  // round surface first: that point's normal and depth. Lines that miss it,
  // or meet it beyond an open end, see past the tube.
  vec3 sight = normalize(vRibbon - uCameraPosition);
  vec3 eye = uCameraPosition - vStart;
  vec3 sightAcross = sight - dot(sight, vAlong) * vAlong;
  vec3 eyeAcross = eye - dot(eye, vAlong) * vAlong;
  float a = dot(sightAcross, sightAcross);
  float b = dot(eyeAcross, sightAcross);
  float c = dot(eyeAcross, eyeAcross) - vRadius * vRadius;
  float disc = b * b - a * c;
  if (a < 1e-12 || disc < 0.0) discard;
  float t = (-b - sqrt(disc)) / a;
  vec3 hit = eye + t * sight;
  float along = dot(hit, vAlong);
  if (t < 0.0 || along < 0.0 || along > vLength) discard;
  vec3 n = normalize(hit - along * vAlong);
  vec3 world = vStart + hit;
  vec4 clip = uViewProjection * vec4(world, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
#else
  vec3 world = vWorld;
#endif
  if (uLightCount == 0) {
    fragColor = base;
    return;
  }
  vec3 toCamera = normalize(uCameraPosition - world);
#if !TUBES
  vec3 n = length(vNormal) > 1e-5 ? normalize(vNormal) : toCamera;
  if (dot(n, toCamera) < 0.0) n = -n;  // both faces of a surface are lit as the front
#endif
  // The shadow lookup stays out of the light loop: a software rasteriser
  // runs both sides of every branch, so inside it would cost four lookups.
#if SHADOWS
  float shadow = Lit();
#else
  float shadow = 1.0;
#endif
  vec3 direct = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    float diffuse = max(dot(n, uLightDirection[i]), 0.0);
    if (i == uShadowLight) diffuse *= shadow;
    direct += uLightColor[i] * diffuse;
  }
  // Fill light from the sky and the ground: faces turned up take the sky's
  // cool light, faces turned down the ground's warmer and dimmer bounce, and
  // upright faces are told apart by their bearing: the sky is brighter on
  // the side of the first light (the sun), turned a little so that two
  // faces it strikes alike still differ. Neighbouring walls and the floor
  // so keep distinct shades when the sun is overhead, behind them or down.
  vec2 bright = vec2(0.38, -0.92) * 0.9;
  if (uLightCount > 0) bright += uLightDirection[0].xz;
  bright = length(bright) > 1e-3 ? normalize(bright) : vec2(0.0, -1.0);
  vec3 sky = vec3(1.1, 1.12, 1.18);
  vec3 ground = vec3(0.62, 0.58, 0.55);
  vec3 fill = mix(ground, sky, n.y * 0.5 + 0.5) * (0.82 + 0.18 * dot(n.xz, bright));
  // The fill fills what direct light leaves, so a face square to a light of
  // intensity 1 shows its own colour and bright light does not wash colours
  // out to white.
  vec3 light = uAmbient * fill + (1.0 - uAmbient) * direct;
  fragColor = vec4(base.rgb * min(light, vec3(1.1)), base.a);
}
)";

}  // namespace

// Pair it with a LitFragment of the same `shadows`: a fragment stage that reads vShadow does not
// link with a vertex stage that never writes it. Texturing needs no switch here, as vUv is passed
// on either way. The normal leaves unnormalised; the fragment stage normalises it after
// interpolation and copes with a zero one.
std::string LitVertex(bool shadows) {
  // #version has to be the very first line. The body's raw string opens with a line break, which
  // ends the #define line.
  return std::string("#version 300 es\n#define SHADOWS ") + (shadows ? "1" : "0") + kLitVertexBody;
}

// Light on a surface is ambient * fill + (1 - ambient) * direct, capped at 1.1 per channel. With
// ambient 0.6, a face turned straight up under an overhead white light of intensity 1 gets 0.6 *
// 1.1 * 0.82 + 0.4 = 0.94 of its red. Shadow dims the direct part of light uShadowLight alone, so
// shadowed faces keep their fill. Points outside the shadow map count as lit, and the 0.0015 taken
// off the depth keeps a surface from shadowing itself through rounding.
std::string LitFragment(bool shadows, bool textured) {
  // All three switches are defined even when 0, because GLSL ES makes an undefined name in #if an
  // error. This body starts without a line break, so the last #define brings its own.
  return std::string("#version 300 es\n#define SHADOWS ") + (shadows ? "1" : "0") + "\n#define TEXTURED " +
         (textured ? "1" : "0") + "\n#define TUBES 0\n" + kLitFragmentBody;
}

// Goes with kTubeVertex, whose flat outputs carry the axis and radius to the fragments. Each
// fragment solves a quadratic for the nearer hit of its line of sight: from 5 units off the axis,
// looking straight at a tube of radius 1, a = 1, b = -5, c = 24, so t = 5 - 1 = 4. Writing that
// hit's depth lets tubes intersect other surfaces as round bodies. uViewProjection and
// uCameraPosition are declared in both stages, so their precision must stay highp in both to link.
std::string TubeFragment() {
  // Both other switches must stay 0: kTubeVertex writes no vShadow, and the tube inputs include no
  // vUv to sample with.
  return std::string("#version 300 es\n#define SHADOWS 0\n#define TEXTURED 0\n#define TUBES 1\n") + kLitFragmentBody;
}

// Each tube is four vertices of one ribbon along its axis, turned about
// the axis to face the camera and a little wider than the tube, so that it
// covers the tube's outline seen from close by too.
const char* const kTubeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;  // the tube's start
layout(location = 1) in vec3 aNormal;    // its end
layout(location = 2) in vec2 aUv;        // x: 0 at the start, 1 at the end; y: the radius, signed by side
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRibbon;
flat out vec3 vStart;
flat out vec3 vAlong;
flat out float vLength;
flat out float vRadius;
void main() {
  vec3 along = normalize(aNormal - aPosition);
  vec3 axis = mix(aPosition, aNormal, aUv.x);
  vec3 side = cross(along, uCameraPosition - axis);
  // Seen along its axis the ribbon has no width to turn: any side will do.
  if (dot(side, side) < 1e-12) side = cross(along, abs(along.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0));
  vRibbon = axis + normalize(side) * (aUv.y * 1.1);
  vStart = aPosition;
  vAlong = along;
  vLength = distance(aPosition, aNormal);
  vRadius = abs(aUv.y);
  gl_Position = uViewProjection * vec4(vRibbon, 1.0);
}
)";

// Needs the position attribute alone, and applies the matrices in the same order as the lit vertex
// shader.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// Depth is written by the fixed pipeline, so main stays empty. With no colour output, a colour
// buffer left writable would receive undefined values.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Maps positions in units of uScreenSize, origin at the bottom left, to clip space: on an 800 x
// 600 screen (200, 300) becomes (-0.5, 0). All of it lies at depth 0, so overlaps depend on
// drawing order. uScreenSize must not be zero.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreenSize;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is tinted by uColor, alpha included, so opaque white shows it unchanged. One program
// serves both cases through uTextured.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uTextured;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uTextured) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

// The camera image's surfaces are flat and its light fixed, so the light on
// a face is the same everywhere on it: worked out per vertex, with the face
// turned towards the camera as the lit shader does, which leaves the
// fragments a colour (and the floor's texture) to fill in.
const char* const kCameraImageVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform float uAmbient;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;      // colour times intensity
out vec4 vColor;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 toCamera = normalize(uCameraPosition - world.xyz);
  vec3 n = uNormalMatrix * aNormal;
  n = length(n) > 1e-5 ? normalize(n) : toCamera;
  if (dot(n, toCamera) < 0.0) n = -n;
  vec3 light = vec3(uAmbient) + (1.0 - uAmbient) * uLightColor * max(dot(n, uLightDirection), 0.0);
  vColor = vec4(uColor.rgb * min(light, vec3(1.1)), uColor.a);
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Both variants share kCameraImageVertex, which has already put the light into vColor. That may
// reach 1.1 times the colour, and is not clamped before the texture multiplies it: 1.1 * 0.8 gives
// 0.88.
std::string CameraImageFragment(bool textured) {
  return std::string("#version 300 es\n#define TEXTURED ") + (textured ? "1" : "0") + R"(
precision mediump float;
uniform sampler2D uTexture;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
#if TEXTURED
  fragColor = vColor * texture(uTexture, vUv);
#else
  fragColor = vColor;
#endif
}
)";
}

// One instance per label: a unit square placed by the label's matrix (three
// rows, the fourth is 0 0 0 1), showing its part of an atlas page.
const char* const kLabelVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aUvRect;  // x, y, width, height in the page
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 p = vec4(aCorner, 0.0, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  vUv = aUvRect.xy + aCorner * aUvRect.zw;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Tint and page come together per fragment, so labels of different colours can share a draw as
// long as they share a page. Empty texels are not discarded, which leaves it to blending to hide
// them.
const char* const kLabelFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uAtlas, vUv); }
)";

}  // namespace render::shaders
