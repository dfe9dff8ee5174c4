/*
 * Gathers a scene's active components into a plain frame description and hands it to the renderer
 * together with the HUD. Fixed steps only count time; at the end of the frame that count becomes a
 * render time slightly in the past, and the drawables' pose tracks are blended to it. Values from
 * the scene file are the base of each new frame, over which a directional light and the scene's or
 * a replay's camera are laid. The GUI can run without anything being drawn, and whether it ran
 * decides in the UI phase if it may claim the pointer.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderHost.h"
#include "engine/render/UiDrawer.h"
#include "engine/render/backend/GuiLayer.h"
#include "engine/render/backend/Renderer.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

namespace {

// Compared with the distance between two samples, not a speed: for samples 0.02 s apart, 8 m means
// 400 m/s, so ordinary motion is still blended.
constexpr float kTeleportMetres = 8;  // a jump this long between ticks is drawn as a jump

using Json = nlohmann::json;

// Scene-file readers for the "render" section; each returns "" or what is wrong.
std::string readColour(const Json& j, glm::vec3* out) {
  // A fourth number, the alpha, is accepted but not read: [255, 51, 0, 128] gives (1, 0.2, 0).
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return "expected a colour [r, g, b, a] of 0..255";
  for (int i = 0; i < 3; ++i) {
    float v = 0;
    if (!readFloat(j[i], &v) || v < 0 || v > 255) return "expected numbers of 0..255";
    (*out)[i] = v / 255.0f;
  }
  return "";
}

std::string readVec3(const Json& j, glm::vec3* out) {
  if (!j.is_array() || j.size() != 3) return "expected [x, y, z]";
  // Components are stored as they are read, so a bad third number leaves the first two already
  // changed.
  for (int i = 0; i < 3; ++i) {
    if (!readFloat(j[i], &(*out)[i])) return "expected [x, y, z]";
  }
  return "";
}

// Both bounds are allowed values. A refused number leaves *out as it was, so the default survives.
std::string readNumber(const Json& j, float lo, float hi, float* out) {
  float v = 0;
  if (!readFloat(j, &v) || v < lo || v > hi)
    return "expected a number in " + std::to_string(lo).substr(0, 5) + ".." + std::to_string(hi).substr(0, 8);
  *out = v;
  return "";
}

std::string readBool(const Json& j, bool* out) {
  if (!j.is_boolean()) return "expected true or false";
  *out = j.get<bool>();
  return "";
}

// Position and rotation come from the interpolated pose, but the scale is the length of each axis
// column of the world matrix, because a pose track holds no scale. A column of (0, 0, 2) gives a
// factor of 2 on its axis.
glm::mat4 poseMatrix(Vec3 p, Quat q, const Mat4& world) {
  const Vec3 scale(glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2])));
  return glm::translate(Mat4(1), p) * glm::mat4_cast(q) * glm::scale(Mat4(1), scale);
}

}  // namespace

RenderSystem::RenderSystem(Scene& scene, RenderHost& host) : scene_(scene), host_(host) {}

// Null unless drawGui() is running, so no widget can be added while no GUI frame is open.
render::GuiLayer* RenderSystem::gui() const { return guiOpen_ ? host_.gui() : nullptr; }

// Without a GPU the size comes from the input, so layouts and touches still have a screen to refer
// to.
glm::ivec2 RenderSystem::screenSize() const {
  return host_.hasGpu() ? host_.screenSize() : glm::ivec2(scene_.input().screenSize());
}

// Stops at the first bad field and reports its path, such as "sun.intensity"; fields read before
// it keep their new values. Nothing reaches the renderer here: buildFrame copies the results into
// every frame.
std::string RenderSystem::configure(const Json& section) {
  if (!section.is_object()) return "expected an object";
  for (auto& [key, value] : section.items()) {
    std::string err;
    if (key == "interpolate") {
      err = readBool(value, &interpolate_);
    } else if (key == "sky" || key == "sun" || key == "ground") {
      if (!value.is_object()) return "field \"" + key + "\": expected an object";
      for (auto& [k, v] : value.items()) {
        std::string e;
        if (key == "sky") {
          if (k == "zenith") e = readColour(v, &sky_.zenith);
          else if (k == "horizon") e = readColour(v, &sky_.horizon);
          else if (k == "below") e = readColour(v, &sky_.below);
          else if (k == "ambient") e = readNumber(v, 0, 10, &sky_.ambient);
          else if (k == "fogDistance") e = readNumber(v, 0, 1e6f, &sky_.fogDistance);
          else e = "unknown field";
        } else if (key == "sun") {
          if (k == "direction") e = readVec3(v, &sunDefault_.direction);
          else if (k == "color") e = readColour(v, &sunDefault_.color);
          else if (k == "intensity") e = readNumber(v, 0, 100, &sunDefault_.intensity);
          else if (k == "shadows") e = readBool(v, &sunDefault_.shadows);
          else e = "unknown field";
          // Three valid numbers can still give no direction, so [0, 0, 0] is refused here, after
          // the reader has accepted it.
          if (e.empty() && k == "direction" && glm::length(sunDefault_.direction) < 1e-6f) e = "must not be zero";
        } else {
          if (k == "enabled") e = readBool(v, &ground_.enabled);
          else if (k == "height") e = readNumber(v, -1e5f, 1e5f, &ground_.height);
          else if (k == "color") e = readColour(v, &ground_.color);
          else if (k == "tileMetres") e = readNumber(v, 0.01f, 1e4f, &ground_.tileMetres);
          else if (k == "roughness") e = readNumber(v, 0, 1, &ground_.roughness);
          else if (k == "texture") {
            // Only the name is kept, and only once the library accepts it; buildFrame looks the
            // texture up. On refusal the previous name stays.
            if (!v.is_string()) e = "expected a texture name";
            else if (!host_.assets().checkTexture(v.get<std::string>(), &e)) {
            } else groundTexture_ = v.get<std::string>();
          } else e = "unknown field";
        }
        if (!e.empty()) return "field \"" + key + "." + k + "\": " + e;
      }
    } else {
      err = "unknown field";
    }
    if (!err.empty()) return "field \"" + key + "\": " + err;
  }
  return "";
}

// May run several times or not at all before a frameEnd; updateTicks reads the count and clears
// it.
void RenderSystem::fixedStep(float dt) {
  ++stepsThisFrame_;
  physicsTime_ += dt;
}

// Runs once a frame, before any pose is asked for, since drawnPose relies on tick_, paused_ and
// renderTime_.
void RenderSystem::updateTicks(float dt) {
  const EngineSettings& es = scene_.engine().settings();
  // With steps of 0.02 s, a frame of 0.05 s that ran two of them leaves 0.01 s. The cap keeps a
  // long stall from being carried along as unstepped time, and the floor of 0 covers a frame that
  // stepped more time than it was given.
  accumulator_ = std::max(0.0, accumulator_ + std::min(dt, es.maxFrameTime) - stepsThisFrame_ * es.fixedDeltaTime);
  tick_ = stepsThisFrame_ > 0;
  // A frame with dt 0 that did run steps is not a pause: it has new poses to sample.
  paused_ = dt <= 0 && !tick_;
  // One step behind the newest tick, plus the time not yet stepped.
  renderTime_ = physicsTime_ + accumulator_ - es.fixedDeltaTime;
  stepsThisFrame_ = 0;
}

// Blends between the two samples in the track and moves the track on as it goes, so it changes t
// even though the method is const. Samples are taken only when a frame is built, so the time from
// t0 to t1 can cover several fixed steps.
void RenderSystem::drawnPose(const Object& o, PoseTrack& t, Vec3* position, Quat* rotation) const {
  const Vec3 p = o.position();
  const Quat q = o.rotation();
  *position = p;
  *rotation = q;
  // With nothing to blend from, or while paused, the object is drawn exactly where it is. Both
  // samples are set to that pose, so motion resumes from there and not from an older place.
  if (!interpolate_ || paused_ || !t.seen) {
    t = {p, p, q, q, physicsTime_, physicsTime_, true};
    return;
  }
  // The newer sample becomes the older one and the current pose takes its place, stamped with the
  // physics time.
  if (tick_) {
    t.p0 = t.p1;
    t.q0 = t.q1;
    t.t0 = t.t1;
    t.p1 = p;
    t.q1 = q;
    t.t1 = physicsTime_;
    // After a jump both samples are the new pose, otherwise the object would be seen sliding
    // across the gap.
    if (glm::length(t.p1 - t.p0) > kTeleportMetres) t = {p, p, q, q, physicsTime_, physicsTime_, true};
  }
  // Equal times mean both samples are one pose, just reset; this also keeps the division below
  // from being by zero.
  if (t.t1 <= t.t0) {
    *position = t.p1;
    *rotation = t.q1;
    return;
  }
  // For samples at 0.02 s and 0.04 s and a render time of 0.03 s, a is 0.5, halfway. Clamping
  // holds the pose at a sample and never extrapolates beyond it.
  const float a = static_cast<float>(std::clamp((renderTime_ - t.t0) / (t.t1 - t.t0), 0.0, 1.0));
  *position = glm::mix(t.p0, t.p1, a);
  *rotation = glm::slerp(t.q0, t.q1, a);
}

// An inactive camera is passed over even when tagged. The search goes on past the first active one
// because a tagged camera may come later.
Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : scene_.findComponents<Camera>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

// The frame's list of materials as it is built: each shared Material once, however
// many draw with it; each renderer's own look as it comes.
struct RenderSystem::FrameMaterials {
  render::Frame& frame;
  AssetLibrary& assets;
  // Keyed by address, so two Materials that look alike get two entries. The map lives for one
  // buildFrame call, so an address reused later cannot match an old entry.
  std::unordered_map<const Material*, int> indices;

  int shared(const Material& m) {
    auto it = indices.find(&m);
    if (it != indices.end()) return it->second;
    const int i = own(m);
    indices.emplace(&m, i);
    return i;
  }
  // Appends without looking for an equal entry and returns the position, 0 for the frame's first
  // material. Instances and lines refer to materials by this index, so the list must only grow
  // while the frame is built.
  int own(const SurfaceLook& look) {
    frame.materials.push_back(look.look(assets));
    return static_cast<int>(frame.materials.size()) - 1;
  }
};

// Starts from an empty frame and lays the configured defaults down first, because addLights may
// overwrite the sun. It needs no renderer, so the result can be inspected through lastFrame()
// without a GPU.
void RenderSystem::buildFrame() {
  render::Frame& f = frame_;
  f = render::Frame{};
  f.sun = sunDefault_;
  f.sky = sky_;
  f.ground = ground_;
  f.ground.pattern = host_.assets().texture(groundTexture_);
  FrameMaterials materials{f, host_.assets(), {}};
  addCamera(f);
  // Each kind from its own list, in scene order.
  addMeshes(f, materials);
  addLights(f);
  addLines(f, materials);
  addDecals(f);
}

// With no active camera and no override, the frame keeps its default view.
void RenderSystem::addCamera(render::Frame& f) {
  if (Camera* cam = mainCamera()) {
    Vec3 p;
    Quat q;
    drawnPose(cam->object(), cam->track, &p, &q);
    f.camera.position = p;
    // Objects look along their own +Z axis with +Y up; lights and decals follow the same
    // convention.
    f.camera.forward = q * Vec3(0, 0, 1);
    f.camera.up = q * Vec3(0, 1, 0);
    f.camera.fovDegrees = cam->fieldOfView;
    f.camera.nearClip = cam->nearClipPlane;
    f.camera.farClip = cam->farClipPlane;
  }
  // Applied last so that it wins over the scene's camera, and it works without one too.
  if (viewOverride_) {
    f.camera.position = viewOverride_->position;
    f.camera.forward = viewOverride_->forward;
    f.camera.up = viewOverride_->up;
  }
}

void RenderSystem::addMeshes(render::Frame& f, FrameMaterials& materials) {
  AssetLibrary& assets = host_.assets();
  render::Renderer* renderer = host_.renderer();
  for (Component* c : scene_.componentsOfType<MeshRenderer>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* mr = static_cast<MeshRenderer*>(c);
    const Object* o = &c->object();
    Vec3 p;
    Quat q;
    drawnPose(*o, mr->track, &p, &q);
    render::MeshInstance inst;
    // A named model wins over the primitive shape. Without a renderer the mesh stays unset, and
    // the rest of the instance is still filled in.
    if (renderer) inst.mesh = !mr->model.name.empty() ? assets.modelMesh(mr->model.name) : renderer->primitive(mr->primitiveDesc());
    inst.model = poseMatrix(p, q, o->localToWorld());
    inst.castShadows = mr->castShadows;
    const Material* m = mr->material.get();
    // Slot 0 takes the shared material if there is one, else the renderer's own look, which gets a
    // new entry for each renderer.
    inst.materials[0] = m ? materials.shared(*m) : materials.own(*mr);
    // Entry s of the list fills slot s + 1, as slot 0 is taken; entries beyond the last slot are
    // ignored. An empty entry leaves its slot at the default without shifting those after it.
    for (size_t s = 0; s < mr->materials.size() && s + 1 < render::kMaxMaterialSlots; ++s)
      if (Material* sm = mr->materials[s].get()) inst.materials[s + 1] = materials.shared(*sm);
    f.instances.push_back(inst);
  }
}

void RenderSystem::addLights(render::Frame& f) {
  bool haveSun = false;
  for (Component* c : scene_.componentsOfType<Light>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* l = static_cast<Light*>(c);
    Vec3 p;
    Quat q;
    drawnPose(c->object(), l->track, &p, &q);
    if (l->kind == LightKind::Directional) {
      // Further directional lights are dropped altogether; they do not become point lights.
      if (haveSun) continue;  // the first one is the sun
      haveSun = true;
      f.sun.direction = q * Vec3(0, 0, 1);
      f.sun.color = glm::vec3(toColor(l->color));
      // An intensity of 0.5 gives the sun 1.3. Other lights pass their intensity on unscaled.
      f.sun.intensity = l->intensity * 2.6f;  // intensity 1: a clear midday sun
      f.sun.shadows = l->shadows;
      continue;
    }
    render::LightDesc d;
    d.type = l->kind == LightKind::Spot ? render::LightType::Spot : render::LightType::Point;
    d.position = p;
    d.direction = q * Vec3(0, 0, 1);
    d.color = glm::vec3(toColor(l->color));
    d.intensity = l->intensity;
    d.range = l->range;
    d.spotAngle = l->spotAngle;
    f.lights.push_back(d);
  }
}

void RenderSystem::addLines(render::Frame& f, FrameMaterials& materials) {
  for (Component* c : scene_.componentsOfType<LineRenderer>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* lr = static_cast<LineRenderer*>(c);
    const Object* o = &c->object();
    render::Polyline pl;
    pl.points.reserve(lr->positions.size());
    // One track for each followed object, matched by index, so that each point is interpolated by
    // itself.
    lr->tracks.resize(lr->followed.size());
    for (size_t i = 0; i < lr->positions.size(); ++i) {
      // A live followed object supplies the point and positions[i] is ignored. When there is none
      // at this index, or it is gone, the stored position is used.
      if (Object* at = i < lr->followed.size() ? lr->followed[i].get() : nullptr) {
        Vec3 p;
        Quat q;
        drawnPose(*at, lr->tracks[i], &p, &q);
        pl.points.push_back(p);
      } else {
        const Vec3& v = lr->positions[i];
        pl.points.push_back(lr->useWorldSpace ? v : o->transformPoint(v));
      }
    }
    pl.startWidth = lr->startWidth;
    pl.endWidth = lr->endWidth;
    if (Material* m = lr->material.get()) pl.material = materials.shared(*m);
    f.polylines.push_back(std::move(pl));
  }
}

void RenderSystem::addDecals(render::Frame& f) {
  AssetLibrary& assets = host_.assets();
  for (Component* c : scene_.componentsOfType<Decal>()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* dc = static_cast<Decal*>(c);
    const Object* o = &c->object();
    Vec3 p;
    Quat q;
    drawnPose(*o, dc->track, &p, &q);
    render::Decal d;
    d.position = p;
    d.normal = q * Vec3(0, 1, 0);
    d.forward = q * Vec3(0, 0, 1);
    const Mat4 w = o->localToWorld();
    // A decal lies in its object's XZ plane, so only those two scales count: size (2, 1) under
    // scale (3, 5, 2) gives 6 by 2.
    d.size = dc->size * Vec2(glm::length(Vec3(w[0])), glm::length(Vec3(w[2])));
    d.shape = dc->shape;
    d.color = toColor(dc->color);
    d.emissive = dc->emissive;
    d.texture = assets.texture(dc->texture.name);
    f.decals.push_back(d);
  }
}

void RenderSystem::frameEnd(float dt) {
  // Needed on undrawn frames as well: otherwise their steps would pile up in the count and be
  // charged to the next drawn frame.
  updateTicks(dt);
  if (!host_.drawing()) {
    // Not drawn, but the GUI's buttons and sliders still work (headless scripts, tests);
    // with no component drawing any, there is nothing to run.
    guiRan_ = scene_.drawsGui();
    if (guiRan_) runGui(dt, scene_.input().screenSize(), nullptr);
    return;
  }
  draw(dt, true);
}

// The GUI's widgets are not run again: they act on the scene.
void RenderSystem::redraw() {
  if (host_.drawing()) draw(0, false);
}

// Needs a renderer, which both callers ensure by asking host_.drawing() first. The HUD batch is
// filled in layer order, UI, GUI, then overlay, and must be complete before render() is called.
void RenderSystem::draw(float dt, bool gui) {
  render::Renderer& renderer = *host_.renderer();
  const render::RenderTarget target = host_.target();
  buildFrame();
  const Vec2 screen(target.size);
  drawUi(router_.layoutNow(scene_, screen), router_, host_.assets(), renderer.hud());
  if (gui) runGui(dt, screen, &renderer.hud()), guiRan_ = true;  // on top of the HUD
  if (host_.overlay()) host_.overlay()(renderer.hud(), screen);
  renderer.render(frame_, target);
  host_.markDrawn();
}

// With a null hud the widgets still react to input but are not drawn.
void RenderSystem::runGui(float dt, Vec2 screen, render::HudBatch* hud) {
  render::GuiLayer* gui = host_.gui();
  if (!gui) return;
  // The GUI's pointer: the mouse, or the first finger down.
  const Input& in = scene_.input();
  render::GuiInput g;
  g.pointer = toTopLeft(in.pointerPosition(), screen);
  g.buttons = {in.key(*keyFromName("Mouse0")), in.key(*keyFromName("Mouse1")), in.key(*keyFromName("Mouse2"))};
  // The first finger still down replaces the mouse position and presses the left button; later
  // fingers are ignored.
  for (const Touch& t : in.touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      g.pointer = toTopLeft(t.position, screen);
      g.buttons[0] = true;
      break;
    }
  // Dividing by the axis scale gives wheel steps back: a value of 0.3 at a scale of 0.1 is 3
  // steps.
  g.wheel = in.axis("Mouse ScrollWheel") / in.axisScale("Mouse ScrollWheel");
  // The GUI gets at least 1/120 s, so a frame with dt 0 still gives it a positive time step.
  gui->begin(g, std::max(dt, 1 / 120.0f), glm::ivec2(screen));
  guiOpen_ = true;
  scene_.drawGui();
  guiOpen_ = false;
  gui->end(hud);
}

void RenderSystem::routeInput(Engine& engine) {
  render::GuiLayer* gui = host_.gui();
  // guiRan_ is tested before wantsPointer(), so an answer left from an earlier GUI run cannot keep
  // touches from the UI.
  router_.route(scene_, engine.input(), gui && guiRan_ && gui->wantsPointer());
}

// Registration alone draws nothing: a new kind of drawable also needs an adder called from
// buildFrame.
void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<Material>("Material");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Light>("Light");
  registry.add<Camera>("Camera");
  registry.add<LineRenderer>("LineRenderer");
  registry.add<Decal>("Decal");
}

void addRenderSystem(Engine& engine, RenderHost& host) {
  RenderHost* h = &host;
  engine.addSystem("render", [h](Scene& scene) { return std::make_unique<RenderSystem>(scene, *h); });
  engine.setUiHandler([](Engine& e) {
    if (Scene* s = e.scene())
      if (auto* rs = s->system<RenderSystem>()) rs->routeInput(e);
  });
  Engine* e = &engine;
  // Needs a loaded scene, which it dereferences at once. Without a render system a temporary
  // router answers, so aiming works there too.
  engine.setUiAim([e](const std::vector<const Object*>& buttons, std::vector<ButtonAim>* aims) {
    Scene& scene = *e->scene();
    if (auto* rs = scene.system<RenderSystem>()) return rs->router().aim(scene, e->input().screenSize(), buttons, aims);
    UiInputRouter().aim(scene, e->input().screenSize(), buttons, aims);
  });
}

}  // namespace halvaro
