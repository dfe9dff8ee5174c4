// Plain data that describes one frame to the renderer: camera, sun, lights,
// materials, mesh instances, polylines and decals. World units are metres, angles
// degrees, colours sRGB 0..1 unless a field says otherwise. The world is the
// engine's: +x right, +y up, +z forward (left-handed).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>

namespace halvaro::render {

using MeshId = uint32_t;     // 0 = none
using TextureId = uint32_t;  // 0 = none (plain white)

struct CameraView {
  glm::vec3 position{0, 3, -10};
  glm::vec3 forward{0, 0, 1};   // where the camera looks (need not be unit length)
  glm::vec3 up{0, 1, 0};
  float fovDegrees = 60;        // vertical field of view
  float nearClip = 0.3f;        // metres
  float farClip = 1000;         // metres
};

struct SunLight {
  glm::vec3 direction{0.45f, -0.75f, -0.5f};  // the way the light travels, towards the ground
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 2.6f;
  bool shadows = true;
};

struct SkyLook {
  glm::vec3 zenith{0.24f, 0.48f, 0.86f};
  glm::vec3 horizon{0.72f, 0.84f, 0.95f};
  glm::vec3 below{0.48f, 0.46f, 0.42f};  // under the horizon, and the ambient light from the ground
  float ambient = 1.0f;                  // scale of the sky's fill light
  float fogDistance = 420;               // metres at which the world has faded halfway into the horizon
};

struct GroundLook {
  bool enabled = true;
  float height = 0;                      // world y of the ground plane, metres
  glm::vec3 color{0.62f, 0.58f, 0.52f};  // tint over the pattern
  TextureId pattern = 0;                 // 0 = the built-in gravel pattern
  float tileMetres = 6;                  // one repeat of the pattern
  float roughness = 0.95f;
};

enum class LightType { Point, Spot };

struct LightDesc {
  LightType type = LightType::Point;
  glm::vec3 position{0};
  glm::vec3 direction{0, 0, 1};  // spot only: where the cone points
  glm::vec3 color{1, 1, 1};
  float intensity = 1;
  float range = 10;              // metres; no light beyond it
  float spotAngle = 30;          // spot only: full cone angle, degrees
  bool enabled = true;
};

struct Material {
  glm::vec4 baseColor{1, 1, 1, 1};  // alpha < 1 draws blended, after opaque objects
  float roughness = 0.5f;           // 0 mirror .. 1 matte
  float metalness = 0;              // 0 dielectric .. 1 metal
  TextureId texture = 0;            // multiplies baseColor
  glm::vec2 uvScale{1, 1};          // texture repeats per metre of primitive uv
  glm::vec3 emissionColor{0, 0, 0}; // added light, drawn only while emissionEnabled
  bool emissionEnabled = false;     // the "_EMISSION" switch
  bool doubleSided = false;
  bool unlit = false;               // baseColor as is, no light or shadow

  bool operator==(const Material&) const = default;
};

constexpr int kMaxMaterialSlots = 4;
constexpr int kMeshDefault = -1;  // a slot drawn with the mesh's own material

struct MeshInstance {
  MeshId mesh = 0;
  glm::mat4 model{1};
  // Index into Frame::materials per submesh; kMeshDefault keeps the mesh's own.
  std::array<int, kMaxMaterialSlots> materials{kMeshDefault, kMeshDefault, kMeshDefault, kMeshDefault};
  bool castShadows = true;
};

// A camera-facing ribbon through points (wire ropes, slings).
struct Polyline {
  std::vector<glm::vec3> points;
  float startWidth = 0.05f;  // metres at the first point
  float endWidth = 0.05f;    // metres at the last point
  int material = kMeshDefault;  // index into Frame::materials; default dark steel
};

enum class DecalShape { Rectangle, Disc, Ring, Frame, Arrow, Texture };

// A marker painted on a surface (goal circles, parking frames).
struct Decal {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};   // the surface's normal
  glm::vec3 forward{0, 0, 1};  // where the decal's z (an arrow's tip) points, laid onto the surface
  glm::vec2 size{2, 2};        // metres across, along the decal's own x and z
  DecalShape shape = DecalShape::Disc;
  glm::vec4 color{1, 1, 1, 0.85f};
  TextureId texture = 0;       // shape Texture only
  bool emissive = false;       // painted in full colour whatever the light
};

struct Frame {
  CameraView camera;
  SunLight sun;
  SkyLook sky;
  GroundLook ground;
  std::vector<Material> materials;
  std::vector<MeshInstance> instances;
  std::vector<LightDesc> lights;
  std::vector<Polyline> polylines;
  std::vector<Decal> decals;
};

// Pixels from the top-left corner of the framebuffer.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// 8-bit RGBA pixels, rows from the top.
struct ImageData {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  glm::u8vec4 at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int vertices = 0;  // the vertex shader's runs: each submitted vertex once
  int shadowDrawCalls = 0;
  int shadowTriangles = 0;
  int shadowVertices = 0;
  int lightsInView = 0;
};

}  // namespace halvaro::render
