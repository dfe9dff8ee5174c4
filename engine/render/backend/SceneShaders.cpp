/*
 * Supplies the GLSL ES 3.00 text for three vertex and fragment pairs, each returned as a static
 * string that callers never free. The lit pair does the costly work: its vertex stage places a
 * point in the world and in the shadow map, and its fragment stage adds sky fill, sun, lamps and
 * emission, then tonemaps and fogs. The depth pair writes depth alone, and the sky pair rebuilds
 * view rays from the inverse camera matrix. Uniform names, attribute locations and array sizes
 * form a contract with the C++ side that only shows at run time.
 */
#include "engine/render/backend/SceneShaders.h"

namespace halvaro::render {

// Colours arrive in linear light; tonemapping and the sRGB curve happen at the end
// of every lit fragment, and fog mixes towards the sky's horizon in display space so
// that distant ground meets the sky without a seam.

const char* litVertexSource() {
  // The #version directive must be the very first line of the source, so the text starts right
  // after the opening bracket. The shadow lookup moves the point along the unit normal to keep a
  // surface from shadowing itself, hence the normalize even if the matrix scales. v_shadow drops w
  // without dividing, which holds only while u_shadowMatrix is affine, as the orthographic one
  // from ShadowMap::textureMatrix is. With u_worldUv at 1 the mesh's own coordinates are ignored,
  // so neighbouring ground tiles continue one pattern.
  return R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;  // world -> shadow map (xy texture coords, z depth)
uniform float u_normalBias;   // metres along the normal for the shadow lookup
uniform vec2 u_uvScale;
uniform int u_worldUv;        // 1: texture from world x, z (ground)
// Three varyings, not four: the texture coordinates ride in the w of the other two
// (software GL stores and interpolates every varying as four numbers per triangle).
out vec4 v_worldU;   // world position, u
out vec4 v_normalV;  // world normal, v
out vec3 v_shadow;
void main() {
  vec4 w = u_model * vec4(a_position, 1.0);
  vec3 normal = u_normalMatrix * a_normal;
  vec2 uv = (u_worldUv == 1 ? w.xz : a_uv) * u_uvScale;
  v_worldU = vec4(w.xyz, uv.x);
  v_normalV = vec4(normal, uv.y);
  vec3 n = normalize(normal);
  v_shadow = (u_shadowMatrix * vec4(w.xyz + n * u_normalBias, 1.0)).xyz;
  gl_Position = u_viewProj * w;
}
)";
}

// Texture colours are squared to approximate linear light, and the square root at the end undoes
// it: an unlit white surface with a 0.5 texel goes to 0.25 and back to 0.5. Unlit surfaces skip
// tonemapping and fog as well as lighting. The light arrays hold kMaxLightsPerDraw entries, so
// u_lightCount must not exceed 16, and a change to that constant must be made here too. sunShadow
// multiplies its sum by 0.25, so u_shadowTaps has to be 4 or 0.
const char* litFragmentSource() {
  // A lamp fades to exactly zero at its range, so dropping lamps beyond it leaves no visible edge.
  // At half the range x is 0.25, window is 0.9375, and the falloff is 0.9375 squared over 2, about
  // 0.44. A point light's cosine of -2 keeps the cone difference at 1 or more, so a factor of at
  // least 1 clamps it to full light in all directions. The normal is flipped on back faces so that
  // both sides of a thin sheet are lit. Fog at twice the half-fog distance is 1 - 2^-4, about
  // 0.94.
  return R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec4 v_worldU;
in vec4 v_normalV;
in vec3 v_shadow;
uniform vec4 u_baseColor;    // linear rgb, alpha
uniform float u_roughness;
uniform float u_metalness;
uniform float u_shininess;   // Blinn-Phong exponent from the roughness
uniform float u_specNorm;    // energy normalisation of that highlight
uniform vec3 u_emission;     // linear, zero while the emission switch is off
uniform sampler2D u_tex;
uniform int u_mode;          // 0 lit, 1 unlit, 2 ground
uniform int u_fetches;       // texture lookups: 0 untextured, 1, or 2 on the ground
uniform vec3 u_cameraPos;
uniform vec3 u_sunDir;       // towards the sun
uniform vec3 u_sunColor;     // linear, times intensity
uniform vec3 u_skyZenith;    // linear
uniform vec3 u_skyHorizon;   // linear
uniform vec3 u_skyBelow;     // linear
uniform vec3 u_fogColor;     // display (sRGB) horizon colour
uniform float u_ambient;
uniform float u_fogScale;    // 1 / distance of half fog, per metre
uniform float u_exposure;
uniform sampler2DShadow u_shadowMap;
uniform int u_shadowTaps;     // 4 with the sun's shadows on, else 0
uniform vec2 u_shadowTexel;
uniform int u_lightCount;
uniform vec4 u_lightPosRange[16];  // position, 1 / range^2
uniform vec4 u_lightDirCos[16];    // spot direction, cosine of the half angle (-2 for a point light)
uniform vec4 u_lightColor[16];     // linear colour times intensity, 1 / width of the cone's soft edge
out vec4 o_color;

vec3 tonemap(vec3 x) {
  x *= u_exposure;
  x = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  return sqrt(x);
}

// The sun's light on a face towards it (ndl > 0): 1 lit .. 0 in shadow.
float sunShadow(float ndl) {
  // Four filtered lookups a texel apart; the map's size follows the screen (ShadowMap::sideFor).
  // Lookups sit in loops: software GL compiles each lookup once and skips a loop that
  // runs for none of its pixels, so faces turned from the sun and ground beyond the
  // map (where the result is 1 or does not count) take no lookups.
  bool inside = v_shadow.z < 1.0 && all(greaterThanEqual(v_shadow.xy, vec2(0.0))) &&
                all(lessThanEqual(v_shadow.xy, vec2(1.0)));
  int taps = inside && ndl > 0.0 ? u_shadowTaps : 0;
  float s = 0.0;
  for (int i = 0; i < taps; ++i) {
    vec2 o = u_shadowTexel * vec2(i == 1 || i == 3 ? 1.0 : -1.0, i >= 2 ? 1.0 : -1.0);
    s += texture(u_shadowMap, vec3(v_shadow.xy + o, v_shadow.z));
  }
  return taps == 0 ? 1.0 : s * 0.25;
}

void main() {
  vec3 v_world = v_worldU.xyz;
  vec3 v_normal = v_normalV.xyz;
  vec2 v_uv = vec2(v_worldU.w, v_normalV.w);
  // The texture, and on the ground once more 7.3 times coarser, to break up the repeat.
  vec4 t = vec4(1.0);
  float detail = 1.0;
  vec2 uv = v_uv;
  for (int k = 0; k < u_fetches; ++k) {
    vec4 s = texture(u_tex, uv);
    if (k == 0) t = s;
    else detail = mix(0.85, 1.15, s.g);
    uv *= 0.137;
  }
  vec4 base = u_baseColor * vec4(t.rgb * t.rgb, t.a);
  base.rgb *= detail;
  // Unlit surfaces are chosen at the end, not left early: without that branch around the
  // rest, software GL compiles the shader about 4% faster, once per pipeline state.
  vec3 unlit = sqrt(clamp(base.rgb + u_emission, 0.0, 1.0));
  vec3 N = normalize(v_normal);
  if (!gl_FrontFacing) N = -N;
  vec3 toCam = u_cameraPos - v_world;
  float dist = length(toCam);
  vec3 V = toCam / max(dist, 1e-4);
  float rough = u_roughness;
  float shininess = u_shininess;
  float specNorm = u_specNorm;
  vec3 f0 = mix(vec3(0.04), base.rgb, u_metalness);
  vec3 diffuse = base.rgb * (1.0 - u_metalness);
  float nv = max(dot(N, V), 0.0);
  float grazing = 1.0 - nv;
  float grazing2 = grazing * grazing;
  vec3 fresnel = f0 + (1.0 - f0) * (grazing2 * grazing2 * grazing) * (1.0 - rough);

  // Fill light from the sky above and the ground below; mirror-like surfaces reflect the sky.
  vec3 skyFill = mix(u_skyHorizon, u_skyZenith, 0.5);
  vec3 ambient = mix(u_skyBelow, skyFill, N.y * 0.5 + 0.5) * u_ambient;
  vec3 R = reflect(-V, N);
  vec3 env = R.y > 0.0 ? mix(u_skyHorizon, u_skyZenith, sqrt(R.y)) : u_skyBelow;
  vec3 color = diffuse * ambient + env * fresnel * u_ambient * (1.0 - 0.75 * rough);

  float ndl = max(dot(N, u_sunDir), 0.0);
  vec3 H = normalize(u_sunDir + V);
  float highlight = pow(max(dot(N, H), 0.0), shininess) * specNorm;
  color += (diffuse + fresnel * highlight) * u_sunColor * (ndl * sunShadow(ndl));

  // Lamps: diffuse, and a highlight of fixed sharpness (x^16 by squaring) that costs
  // far less than a pow per lamp.
  float gloss = (1.0 - rough) * (1.0 - rough) * 4.0;
  for (int i = 0; i < u_lightCount; ++i) {
    vec3 L = u_lightPosRange[i].xyz - v_world;
    float d2 = dot(L, L);
    float x = d2 * u_lightPosRange[i].w;  // (distance / range)^2
    float window = clamp(1.0 - x * x, 0.0, 1.0);
    L *= inversesqrt(max(d2, 1e-6));
    float cone = clamp((dot(-L, u_lightDirCos[i].xyz) - u_lightDirCos[i].w) * u_lightColor[i].w, 0.0, 1.0);
    float nl = max(dot(N, L), 0.0);
    float h = max(dot(N, normalize(L + V)), 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    color += (diffuse + fresnel * (h * gloss)) * u_lightColor[i].rgb *
             (nl * window * window * cone * cone / (1.0 + 4.0 * x));
  }
  color += u_emission;

  float f = dist * u_fogScale;
  float fog = 1.0 - exp2(-f * f);  // half at the fog distance
  o_color = vec4(u_mode == 1 ? unlit : mix(tonemap(color), u_fogColor, fog), base.a);
}
)";
}

const char* depthVertexSource() {
  // Position sits at location 0 as in the lit shader, so one vertex layout can feed both. The
  // matrix arrives already multiplied, leaving one product per vertex.
  return R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";
}

// The body is empty because the rasteriser writes depth by itself, but GLSL ES programs still need
// a fragment stage to link.
const char* depthFragmentSource() {
  return R"(#version 300 es
precision mediump float;
void main() {}
)";
}

// A triangle over the whole screen at the far plane, drawn after the opaque world.
const char* skyVertexSource() {
  // No vertex buffer is read: IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which
  // cover the screen without a diagonal seam. Depth comes out as exactly 1, so over a buffer
  // cleared to 1 the depth test must accept equal values. v_far stays homogeneous and is divided
  // per fragment, since the divided point would not interpolate linearly.
  return R"(#version 300 es
uniform mat4 u_invViewProj;
out vec4 v_far;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_far = u_invViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* skyFragmentSource() {
  // The exponent 0.45 packs most of the gradient near the horizon: at a ray height of 0.1 the mix
  // is already about 0.35. Rays below the horizon keep its colour. The sun is a wide glow plus a
  // disc, full within about 1.4 degrees of u_sunDir and gone by about 2.1, so that vector must
  // have unit length.
  return R"(#version 300 es
precision highp float;
in vec4 v_far;
uniform vec3 u_cameraPos;
uniform vec3 u_zenith;     // display (sRGB) colours
uniform vec3 u_horizon;
uniform vec3 u_sunDir;     // towards the sun
uniform vec3 u_sunTint;
out vec4 o_color;
void main() {
  vec3 ray = normalize(v_far.xyz / v_far.w - u_cameraPos);
  float up = max(ray.y, 0.0);
  vec3 c = mix(u_horizon, u_zenith, pow(up, 0.45));
  float toSun = max(dot(ray, u_sunDir), 0.0);
  c += u_sunTint * (0.22 * pow(toSun, 12.0) + 0.6 * smoothstep(0.9993, 0.9997, toSun));
  o_color = vec4(min(c, vec3(1.0)), 1.0);
}
)";
}

}  // namespace halvaro::render
