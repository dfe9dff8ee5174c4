// The drawing of one scene: each frame (frameEnd) it gathers the scene's cameras,
// lights, mesh renderers, lines and decals into a frame for the renderer, with poses
// interpolated between physics ticks, draws the UI model and the touch controls over
// it, and runs the immediate-mode GUI (the components' onGui). Its UI phase turns
// touches into button presses and virtual-control values.
//
// Scene-file section "render" (every field optional):
//   { "sky": { "zenith": [r,g,b,a], "horizon": [..], "below": [..], "ambient": 1, "fogDistance": 420 },
//     "sun": { "direction": [x,y,z], "color": [..], "intensity": 2.6, "shadows": true },
//     "ground": { "enabled": true, "height": 0, "color": [..], "texture": "gravel", "tileMetres": 6 },
//     "interpolate": true }
// A directional Light in the scene takes the place of "sun".
#pragma once

#include <optional>
#include <string>

#include "engine/render/UiInputRouter.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/scene/SceneSystem.h"

namespace halvaro {

namespace render {
class GuiLayer;
class HudBatch;
}
class Camera;
class ComponentRegistry;
class Engine;
class RenderHost;
class Scene;
struct PoseTrack;

class RenderSystem : public SceneSystem {
 public:
  RenderSystem(Scene& scene, RenderHost& host);

  std::string configure(const nlohmann::json& section) override;
  void fixedStep(float dt) override;
  void frameEnd(float dt) override;

  // The UI phase of the frame (installed by addRenderSystem).
  void routeInput(Engine& engine);
  // The immediate-mode GUI, valid only inside the components' onGui (else null).
  render::GuiLayer* gui() const;
  // The screen in pixels (what the GUI's rectangles are measured on).
  glm::ivec2 screenSize() const;

  // The camera drawn from: tagged "MainCamera", else the first active one (or null).
  Camera* mainCamera() const;
  // The last frame built, as plain data (what was drawn, or would have been).
  const render::Frame& lastFrame() const { return frame_; }
  // Draws the last frame again, as it stands, without moving time or running the GUI
  // (a paused replay).
  void redraw();
  // Draw from this camera pose instead of the scene's camera (a replay's free camera);
  // its field of view and clip planes stay the scene camera's.
  void setViewOverride(std::optional<render::CameraView> view) { viewOverride_ = view; }
  // Builds the frame without drawing it (tests; done by frameEnd when drawing).
  void buildFrame();
  RenderHost& host() { return host_; }
  const UiInputRouter& router() const { return router_; }

 private:
  void updateTicks(float dt);
  // The components' immediate-mode GUI on a screen of that many pixels; drawn into `hud` if given.
  void runGui(float dt, Vec2 screen, render::HudBatch* hud);
  // The pose to draw a tracked object at: interpolated between its last two ticks.
  void drawnPose(const Object& o, PoseTrack& t, Vec3* position, Quat* rotation) const;
  // The frame's parts, one adder per kind of drawable, each in scene order.
  struct FrameMaterials;
  void addCamera(render::Frame& f);
  void addMeshes(render::Frame& f, FrameMaterials& materials);
  void addLights(render::Frame& f);
  void addLines(render::Frame& f, FrameMaterials& materials);
  void addDecals(render::Frame& f);

  Scene& scene_;
  RenderHost& host_;  // its GUI is asked for each frame: a display started in the background has none yet
  bool guiOpen_ = false;
  bool guiRan_ = false;  // the GUI ran in the last frame (else nothing of it was under the pointer)
  UiInputRouter router_;
  render::Frame frame_;
  render::SunLight sunDefault_;
  render::SkyLook sky_;
  render::GroundLook ground_;
  std::string groundTexture_;
  bool interpolate_ = true;
  // Physics ticks, to interpolate poses between them.
  double physicsTime_ = 0;  // seconds of fixed steps run in this scene
  double accumulator_ = 0;  // time not yet stepped, as the engine keeps it
  int stepsThisFrame_ = 0;
  bool tick_ = false;       // this frame ran fixed steps: poses are sampled
  double renderTime_ = 0;   // the physics time that this frame's poses show
  bool paused_ = false;
  std::optional<render::CameraView> viewOverride_;
  void draw(float dt, bool gui);
};

// The drawing components ("MeshRenderer", "Light", "Camera", "LineRenderer", "Decal",
// "Material"), for app/ to register.
void registerRenderComponents(ComponentRegistry& registry);

// Gives every scene a render system on `host`, and routes the UI's touches in each
// frame's UI phase. The host outlives the engine's scenes.
void addRenderSystem(Engine& engine, RenderHost& host);

}  // namespace halvaro
