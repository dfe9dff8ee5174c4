// Draws a Frame (3D world) and then the HUD into a render target, with one GLES 3.0
// shader dialect for the window, headless drawing and the browser. Owns the GPU
// meshes, textures and fonts. Create it after the GpuContext and use it on that
// context's thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/backend/FontLibrary.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/render/backend/HudBatch.h"
#include "engine/render/backend/MeshStore.h"
#include "engine/render/backend/Primitives.h"
#include "engine/render/backend/TextureStore.h"

namespace halvaro::render {

class DrawBatcher;
class HudPass;
class ShaderProgram;
class ShadowMap;
struct DrawBatch;
struct DrawItem;

struct RenderTarget {
  unsigned framebuffer = 0;  // GL framebuffer object; 0 = the window
  glm::ivec2 size{1280, 720};  // pixels
};

struct RendererSettings {
  int shadowMapSize = 2048;        // most texels per side; the map follows the screen below that
  float shadowDistance = 60;       // metres of the view that get sun shadows
  float exposure = 1.0f;           // scale of the light before tonemapping
  std::string font = kDefaultFont;
  std::string boldFont = kDefaultBoldFont;
};
// "" when a renderer can be made with the settings, else what is wrong.
std::string validate(const RendererSettings& settings);

class Renderer {
 public:
  // Compiles the shaders and reads the fonts; null and *error when one fails.
  static std::unique_ptr<Renderer> create(const RendererSettings& settings, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // ---- Assets: create once, refer to by id in every frame ----
  MeshId createMesh(const MeshData& mesh);
  // A primitive by its description; equal descriptions share one mesh, built once.
  MeshId primitive(const PrimitiveDesc& desc);
  void destroyMesh(MeshId id);
  const GpuMesh* mesh(MeshId id) const { return meshes_.get(id); }
  TextureId createTexture(const ImageData& image, const TextureOptions& options = {});
  // A PNG or JPEG file, read once per path; 0 and *error (naming the file) on failure.
  TextureId loadTexture(const std::string& path, std::string* error, const TextureOptions& options = {});
  // A texture made by the renderer by name (BuiltinTextures.h); 0 if unknown.
  TextureId builtinTexture(std::string_view name) { return textures_.builtin(name); }
  void destroyTexture(TextureId id) { textures_.destroy(id); }

  // ---- Each frame ----
  // The HUD of the next render(); it is emptied once drawn.
  HudBatch& hud() { return *hud_; }
  FontLibrary& fonts() { return *fonts_; }
  TextureStore& textures() { return textures_; }
  // Draws the world, then the HUD. Call between GpuContext::beginFrame and present.
  void render(const Frame& frame, const RenderTarget& target);
  const FrameStats& stats() const { return stats_; }
  // GL errors raised since the last call: their count, and their names in *names.
  int takeGlErrors(std::string* names = nullptr);

  // Projection and view of a camera on a target of that aspect (width / height).
  static glm::mat4 viewMatrix(const CameraView& camera);
  static glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

 private:
  struct LitLocations;
  Renderer();
  void collect(const Frame& frame, float aspect);
  void addGround(const Frame& frame);
  void addPolylines(const Frame& frame);
  void addDecals(const Frame& frame);
  void chooseLights(DrawItem& d) const;
  void shadowPass();
  void drawBatches(const std::vector<DrawBatch>& batches);
  void setFrameUniforms(const Frame& frame);
  void setLights(const DrawItem& d);
  bool inView(glm::vec3 center, float radius) const;

  RendererSettings settings_;
  TextureStore textures_;
  MeshStore meshes_{textures_};
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<HudBatch> hud_;
  std::unique_ptr<HudPass> hudPass_;
  std::unique_ptr<ShaderProgram> lit_, depth_, sky_;
  std::unique_ptr<LitLocations> litLoc_;
  std::unique_ptr<ShadowMap> shadow_;
  int depthMvp_ = -1, skyInvViewProj_ = -1, skyCamera_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skySun_ = -1,
      skySunTint_ = -1;
  std::unique_ptr<DrawBatcher> batcher_;
  unsigned emptyVao_ = 0;
  MeshId quad_ = 0;  // unit square facing +y, uv 0..1 (ground tiles and decals)
  std::map<std::tuple<int, float, float, float, float, float, float, int>, MeshId> primitives_;
  std::map<std::string, TextureId, std::less<>> files_;
  std::map<MeshId, MeshId> shadowProxies_;  // primitive -> its shadow proxy

  // Per-frame state.
  glm::mat4 view_{1}, proj_{1}, viewProj_{1};
  glm::vec4 planes_[6];
  glm::vec3 cameraPos_{0};
  std::vector<const LightDesc*> lights_;  // enabled, in view
  std::vector<DrawItem> opaque_, blended_, decals_;
  std::vector<DrawBatch> opaqueBatches_, blendedBatches_, decalBatches_;
  struct Caster {
    const GpuMesh* mesh;
    glm::mat4 model;
  };
  std::vector<Caster> bigCasters_;  // too big to merge into the shadow stream
  std::vector<Material> scratchMaterials_;  // decals', polylines' and the ground's
  std::vector<Vertex> lineVertices_;
  std::vector<uint32_t> lineIndices_;
  uint32_t uploadedLights_[16];  // kMaxLightsPerDraw
  int uploadedLightCount_ = -1;
  bool shadowsOn_ = false;
  // The first frame flushes between its passes, while its shaders compile (see render).
  bool firstFrame_ = true;
  FrameStats stats_;
};

}  // namespace halvaro::render
