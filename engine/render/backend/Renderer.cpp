/*
 * Draws a whole frame with OpenGL ES 3 and owns the meshes, textures, shaders and shadow map it
 * needs. render first has collect turn the frame's instances, polylines, ground and decals into
 * culled draw items, then draws the sun's depth, chooses lights for each item, sorts and batches.
 * The passes follow in a fixed order: opaque, sky, decals, blended, HUD. Draw items hold pointers
 * into the caller's frame and into scratchMaterials_, so both must stay in place until render
 * returns. GL state passes from one pass to the next, which makes the order of the calls part of
 * the design.
 */
#include "engine/render/backend/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <utility>
#include <cassert>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/backend/DrawBatcher.h"
#include "engine/render/backend/HudPass.h"
#include "engine/render/backend/ImageIo.h"
#include "engine/render/backend/SceneShaders.h"
#include "engine/render/backend/ShaderProgram.h"
#include "engine/render/backend/ShadowMap.h"

namespace halvaro::render {

namespace {

constexpr float kGroundTile = 8;      // metres per ground tile near the camera (each gets its own lights)
constexpr int kGroundTilesAcross = 32;
constexpr float kGroundFar = 2500;    // metres to the edge of the ground

// Approximates display colour to linear light with a plain power: 0.5 becomes about 0.22. Zero and
// below give 0, as pow of a negative number is not a number.
float toLinear(float c) { return c <= 0 ? 0 : std::pow(c, 2.2f); }
glm::vec3 toLinear(glm::vec3 c) { return {toLinear(c.x), toLinear(c.y), toLinear(c.z)}; }

// The length of the longest axis of the model matrix, for growing a bounding sphere: scales of 2,
// 1 and 3 give 3, so the sphere still holds the stretched mesh.
float maxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// Can light l reach a sphere? Spheres against the light's range, and spots against their cone.
bool lightReaches(const LightDesc& l, glm::vec3 c, float r) {
  const glm::vec3 v = c - l.position;
  const float d2 = glm::dot(v, v);
  // Compared as squares to spare the root. This is the whole test for a point light.
  if (d2 > (l.range + r) * (l.range + r)) return false;
  if (l.type == LightType::Point) return true;
  const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
  const glm::vec3 dir = glm::normalize(l.direction);
  const float along = glm::dot(v, dir);
  // Signed distance from the sphere's centre to the side of the cone, negative inside it. With a
  // half angle of 45 degrees, a centre 2 m ahead and 4 m aside gives 0.707 * 4 - 2 * 0.707 = 1.41,
  // so radius 1 misses and radius 2 is reached. The max keeps rounding from putting a negative
  // number under the root.
  const float closest = std::cos(half) * std::sqrt(std::max(d2 - along * along, 0.0f)) - along * std::sin(half);
  return !(closest > r || along > r + l.range || along < -r);
}

const Material& defaultRopeMaterial() {
  // Static, so draw items can keep its address for as long as they like.
  static const Material m = [] {
    Material x;
    x.baseColor = {0.16f, 0.16f, 0.17f, 1};
    x.roughness = 0.45f;
    x.metalness = 0.7f;
    return x;
  }();
  return m;
}

}  // namespace

// Uniform locations of the lit program, looked up once in create so that drawing needs no lookups
// by name. They belong to that linked program; another one needs a new set.
struct Renderer::LitLocations {
  int model, normalMatrix, viewProj, shadowMatrix, normalBias, uvScale, worldUv;
  int baseColor, roughness, metalness, shininess, specNorm, emission, tex, mode, fetches, cameraPos, sunDir, sunColor;
  int skyZenith, skyHorizon, skyBelow, fogColor, ambient, fogScale, exposure;
  int shadowMap, shadowTaps, shadowTexel, lightCount, lightPosRange, lightDirCos, lightColor;
  explicit LitLocations(const ShaderProgram& p)
      : model(p.location("u_model")), normalMatrix(p.location("u_normalMatrix")), viewProj(p.location("u_viewProj")),
        shadowMatrix(p.location("u_shadowMatrix")), normalBias(p.location("u_normalBias")),
        uvScale(p.location("u_uvScale")), worldUv(p.location("u_worldUv")), baseColor(p.location("u_baseColor")),
        roughness(p.location("u_roughness")), metalness(p.location("u_metalness")),
        shininess(p.location("u_shininess")), specNorm(p.location("u_specNorm")), emission(p.location("u_emission")),
        tex(p.location("u_tex")), mode(p.location("u_mode")), fetches(p.location("u_fetches")), cameraPos(p.location("u_cameraPos")),
        sunDir(p.location("u_sunDir")), sunColor(p.location("u_sunColor")), skyZenith(p.location("u_skyZenith")),
        skyHorizon(p.location("u_skyHorizon")), skyBelow(p.location("u_skyBelow")), fogColor(p.location("u_fogColor")),
        ambient(p.location("u_ambient")), fogScale(p.location("u_fogScale")), exposure(p.location("u_exposure")),
        shadowMap(p.location("u_shadowMap")), shadowTaps(p.location("u_shadowTaps")),
        shadowTexel(p.location("u_shadowTexel")), lightCount(p.location("u_lightCount")),
        lightPosRange(p.location("u_lightPosRange")), lightDirCos(p.location("u_lightDirCos")),
        lightColor(p.location("u_lightColor")) {}
};

Renderer::Renderer() = default;

// Deletes a GL object, so the context must still be current here.
Renderer::~Renderer() { glDeleteVertexArrays(1, &emptyVao_); }

// Returns the first problem found, or an empty string when the settings can be used.
std::string validate(const RendererSettings& s) {
  if (s.shadowMapSize < 256 || s.shadowMapSize > 16384) return "shadowMapSize must be 256..16384 texels";
  // Written as !(x > 0) so that NaN is refused too; isfinite then refuses infinity.
  if (!(s.shadowDistance > 0) || !std::isfinite(s.shadowDistance)) return "shadowDistance must be > 0 metres";
  if (!(s.exposure > 0) || !std::isfinite(s.exposure)) return "exposure must be > 0";
  if (s.font.empty() || s.boldFont.empty()) return "font and boldFont must name font files";
  return "";
}

// Returns null with *error filled when the settings are refused; later steps get the same error
// pointer and also end in null. The partly built renderer is freed on the way out. Fonts come
// before the HUD batch, which takes a reference to them, and the programs before their locations.
std::unique_ptr<Renderer> Renderer::create(const RendererSettings& settings, std::string* error) {
  if (std::string bad = validate(settings); !bad.empty()) {
    *error = "RendererSettings: " + bad;
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->settings_ = settings;
  r->fonts_ = FontLibrary::create(r->textures_, settings.font, settings.boldFont, error);
  if (!r->fonts_) return nullptr;
  r->hud_ = std::make_unique<HudBatch>(*r->fonts_, r->textures_);
  r->hudPass_ = HudPass::create(r->textures_, error);
  if (!r->hudPass_) return nullptr;
  r->lit_ = ShaderProgram::create("lit", litVertexSource(), litFragmentSource(), error);
  if (!r->lit_) return nullptr;
  r->depth_ = ShaderProgram::create("shadow depth", depthVertexSource(), depthFragmentSource(), error);
  if (!r->depth_) return nullptr;
  r->sky_ = ShaderProgram::create("sky", skyVertexSource(), skyFragmentSource(), error);
  if (!r->sky_) return nullptr;
  r->litLoc_ = std::make_unique<LitLocations>(*r->lit_);
  r->depthMvp_ = r->depth_->location("u_mvp");
  r->skyInvViewProj_ = r->sky_->location("u_invViewProj");
  r->skyCamera_ = r->sky_->location("u_cameraPos");
  r->skyZenith_ = r->sky_->location("u_zenith");
  r->skyHorizon_ = r->sky_->location("u_horizon");
  r->skySun_ = r->sky_->location("u_sunDir");
  r->skySunTint_ = r->sky_->location("u_sunTint");
  // Every program is made: the GLSL compiler's built-in functions (megabytes on Mesa)
  // can go until a program is compiled again.
  glReleaseShaderCompiler();

  glGenVertexArrays(1, &r->emptyVao_);
  r->batcher_ = std::make_unique<DrawBatcher>();

  // A square of 1 m, so that a model matrix scaled by metres gives the ground pieces and decals
  // their size directly. The uv is rewritten from metres about the centre to 0..1.
  MeshData quad = makePrimitive({PrimitiveKind::Plane, {1, 0, 1}});
  for (Vertex& v : quad.vertices) v.uv = {v.position.x + 0.5f, 0.5f - v.position.z};  // image top towards +z
  r->quad_ = r->meshes_.create(quad);
  return r;
}

// ---- Assets ----

MeshId Renderer::createMesh(const MeshData& mesh) { return meshes_.create(mesh); }

// Equal descriptions share one mesh, so destroying it takes it from everyone who asked for it.
MeshId Renderer::primitive(const PrimitiveDesc& s) {
  // Floats are compared exactly and every field counts, even one the kind ignores: two boxes that
  // differ just in wall are two meshes.
  const auto key = std::make_tuple(static_cast<int>(s.kind), s.size.x, s.size.y, s.size.z, s.cornerRadius, s.wall,
                                   s.rimRatio, s.segments);
  // An id whose mesh no longer exists is not reused; the mesh is built anew and replaces the entry
  // below.
  if (auto it = primitives_.find(key); it != primitives_.end() && meshes_.get(it->second)) return it->second;
  const MeshId id = meshes_.create(makePrimitive(s));
  // Boxes and planes have so few triangles that a proxy would save nothing; they cast with their
  // own mesh.
  if (s.kind != PrimitiveKind::Box && s.kind != PrimitiveKind::Plane) {
    const MeshId proxy = meshes_.create(makeShadowProxy(s));
    meshes_.setShadowProxy(id, proxy);
    shadowProxies_[id] = proxy;
  }
  primitives_[key] = id;
  return id;
}

// Drops the cache entry and the proxy before the mesh itself. The break is needed because erase
// invalidates the iterator, and it suffices because primitive stores an id under a single key.
void Renderer::destroyMesh(MeshId id) {
  for (auto it = primitives_.begin(); it != primitives_.end(); ++it)
    if (it->second == id) {
      primitives_.erase(it);
      break;
    }
  if (auto it = shadowProxies_.find(id); it != shadowProxies_.end()) {
    meshes_.destroy(it->second);
    shadowProxies_.erase(it);
  }
  meshes_.destroy(id);
}

TextureId Renderer::createTexture(const ImageData& image, const TextureOptions& options) {
  return textures_.create(image, options);
}

// Cached by path alone: the options of the first successful load hold for later calls. A failure
// returns 0 and is not remembered, so the next call tries the file again.
TextureId Renderer::loadTexture(const std::string& path, std::string* error, const TextureOptions& options) {
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  ImageData img;
  if (!loadImage(path, &img, error)) return 0;
  const TextureId id = textures_.create(img, options);
  files_.emplace(path, id);
  return id;
}

// ---- Frame ----

glm::mat4 Renderer::viewMatrix(const CameraView& c) {
  glm::vec3 fwd = glm::length(c.forward) > 0 ? glm::normalize(c.forward) : glm::vec3(0, 0, 1);
  glm::vec3 up = c.up;
  // lookAt needs an up that is not parallel to the view. Looking straight down with up = +y, the
  // cross product is zero and +z takes over, so +z points up the screen.
  if (glm::length(glm::cross(fwd, up)) < 1e-4f) up = std::abs(fwd.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  // The world is left-handed (+x right, +y up, +z forward): x of the view flips, so
  // screen right is the camera's right and triangles wind the other way on screen.
  return glm::scale(glm::mat4(1), {-1, 1, 1}) * glm::lookAt(c.position, c.position + fwd, up);
}

// The field of view is vertical. The clamps keep the matrix finite: near is at least 0.01 m and
// far at least twice near, since equal planes would divide by zero.
glm::mat4 Renderer::projectionMatrix(const CameraView& c, float aspect) {
  const float fov = std::clamp(c.fovDegrees, 1.0f, 179.0f);
  const float nearClip = std::max(c.nearClip, 0.01f);
  return glm::perspective(glm::radians(fov), aspect, nearClip, std::max(c.farClip, nearClip * 2));
}

// Rejects a sphere when it lies wholly behind one plane. Near the corners of the view some spheres
// outside still pass; that costs a draw but loses nothing. Needs the planes collect sets up.
bool Renderer::inView(glm::vec3 c, float r) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

void Renderer::collect(const Frame& frame, float aspect) {
  view_ = viewMatrix(frame.camera);
  proj_ = projectionMatrix(frame.camera, aspect);
  viewProj_ = proj_ * view_;
  cameraPos_ = frame.camera.position;
  for (int i = 0; i < 3; ++i) {
    // A point is inside when -w <= x <= w, and likewise for y and z. So row 3 plus a row and row 3
    // minus it are the two planes of that axis, facing inwards. glm indexes by column first, hence
    // the fixed second index.
    const glm::vec4 row3(viewProj_[0][3], viewProj_[1][3], viewProj_[2][3], viewProj_[3][3]);
    const glm::vec4 row(viewProj_[0][i], viewProj_[1][i], viewProj_[2][i], viewProj_[3][i]);
    planes_[i * 2] = row3 + row;
    planes_[i * 2 + 1] = row3 - row;
  }
  // With unit normals the plane equation gives metres, which inView compares with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));

  lights_.clear();
  // Pointers into the caller's frame. Draw items later name lights by their index in this list, so
  // it must not change until the frame is drawn. A range above 0 also lets setLights divide by it.
  for (const LightDesc& l : frame.lights)
    if (l.enabled && l.intensity > 0 && l.range > 0 && inView(l.position, l.range)) lights_.push_back(&l);
  stats_.lightsInView = static_cast<int>(lights_.size());

  // A sun at or below the horizon, or nearly so, casts no shadows.
  shadowsOn_ = frame.sun.shadows && frame.sun.direction.y < -0.01f;
  if (shadowsOn_) shadow_->fit(frame.camera, aspect, frame.sun.direction, settings_.shadowDistance);
  // The sun's view is parallel: a face's area on its map is its normal along this.
  const glm::mat4& lvp = shadow_->lightViewProj();
  // Rows 0 and 1 of the light's matrix are the map's two axes in world space, so their cross
  // product lies along the light. In setViewers the w of 1 marks a position and the w of 0 a
  // direction.
  const glm::vec3 sunFacing = glm::cross(glm::vec3(lvp[0][0], lvp[1][0], lvp[2][0]), glm::vec3(lvp[0][1], lvp[1][1], lvp[2][1]));
  batcher_->setViewers(glm::vec4(cameraPos_, 1), glm::vec4(sunFacing, 0));

  opaque_.clear();
  blended_.clear();
  decals_.clear();
  bigCasters_.clear();
  scratchMaterials_.clear();
  // Draw items point into this vector, so it must not grow past its capacity while they exist.
  // Decals add one material each and the ground one; a new user has to be counted here.
  scratchMaterials_.reserve(frame.decals.size() + frame.polylines.size() + 4);
  const glm::vec3 fwd = glm::normalize(frame.camera.forward);
  for (const MeshInstance& inst : frame.instances) {
    const GpuMesh* mesh = meshes_.get(inst.mesh);
    if (!mesh) continue;
    const glm::vec3 c = glm::vec3(inst.model * glm::vec4(mesh->center, 1));
    const float r = mesh->radius * maxScale(inst.model);
    // Tested before the view, because something outside the view can still throw its shadow into
    // it.
    if (shadowsOn_ && inst.castShadows && shadow_->covers(c, r)) {
      const GpuMesh* proxy = meshes_.get(mesh->shadowProxy);
      const GpuMesh* caster = proxy ? proxy : mesh;
      // Casters the batcher does not take are drawn one by one in shadowPass from their own
      // buffers.
      if (!batcher_->addCaster(*caster, inst.model)) bigCasters_.push_back({caster, inst.model});
    }
    if (!inView(c, r)) continue;
    // Depth along the view direction for sorting. The submeshes of an instance share it, with the
    // same centre and radius.
    const float depth = glm::dot(c - cameraPos_, fwd);
    for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
      const GpuSubmesh& sub = mesh->submeshes[s];
      const int slot = s < kMaxMaterialSlots ? inst.materials[s] : kMeshDefault;
      // A slot outside the frame's list, or a submesh past kMaxMaterialSlots, falls back to the
      // mesh's own material. Alpha below 0.999 then sends the item to the blended list.
      const Material* m = (slot >= 0 && slot < static_cast<int>(frame.materials.size())) ? &frame.materials[slot] : &sub.material;
      DrawItem d;
      d.mesh = mesh;
      d.firstIndex = sub.firstIndex;
      d.indexCount = sub.indexCount;
      d.firstVertex = sub.firstVertex;
      d.vertexCount = sub.vertexCount;
      d.material = m;
      d.model = inst.model;
      d.center = c;
      d.radius = r;
      d.depth = depth;
      d.mode = m->unlit ? SurfaceMode::Unlit : SurfaceMode::Lit;
      d.noCull = m->doubleSided;
      (m->baseColor.w < 0.999f ? blended_ : opaque_).push_back(d);
    }
  }
  addPolylines(frame);
  addGround(frame);
  addDecals(frame);
}

void Renderer::addGround(const Frame& frame) {
  const GroundLook& g = frame.ground;
  if (!g.enabled) return;
  Material m;
  m.baseColor = glm::vec4(g.color, 1);
  m.roughness = g.roughness;
  m.texture = g.pattern ? g.pattern : textures_.builtin("gravel");
  // Repeats per metre: a 4 m pattern gives 0.25. The floor of 0.01 avoids a division by zero.
  m.uvScale = glm::vec2(1.0f / std::max(g.tileMetres, 0.01f));
  scratchMaterials_.push_back(m);
  const Material* mat = &scratchMaterials_.back();
  const GpuMesh* quad = meshes_.get(quad_);
  const glm::vec3 fwd = glm::normalize(frame.camera.forward);
  // Stretches the unit quad over a rectangle in x and z. The bounding radius is half the diagonal,
  // 5.66 m for an 8 m tile.
  auto add = [&](float x0, float z0, float x1, float z1, bool lit) {
    DrawItem d;
    d.mesh = quad;
    d.indexCount = quad->submeshes[0].indexCount;
    d.vertexCount = quad->submeshes[0].vertexCount;
    d.material = mat;
    d.model = glm::translate(glm::mat4(1), {(x0 + x1) * 0.5f, g.height, (z0 + z1) * 0.5f}) *
              glm::scale(glm::mat4(1), {x1 - x0, 1, z1 - z0});
    d.center = {(x0 + x1) * 0.5f, g.height, (z0 + z1) * 0.5f};
    d.radius = 0.5f * std::hypot(x1 - x0, z1 - z0);
    if (!inView(d.center, d.radius)) return;
    // After everything standing on it, so that what they hide is never shaded.
    d.depth = 1e6f + glm::dot(d.center - cameraPos_, fwd);
    d.mode = SurfaceMode::Ground;
    d.worldUv = true;
    d.lit = lit;
    opaque_.push_back(d);
  };
  // Tiles near the camera, each lit only by the lights that reach it; a ring of large
  // unlit pieces out to the horizon.
  const float half = kGroundTile * kGroundTilesAcross * 0.5f;
  // Snapped to whole tiles, so the tiles keep their places in the world while the camera moves. At
  // x = 13 this gives 8 and tiles from -120 to 136; floor makes x = -3 give -8, not 0.
  const float cx = std::floor(cameraPos_.x / kGroundTile) * kGroundTile;
  const float cz = std::floor(cameraPos_.z / kGroundTile) * kGroundTile;
  // Kept inside the far plane: a far clip of 1000 m ends the ground at 900.
  const float far = std::min(kGroundFar, frame.camera.farClip * 0.9f);
  for (int j = 0; j < kGroundTilesAcross; ++j)
    for (int i = 0; i < kGroundTilesAcross; ++i) {
      const float x0 = cx - half + i * kGroundTile, z0 = cz - half + j * kGroundTile;
      add(x0, z0, x0 + kGroundTile, z0 + kGroundTile, true);
    }
  // Two strips over the full width and two filling the sides between them, so no part overlaps.
  // Nearer than half they would have negative sizes.
  if (far > half) {
    add(cx - far, cz + half, cx + far, cz + far, false);
    add(cx - far, cz - far, cx + far, cz - half, false);
    add(cx - far, cz - half, cx - half, cz + half, false);
    add(cx + half, cz - half, cx + far, cz + half, false);
  }
}

// Turns each line into a flat ribbon facing the camera, two vertices per point, rebuilt every
// frame because the facing depends on the camera.
void Renderer::addPolylines(const Frame& frame) {
  lineVertices_.clear();
  lineIndices_.clear();
  const glm::vec3 fwd = glm::normalize(frame.camera.forward);
  for (const Polyline& pl : frame.polylines) {
    if (pl.points.size() < 2) continue;
    float total = 0;
    for (size_t i = 1; i < pl.points.size(); ++i) total += glm::length(pl.points[i] - pl.points[i - 1]);
    const uint32_t base = static_cast<uint32_t>(lineVertices_.size());
    const uint32_t first = static_cast<uint32_t>(lineIndices_.size());
    glm::vec3 lo(pl.points[0]), hi(lo);
    float along = 0, maxWidth = std::max(pl.startWidth, pl.endWidth);
    for (size_t i = 0; i < pl.points.size(); ++i) {
      const glm::vec3 p = pl.points[i];
      if (i > 0) along += glm::length(p - pl.points[i - 1]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      // Direction from the previous to the next point, which mitres the bends; the ends use their
      // one neighbour. Repeated points give no direction and fall back to up.
      glm::vec3 t = pl.points[std::min(i + 1, pl.points.size() - 1)] - pl.points[i > 0 ? i - 1 : 0];
      t = glm::length(t) > 1e-6f ? glm::normalize(t) : glm::vec3(0, 1, 0);
      glm::vec3 toCam = cameraPos_ - p;
      toCam = glm::length(toCam) > 1e-6f ? glm::normalize(toCam) : -fwd;
      glm::vec3 side = glm::cross(t, toCam);
      // A line pointing straight at the camera has no sideways direction, so x stands in.
      side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
      // Half the width, tapered by length rather than by point count: from 0.04 to 0.02 m the
      // halfway point gets 0.015. A line of zero length keeps its start width.
      const float w = 0.5f * (total > 0 ? pl.startWidth + (pl.endWidth - pl.startWidth) * (along / total) : pl.startWidth);
      const glm::vec3 facing = glm::normalize(glm::cross(side, t));  // towards the camera, across the rope
      // Normals bent outwards at the edges, so the flat ribbon shades like a round rope.
      lineVertices_.push_back({p - side * w, glm::normalize(facing - side), {0, along}});
      lineVertices_.push_back({p + side * w, glm::normalize(facing + side), {1, along}});
      if (i > 0) {
        // The pair of the previous point; a + 2 and a + 3 are the current one. Indices count from
        // the start of the frame's line vertices.
        const uint32_t a = base + static_cast<uint32_t>(i - 1) * 2;
        lineIndices_.insert(lineIndices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
      }
    }
    DrawItem d;
    d.firstIndex = first;
    d.indexCount = static_cast<uint32_t>(lineIndices_.size()) - first;
    d.firstVertex = base;
    d.vertexCount = static_cast<uint32_t>(lineVertices_.size()) - base;
    d.material = (pl.material >= 0 && pl.material < static_cast<int>(frame.materials.size()))
                     ? &frame.materials[pl.material]
                     : &defaultRopeMaterial();
    d.center = (lo + hi) * 0.5f;
    // Half the diagonal of the points' box, plus the width because the ribbon reaches past its
    // centre line.
    d.radius = glm::length(hi - lo) * 0.5f + maxWidth;
    if (!inView(d.center, d.radius)) continue;
    d.depth = glm::dot(d.center - cameraPos_, fwd);
    // Which side of the ribbon winds forward depends on the view, so both are drawn.
    d.noCull = true;
    d.mode = d.material->unlit ? SurfaceMode::Unlit : SurfaceMode::Lit;
    (d.material->baseColor.w < 0.999f ? blended_ : opaque_).push_back(d);
  }
}

// Places the unit quad on a surface: its x along the decal's right, its z, the top of the image,
// along the forward direction.
void Renderer::addDecals(const Frame& frame) {
  const GpuMesh* quad = meshes_.get(quad_);
  for (const Decal& dc : frame.decals) {
    Material m;
    m.baseColor = dc.color;
    m.roughness = 0.8f;
    m.unlit = dc.emissive;
    switch (dc.shape) {
      case DecalShape::Rectangle: m.texture = 0; break;
      case DecalShape::Disc: m.texture = textures_.builtin("circle"); break;
      case DecalShape::Ring: m.texture = textures_.builtin("ring"); break;
      case DecalShape::Frame: m.texture = textures_.builtin("frame"); break;
      case DecalShape::Arrow: m.texture = textures_.builtin("arrow"); break;
      case DecalShape::Texture: m.texture = dc.texture; break;
    }
    // Pushed before the view test, so a culled decal uses up one of the reserved places too.
    scratchMaterials_.push_back(m);
    const glm::vec3 n = glm::length(dc.normal) > 0 ? glm::normalize(dc.normal) : glm::vec3(0, 1, 0);
    glm::vec3 b = dc.forward - n * glm::dot(dc.forward, n);  // the forward, laid onto the surface
    // Taken when forward is zero or runs along the normal. On a wall the decal then stands
    // upright; on a floor or ceiling it points to +z.
    if (glm::length(b) < 1e-4f) b = std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) - n * n.y : glm::vec3(0, 0, 1);
    b = glm::normalize(b);
    // With n = +y and b = +z this gives +x.
    const glm::vec3 t = glm::cross(n, b);  // right, in the left-handed world
    DrawItem d;
    d.mesh = quad;
    d.indexCount = quad->submeshes[0].indexCount;
    d.vertexCount = quad->submeshes[0].vertexCount;
    d.material = &scratchMaterials_.back();
    d.model = glm::mat4(glm::vec4(t * dc.size.x, 0), glm::vec4(n, 0), glm::vec4(b * dc.size.y, 0), glm::vec4(dc.position, 1));
    d.center = dc.position;
    d.radius = 0.5f * glm::length(dc.size);
    if (!inView(d.center, d.radius)) continue;
    d.mode = m.unlit ? SurfaceMode::Unlit : SurfaceMode::Lit;
    d.noCull = true;
    decals_.push_back(d);
  }
}

// Draws depth from the sun's side. Runs after uploadCasters, which fills the buffers read here,
// and leaves the framebuffer for render to set.
void Renderer::shadowPass() {
  shadow_->begin();
  depth_->use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);  // only the faces the sun sees: half the fill
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);     // the sun's view is not mirrored
  const glm::mat4& lvp = shadow_->lightViewProj();
  if (batcher_->shadowIndexCount() > 0) {
    // Batched casters are in world space already, so the light's matrix alone is enough; the large
    // ones below need their model matrix in front of it.
    glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(lvp));
    glBindVertexArray(batcher_->shadowVao());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batcher_->shadowIndexCount()), GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
    stats_.shadowTriangles += static_cast<int>(batcher_->shadowIndexCount() / 3);
    stats_.shadowVertices += static_cast<int>(batcher_->shadowVertexCount());
  }
  for (const Caster& c : bigCasters_) {
    const glm::mat4 mvp = lvp * c.model;
    glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glBindVertexArray(c.mesh->vao);
    // The whole index buffer in one draw, since depth does not depend on the submeshes' materials.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.mesh->triangles * 3), GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
    stats_.shadowTriangles += static_cast<int>(c.mesh->triangles);
    stats_.shadowVertices += static_cast<int>(c.mesh->vertexCount);
  }
  shadow_->end();
}

// Makes the lit program current and sets what stays the same for a whole pass. Needed again after
// any pass that uses another program.
void Renderer::setFrameUniforms(const Frame& frame) {
  const LitLocations& u = *litLoc_;
  lit_->use();
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  const glm::mat4 sm = shadow_->textureMatrix();
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(sm));
  // The offset follows the map's resolution: a texel of 0.05 m gives 0.075 m.
  glUniform1f(u.normalBias, shadow_->texelMetres() * 1.5f);
  glUniform3fv(u.cameraPos, 1, glm::value_ptr(cameraPos_));
  // Reversed, so it points from the surface to the sun.
  const glm::vec3 sunDir = -glm::normalize(frame.sun.direction);
  glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
  const glm::vec3 sunColor = toLinear(frame.sun.color) * frame.sun.intensity;
  glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
  const SkyLook& sky = frame.sky;
  glUniform3fv(u.skyZenith, 1, glm::value_ptr(toLinear(sky.zenith)));
  glUniform3fv(u.skyHorizon, 1, glm::value_ptr(toLinear(sky.horizon)));
  glUniform3fv(u.skyBelow, 1, glm::value_ptr(toLinear(sky.below)));
  // Passed as it is, like the clear colour and the sky pass's horizon, so all three start from the
  // same value.
  glUniform3fv(u.fogColor, 1, glm::value_ptr(sky.horizon));
  glUniform1f(u.ambient, sky.ambient);
  // A distance of 0 or less turns the fog off through a scale of 0.
  glUniform1f(u.fogScale, sky.fogDistance > 0 ? 1.0f / sky.fogDistance : 0.0f);
  glUniform1f(u.exposure, settings_.exposure);
  glUniform1i(u.tex, 0);
  glUniform1i(u.shadowMap, 1);
  glUniform1i(u.shadowTaps, shadowsOn_ ? 4 : 0);
  const float texel = 1.0f / shadow_->size();
  glUniform2f(u.shadowTexel, texel, texel);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_->texture());
  // Unit 0 must be active again on leaving, because drawBatches binds material textures without
  // choosing a unit.
  glActiveTexture(GL_TEXTURE0);
  // No real count is -1, so the next setLights uploads whatever it is given.
  uploadedLightCount_ = -1;
}

// Fills the item's lights with indices into lights_. Unlit items and the far ground get none.
void Renderer::chooseLights(DrawItem& d) const {
  d.lightCount = 0;
  if (!d.lit || d.mode == SurfaceMode::Unlit) return;
  struct Scored {
    int index;
    float score;
  };
  // The strongest and nearest of all the lamps that reach it, however many there are.
  Scored best[kMaxLightsPerDraw];
  int count = 0;
  for (size_t i = 0; i < lights_.size(); ++i) {
    if (!lightReaches(*lights_[i], d.center, d.radius)) continue;
    const float dist = glm::length(lights_[i]->position - d.center);
    // Intensity 2 and range 10 at 4 m score 2 * 10 / 5 = 4. The 1 keeps a lamp at the very centre
    // from dividing by zero.
    const Scored s{static_cast<int>(i), lights_[i]->intensity * lights_[i]->range / (1 + dist)};
    if (count < kMaxLightsPerDraw) {
      best[count++] = s;
      continue;
    }
    // Once the list is full a lamp has to beat the weakest one kept; on a tie the earlier lamp
    // stays.
    Scored* weakest = std::min_element(best, best + count, [](const Scored& a, const Scored& b) { return a.score < b.score; });
    if (s.score > weakest->score) *weakest = s;
  }
  d.lightCount = count;
  for (int i = 0; i < count; ++i) d.lights[i] = static_cast<uint32_t>(best[i].index);
  std::sort(d.lights, d.lights + d.lightCount);  // equal sets compare equal for batching
}

void Renderer::setLights(const DrawItem& d) {
  const int n = d.lightCount;
  // Neighbouring batches often share their lights. The comparison works on order too, which is why
  // chooseLights sorts.
  if (n == uploadedLightCount_ && std::equal(d.lights, d.lights + n, uploadedLights_)) return;
  std::copy(d.lights, d.lights + n, uploadedLights_);
  uploadedLightCount_ = n;
  glm::vec4 posRange[kMaxLightsPerDraw], dirCos[kMaxLightsPerDraw], color[kMaxLightsPerDraw];
  for (int i = 0; i < n; ++i) {
    const LightDesc& l = *lights_[d.lights[i]];
    // The inverse square of the range: 10 m gives 0.01.
    posRange[i] = glm::vec4(l.position, 1.0f / (l.range * l.range));
    const glm::vec3 c = toLinear(l.color) * l.intensity;
    if (l.type == LightType::Spot) {
      const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
      const float cosOuter = std::cos(half), cosInner = std::cos(half * 0.75f);
      dirCos[i] = glm::vec4(glm::normalize(l.direction), cosOuter);
      // One over the width of the soft edge in cosines. A 60 degree spot has cosines 0.866 at the
      // rim and 0.924 at three quarters of the half angle, so about 17.3. The floor limits it for
      // very narrow cones.
      color[i] = glm::vec4(c, 1.0f / std::max(cosInner - cosOuter, 1e-4f));
    } else {
      // No cosine is as low as -2, so a point light is inside its cone in every direction.
      dirCos[i] = glm::vec4(0, 0, 0, -2);
      color[i] = glm::vec4(c, 1);
    }
  }
  const LitLocations& u = *litLoc_;
  glUniform1i(u.lightCount, n);
  if (n > 0) {
    glUniform4fv(u.lightPosRange, n, glm::value_ptr(posRange[0]));
    glUniform4fv(u.lightDirCos, n, glm::value_ptr(dirCos[0]));
    glUniform4fv(u.lightColor, n, glm::value_ptr(color[0]));
  }
}

// Issues the batches in the given order and touches GL just where a batch differs from the one
// before. Expects setFrameUniforms to have run, with the lit program and texture unit 0 current.
void Renderer::drawBatches(const std::vector<DrawBatch>& batches) {
  if (batches.empty()) return;
  const LitLocations& u = *litLoc_;
  const glm::mat4 identity(1);
  // Starting values no batch can match, so the first one sets its vertex array, mode, material and
  // fetch count. For worldUv and culling the guess is made true by the two calls below instead.
  unsigned boundVao = 0;
  bool identityModel = false;
  const Material* boundMaterial = nullptr;
  bool worldUv = false, culling = true;
  int mode = -1, fetches = -1;
  const unsigned white = textures_.glName(0);
  unsigned boundTexture = 0;
  glUniform1i(u.worldUv, 0);
  glEnable(GL_CULL_FACE);
  for (const DrawBatch& b : batches) {
    const DrawItem& d = *b.item;
    if (b.indexCount == 0) continue;
    const unsigned vao = b.direct ? d.mesh->vao : batcher_->vao();
    if (vao != boundVao) {
      glBindVertexArray(vao);
      boundVao = vao;
    }
    if (b.direct) {  // its own buffers, placed by its model matrix
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
      // The inverse transpose keeps normals upright on their surface under uneven scaling; the
      // model matrix itself would tilt them.
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
      identityModel = false;
    } else if (!identityModel) {  // the stream is in world space already
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
      const glm::mat3 nm(1);
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
      identityModel = true;
    }
    // True when the wanted culling differs from the current one, as the two flags have opposite
    // senses.
    if (d.noCull == culling) {
      culling = !d.noCull;
      culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    if (d.worldUv != worldUv) {
      worldUv = d.worldUv;
      glUniform1i(u.worldUv, worldUv ? 1 : 0);
    }
    if (static_cast<int>(d.mode) != mode) {
      mode = static_cast<int>(d.mode);
      glUniform1i(u.mode, mode);
    }
    // Compared by address, so a material must not be changed in the middle of a frame. The texture
    // is bound here as well.
    if (d.material != boundMaterial) {
      const Material& m = *d.material;
      const glm::vec4 base(toLinear(glm::vec3(m.baseColor)), m.baseColor.w);
      glUniform4fv(u.baseColor, 1, glm::value_ptr(base));
      const float rough = std::clamp(m.roughness, 0.05f, 1.0f);
      // Smooth surfaces get sharp highlights: roughness 1 gives 2, 0.5 about 90, and the lower
      // limit of 0.05 about 2800.
      const float shininess = std::exp2(11.0f * (1.0f - rough) + 1.0f);
      glUniform1f(u.roughness, rough);
      glUniform1f(u.metalness, m.metalness);
      glUniform1f(u.shininess, shininess);
      glUniform1f(u.specNorm, (shininess + 8.0f) / 25.0f);
      const glm::vec3 emission = m.emissionEnabled ? toLinear(m.emissionColor) : glm::vec3(0);
      glUniform3fv(u.emission, 1, glm::value_ptr(emission));
      glUniform2fv(u.uvScale, 1, glm::value_ptr(m.uvScale));
      boundTexture = textures_.glName(m.texture);
      glBindTexture(GL_TEXTURE_2D, boundTexture);
      boundMaterial = d.material;
    }
    // The white texture multiplies by one: no lookup at all (the ground's second,
    // coarser lookup brightens even white, so the ground keeps both).
    const int wanted = d.mode == SurfaceMode::Ground ? 2 : boundTexture == white ? 0 : 1;
    if (wanted != fetches) glUniform1i(u.fetches, fetches = wanted);
    setLights(d);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(b.indexCount / 3);
    // Batched vertices were counted once in render from the batcher's total; direct draws lie
    // outside it.
    if (b.direct) stats_.vertices += static_cast<int>(d.vertexCount);
  }
  glEnable(GL_CULL_FACE);
}

// Needs a current GL context and a target of at least one pixel each way. The HUD content gathered
// before the call is drawn last and then cleared.
void Renderer::render(const Frame& frame, const RenderTarget& target) {
  assert(target.size.x > 0 && target.size.y > 0);
  // Reset first, because collect and the shadow pass already write to it.
  stats_ = {};
  const float aspect = static_cast<float>(target.size.x) / target.size.y;
  const int side = ShadowMap::sideFor(target.size, settings_.shadowMapSize);
  // Made before collect, which reads the light's matrix even when shadows are off. A new map is
  // needed just when the side length changes.
  if (!shadow_ || shadow_->size() != side) shadow_ = std::make_unique<ShadowMap>(side);
  lineVertices_.clear();
  lineIndices_.clear();
  // The batcher is given the line vectors while they are empty; addPolylines fills them during
  // collect.
  batcher_->begin(lineVertices_, lineIndices_);
  collect(frame, aspect);

  // The sun's depth first, sent to the rasteriser at once: its threads draw the map
  // while this one builds the frame's draws, and the first draw that reads the map waits
  // for what is left of it.
  if (shadowsOn_) {
    batcher_->uploadCasters();
    shadowPass();
    glFlush();
  }

  for (auto* list : {&opaque_, &blended_, &decals_})
    for (DrawItem& d : *list) chooseLights(d);
  // Nearest first, so hidden fragments fail the depth test before shading; blended
  // surfaces farthest first.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  opaqueBatches_.clear();
  blendedBatches_.clear();
  decalBatches_.clear();
  batcher_->add(opaque_, true, &opaqueBatches_);
  batcher_->add(decals_, true, &decalBatches_);
  batcher_->add(blended_, false, &blendedBatches_);
  batcher_->upload();
  stats_.vertices = static_cast<int>(batcher_->vertexCount());

  // The first frame is flushed after the opaque world and the blended surfaces too: the
  // rasteriser draws what is queued while the next passes are issued (software GL
  // compiles each pass's shaders at their first draw, on this thread). Same drawing, in
  // the same order. Later frames compile nothing and are not split there: each flush
  // kept more of the rasteriser's bins in memory (4 MB more peak at 1280x720).
  const bool flushPasses = std::exchange(firstFrame_, false);

  // State is set outright here, as the shadow pass and the previous frame's HUD may have changed
  // it. glClear obeys the scissor and the write masks, so those must be opened before it.
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.size.x, target.size.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(frame.sky.horizon.x, frame.sky.horizon.y, frame.sky.horizon.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);  // the mirrored view of a left-handed world
  glCullFace(GL_BACK);

  setFrameUniforms(frame);
  drawBatches(opaqueBatches_);
  if (flushPasses) glFlush();

  // Sky where nothing was drawn.
  glDepthFunc(GL_LEQUAL);
  // Stays off until the blended surfaces are done: sky, decals and blended surfaces are tested
  // against the opaque depth but do not hide one another. The equal in the depth test admits
  // fragments at the cleared depth of 1.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_->use();
  const glm::mat4 inv = glm::inverse(viewProj_);
  glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(skyCamera_, 1, glm::value_ptr(cameraPos_));
  glUniform3fv(skyZenith_, 1, glm::value_ptr(frame.sky.zenith));
  glUniform3fv(skyHorizon_, 1, glm::value_ptr(frame.sky.horizon));
  const glm::vec3 toSun = -glm::normalize(frame.sun.direction);
  glUniform3fv(skySun_, 1, glm::value_ptr(toSun));
  const glm::vec3 tint = frame.sun.color * std::min(frame.sun.intensity, 1.5f);
  glUniform3fv(skySunTint_, 1, glm::value_ptr(tint));
  // Three vertices without any attribute arrays; GL still wants a vertex array object bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthFunc(GL_LESS);

  // Decals, then blended surfaces.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The sky pass made its own program current, so the lit one has to be brought back before
  // drawing.
  if (!decalBatches_.empty() || !blendedBatches_.empty()) setFrameUniforms(frame);
  if (!decalBatches_.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls decals slightly towards the viewer. Lying in the plane of their surface they would
    // otherwise fail or flicker against GL_LESS.
    glPolygonOffset(-1.0f, -4.0f);
    drawBatches(decalBatches_);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  drawBatches(blendedBatches_);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (flushPasses) glFlush();

  // Back to GL's default winding, since the mirrored view is finished.
  glFrontFace(GL_CCW);
  hudPass_->draw(*hud_, target.size);
  hud_->clear();
  glBindVertexArray(0);
}

// Empties GL's error queue and returns how many errors were in it, at most 100; the limit ends the
// loop if the driver keeps reporting one. names may be null, and text already in it is kept and
// added to.
int Renderer::takeGlErrors(std::string* names) {
  int n = 0;
  for (GLenum e = glGetError(); e != GL_NO_ERROR && n < 100; e = glGetError(), ++n) {
    if (!names) continue;
    const char* s = e == GL_INVALID_ENUM ? "GL_INVALID_ENUM"
                    : e == GL_INVALID_VALUE ? "GL_INVALID_VALUE"
                    : e == GL_INVALID_OPERATION ? "GL_INVALID_OPERATION"
                    : e == GL_OUT_OF_MEMORY ? "GL_OUT_OF_MEMORY"
                    : e == GL_INVALID_FRAMEBUFFER_OPERATION ? "GL_INVALID_FRAMEBUFFER_OPERATION"
                                                             : "GL error";
    if (!names->empty()) *names += ", ";
    *names += s;
  }
  return n;
}

}  // namespace halvaro::render
