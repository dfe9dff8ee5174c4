/*
 * Builds two ready-made frames from code: a grid of cubes and a construction yard with vehicles,
 * loads, props and an optional HUD. A Builder appends materials, mesh instances and lights to one
 * Frame, placing parts and lights through a base transform that origin() sets for the group that
 * follows. Materials come first, because parts refer to them by index. Decals and the rope go
 * straight into the Frame in world coordinates, and the HUD is written to the renderer's own
 * batch, so it isn't part of the returned Frame.
 */
#include "bench/DemoScenes.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/backend/Renderer.h"

namespace halvaro::render {

namespace {

// Adds parts to a frame: primitives placed by position and Euler angles (degrees).
class Builder {
 public:
  // Keeps references only, so the renderer and the frame must outlive the builder.
  Builder(Renderer& r, Frame& f) : r_(r), f_(f) {}

  // Returns the new material's index in this frame's list. It stays valid because the builder only
  // appends, but it means nothing in another frame.
  int material(glm::vec3 srgb, float roughness, float metalness = 0, TextureId tex = 0, glm::vec2 uvScale = {1, 1}) {
    Material m;
    m.baseColor = glm::vec4(srgb, 1);
    m.roughness = roughness;
    m.metalness = metalness;
    m.texture = tex;
    m.uvScale = uvScale;
    f_.materials.push_back(m);
    return static_cast<int>(f_.materials.size()) - 1;
  }
  // Stores the emission colour even when the lamp is off. The material is reached by index after
  // material() has appended it, so no reference is held across the append.
  int lamp(glm::vec3 glass, glm::vec3 emission, bool on) {
    const int i = material(glass, 0.2f);
    f_.materials[i].emissionColor = emission;
    f_.materials[i].emissionEnabled = on;
    return i;
  }

  // A frame of reference for a group of parts (a vehicle).
  void origin(glm::vec3 at, float yawDegrees) {
    // Replaces the previous base rather than stacking on it. A point is turned about the group's
    // own origin first and moved to `at` afterwards, so yaw never swings the group around the
    // world origin. A yaw of 90 turns the group's +z front towards world +x.
    base_ = glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(yawDegrees), {0, 1, 0});
  }
  glm::vec3 world(glm::vec3 local) const { return glm::vec3(base_ * glm::vec4(local, 1)); }
  // With w = 0 the translation drops out and the direction is only turned; world() uses w = 1 so
  // that positions are moved as well.
  glm::vec3 worldDir(glm::vec3 local) const { return glm::vec3(base_ * glm::vec4(local, 0)); }

  // The size goes into the mesh, so the instance matrix holds only rotation and translation.
  // `radius` is passed both as corner radius and as wall thickness, which is why tubes give their
  // wall in the last argument.
  void part(PrimitiveKind kind, glm::vec3 size, glm::vec3 at, int mat, glm::vec3 euler = {0, 0, 0}, float radius = 0.08f) {
    PrimitiveDesc s;
    s.kind = kind;
    s.size = size;
    s.cornerRadius = radius;
    s.wall = radius;
    s.segments = kind == PrimitiveKind::Wheel ? 20 : 16;
    MeshInstance inst;
    inst.mesh = r_.primitive(s);
    glm::mat4 m = glm::translate(base_, at);
    // The vertex meets these in reverse order: z, then x, then y, then the move to `at`, then the
    // group's base. Swapping the lines changes parts that turn about more than one axis.
    m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
    inst.model = m;
    inst.materials[0] = mat;
    f_.instances.push_back(inst);
  }
  void box(glm::vec3 size, glm::vec3 at, int mat, glm::vec3 euler = {0, 0, 0}) { part(PrimitiveKind::Box, size, at, mat, euler); }
  // The width lies along x, so the axle runs across a vehicle that faces +z.
  void wheel(float diameter, float width, glm::vec3 at) { part(PrimitiveKind::Wheel, {width, diameter, diameter}, at, kMeshDefault); }

  // Neither the base nor this method changes the length of `dir`, so callers pass it already
  // normalized.
  void spot(glm::vec3 at, glm::vec3 dir, glm::vec3 colour, float intensity, float range, float angle) {
    LightDesc l;
    l.type = LightType::Spot;
    l.position = world(at);
    l.direction = worldDir(dir);
    l.color = colour;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = angle;
    f_.lights.push_back(l);
  }
  // Leaves the type, direction and angle at LightDesc's defaults.
  void point(glm::vec3 at, glm::vec3 colour, float intensity, float range) {
    LightDesc l;
    l.position = world(at);
    l.color = colour;
    l.intensity = intensity;
    l.range = range;
    f_.lights.push_back(l);
  }

 private:
  Renderer& r_;
  Frame& f_;
  // Starts as the identity, so a builder that never calls origin(), as in cubeField, works in
  // world coordinates.
  glm::mat4 base_{1};
};

// Material indices into the frame of the Builder that palette() was given; use them with that
// frame alone.
struct Palette {
  int craneYellow, darkYellow, chassis, black, glass, chrome, red, hazard, tractorBlue, steel, wood, concrete, asphalt,
      white, green, goal, bark, leaves, headlight, brake, amber;
};

Palette palette(Builder& b, Renderer& r) {
  Palette p;
  p.craneYellow = b.material({0.98f, 0.74f, 0.05f}, 0.45f);
  p.darkYellow = b.material({0.82f, 0.58f, 0.04f}, 0.5f);
  p.chassis = b.material({0.32f, 0.33f, 0.35f}, 0.6f, 0.3f);
  p.black = b.material({0.05f, 0.05f, 0.06f}, 0.7f);
  p.glass = b.material({0.1f, 0.14f, 0.18f}, 0.08f, 0.2f);
  p.chrome = b.material({0.8f, 0.82f, 0.85f}, 0.2f, 1.0f);
  p.red = b.material({0.8f, 0.1f, 0.08f}, 0.4f);
  p.hazard = b.material({1, 1, 1}, 0.5f, 0, r.builtinTexture("hazard"), {1.2f, 1.2f});
  p.tractorBlue = b.material({0.08f, 0.3f, 0.75f}, 0.3f, 0.2f);
  p.steel = b.material({0.45f, 0.47f, 0.5f}, 0.45f, 0.8f);
  p.wood = b.material({1, 1, 1}, 0.8f, 0, r.builtinTexture("wood"), {0.4f, 0.4f});
  p.concrete = b.material({1, 1, 1}, 0.9f, 0, r.builtinTexture("concrete"), {0.25f, 0.25f});
  p.asphalt = b.material({1, 1, 1}, 0.85f, 0, r.builtinTexture("asphalt"), {0.125f, 0.125f});
  p.white = b.material({0.95f, 0.95f, 0.92f}, 0.6f);
  p.green = b.material({0.2f, 0.6f, 0.25f}, 0.6f);
  p.goal = b.material({0.2f, 0.9f, 0.3f}, 0.5f);
  p.bark = b.material({0.36f, 0.25f, 0.16f}, 0.9f);
  p.leaves = b.material({0.22f, 0.45f, 0.16f}, 0.85f);
  // The lamps are created switched on. Their glow is separate from the frame's lights, which the
  // vehicle functions add themselves.
  p.headlight = b.lamp({0.9f, 0.9f, 0.85f}, {1, 0.95f, 0.8f}, true);
  p.brake = b.lamp({0.5f, 0.05f, 0.04f}, {1, 0.1f, 0.05f}, true);
  p.amber = b.lamp({0.6f, 0.4f, 0.05f}, {1, 0.6f, 0.05f}, true);
  return p;
}

// Crane carrier: ~9 m long, front at +z, three axles.
void craneCarrier(Builder& b, const Palette& p) {
  const float wheelD = 1.1f;
  // Chassis and deck.
  b.box({0.3f, 0.4f, 8.6f}, {-0.5f, 0.9f, 0}, p.chassis);
  b.box({0.3f, 0.4f, 8.6f}, {0.5f, 0.9f, 0}, p.chassis);
  // The deck runs from z = -4.3 to 1.5 and stops short of the cab, whose back is at 2.35.
  b.box({2.5f, 0.25f, 5.8f}, {0, 1.25f, -1.4f}, p.chassis);
  b.box({2.5f, 0.35f, 0.25f}, {0, 0.75f, 4.35f}, p.black);
  b.box({2.5f, 0.3f, 0.2f}, {0, 0.8f, -4.35f}, p.hazard);
  // Cab.
  b.part(PrimitiveKind::RoundedBox, {2.5f, 1.7f, 1.9f}, {0, 2.0f, 3.3f}, p.craneYellow, {0, 0, 0}, 0.15f);
  b.box({2.3f, 0.8f, 0.04f}, {0, 2.35f, 4.26f}, p.glass, {-8, 0, 0});
  // The cab's side is at x = 1.25, so a pane 0.04 thick centred at 1.26 spans 1.24 to 1.28 and
  // stands clear of it. A pane face in the same plane as the cab's would flicker in the depth
  // test.
  b.box({0.04f, 0.7f, 1.2f}, {1.26f, 2.35f, 3.4f}, p.glass);
  b.box({0.04f, 0.7f, 1.2f}, {-1.26f, 2.35f, 3.4f}, p.glass);
  b.box({2.3f, 0.12f, 0.06f}, {0, 1.55f, 4.27f}, p.chrome);
  // x is both the position and the sign of the side: the factors below move a part outwards on
  // both sides alike, such as the mirrors at 1.45 and -1.45.
  for (float x : {-1.0f, 1.0f}) {
    b.box({0.32f, 0.18f, 0.06f}, {x, 1.35f, 4.27f}, p.headlight);
    b.box({0.05f, 0.3f, 0.05f}, {x * 1.42f, 2.6f, 4.0f}, p.black);
    b.box({0.08f, 0.35f, 0.2f}, {x * 1.45f, 2.35f, 4.0f}, p.black);
    b.box({0.25f, 0.15f, 0.05f}, {x * 1.0f, 1.0f, -4.47f}, p.brake);
    b.box({0.2f, 0.12f, 0.05f}, {x * 1.15f, 1.25f, 4.27f}, p.amber);
  }
  b.part(PrimitiveKind::Cylinder, {0.14f, 1.2f, 0.14f}, {1.0f, 2.6f, 2.2f}, p.chrome);
  // Wheels and fenders.
  for (float z : {3.0f, -1.6f, -3.1f})
    for (float x : {-1.02f, 1.02f}) {
      // Centring at half the diameter rests the wheel on y = 0. The fender's underside is at 1.1 +
      // 0.08 - 0.03 = 1.15, 5 cm above the tyre.
      b.wheel(wheelD, 0.42f, {x, wheelD / 2, z});
      b.box({0.5f, 0.06f, 1.3f}, {x, wheelD + 0.08f, z}, p.black);
    }
  // Outriggers: beams with warning stripes, jacks and pads at the corners.
  for (float z : {1.9f, -4.0f}) {
    b.box({2.5f, 0.3f, 0.35f}, {0, 1.05f, z}, p.hazard);
    for (float x : {-1.05f, 1.05f}) {
      // The jack spans y = 0.35 to 1.15, so its top is hidden in the beam and its foot ends in the
      // pad. The pad's underside is at 0.31: the outriggers are drawn raised off the ground.
      b.part(PrimitiveKind::Cylinder, {0.22f, 0.8f, 0.22f}, {x, 0.75f, z}, p.chassis);
      b.part(PrimitiveKind::Cylinder, {0.5f, 0.08f, 0.5f}, {x, 0.35f, z}, p.black);
    }
  }
  // Superstructure: turntable, crane house, operator cabin.
  b.part(PrimitiveKind::Cylinder, {2.0f, 0.35f, 2.0f}, {0, 1.55f, -2.4f}, p.chassis);
  b.part(PrimitiveKind::RoundedBox, {2.2f, 1.0f, 2.8f}, {0, 2.2f, -2.6f}, p.craneYellow, {0, 0, 0}, 0.1f);
  b.part(PrimitiveKind::RoundedBox, {0.9f, 1.4f, 1.3f}, {-1.2f, 2.5f, -1.7f}, p.craneYellow, {0, 0, 0}, 0.1f);
  b.box({0.04f, 0.8f, 0.9f}, {-1.66f, 2.7f, -1.7f}, p.glass);
  b.box({0.8f, 0.8f, 0.04f}, {-1.2f, 2.7f, -1.04f}, p.glass);
  b.box({2.0f, 0.6f, 0.6f}, {0, 2.1f, -4.2f}, p.chassis);  // counterweight
  // Boom: four nested sections resting forward over the cab.
  const glm::vec3 tilt{-6, 0, 0};
  // Each section turns about its own centre, so the tilt doesn't carry the next one along and the
  // heights follow the slope by hand. From z = 1.2 to 5.9 the rise is 4.7 x tan 6 degrees, about
  // 0.49, which gives 3.1 + 0.49, close to the 3.58 below. A new tilt needs new heights.
  b.box({0.75f, 0.85f, 9.0f}, {0.3f, 3.1f, 1.2f}, p.craneYellow, tilt);
  b.box({0.6f, 0.7f, 1.2f}, {0.3f, 3.58f, 5.9f}, p.darkYellow, tilt);
  b.box({0.5f, 0.6f, 0.6f}, {0.3f, 3.68f, 6.7f}, p.darkYellow, tilt);
  b.box({0.4f, 0.5f, 0.6f}, {0.3f, 3.75f, 7.2f}, p.darkYellow, tilt);
  b.box({0.45f, 0.6f, 0.5f}, {0.3f, 3.8f, 7.6f}, p.red, tilt);
  // Turning by 90 about z lays the short y extent along x, so the disc stands upright in line with
  // the boom.
  b.part(PrimitiveKind::Cylinder, {0.5f, 0.1f, 0.5f}, {0.3f, 3.75f, 7.85f}, p.steel, {0, 0, 90});
  b.part(PrimitiveKind::Cylinder, {0.25f, 1.6f, 0.25f}, {0.3f, 2.5f, -0.6f}, p.chrome, {-60, 0, 0});  // lift cylinder
  b.box({0.4f, 0.3f, 0.2f}, {0.3f, 2.55f, 7.9f}, p.red);  // hook block
  b.part(PrimitiveKind::Tube, {0.25f, 0.05f, 0.25f}, {0.3f, 2.25f, 7.9f}, p.steel, {0, 0, 90}, 0.04f);
  b.part(PrimitiveKind::Sphere, {0.14f, 0, 0}, {-0.8f, 3.05f, -2.6f}, p.amber);  // crane beacons
  b.part(PrimitiveKind::Sphere, {0.14f, 0, 0}, {0.8f, 3.05f, -2.6f}, p.amber);
  // Lamps: headlights, brake lights, crane beacons.
  for (float x : {-0.9f, 0.9f}) b.spot({x, 1.35f, 4.35f}, glm::normalize(glm::vec3(0, -0.12f, 1)), {1, 0.95f, 0.85f}, 2.5f, 22, 50);
  // Placed just behind the lamp boxes, whose rear faces are at z = -4.495, so the light doesn't
  // start inside them.
  for (float x : {-1.0f, 1.0f}) b.point({x, 1.0f, -4.6f}, {1, 0.1f, 0.05f}, 1.2f, 2.5f);
  // One light only, at the beacon on the -x side; the other beacon shows just its emissive
  // material.
  b.point({-0.8f, 3.2f, -2.6f}, {1, 0.6f, 0.1f}, 1.5f, 4);
}

// Truck tractor with its trailer coupled behind.
void tractorAndTrailer(Builder& b, const Palette& p) {
  const float wheelD = 1.0f;
  b.box({0.3f, 0.35f, 6.6f}, {-0.5f, 0.85f, 0}, p.chassis);
  b.box({0.3f, 0.35f, 6.6f}, {0.5f, 0.85f, 0}, p.chassis);
  b.part(PrimitiveKind::RoundedBox, {2.5f, 2.5f, 2.3f}, {0, 2.35f, 2.1f}, p.tractorBlue, {0, 0, 0}, 0.18f);
  b.box({2.5f, 0.7f, 0.9f}, {0, 1.2f, 3.0f}, p.tractorBlue);
  b.box({1.6f, 0.9f, 0.06f}, {0, 1.55f, 3.47f}, p.chrome);  // grille
  // The bars reach z = 3.535 and the grille's face is at 3.5, so they stand out from it. Their
  // heights, 1.2 to 1.88, stay within the grille's 1.1 to 2.0.
  for (int i = 0; i < 5; ++i) b.box({1.5f, 0.05f, 0.07f}, {0, 1.2f + 0.17f * i, 3.5f}, p.black);
  b.box({2.3f, 0.9f, 0.05f}, {0, 2.85f, 3.26f}, p.glass, {-5, 0, 0});
  b.box({2.5f, 0.35f, 0.3f}, {0, 0.7f, 3.4f}, p.chrome);
  for (float x : {-1.0f, 1.0f}) {
    b.box({0.3f, 0.2f, 0.06f}, {x, 1.0f, 3.52f}, p.headlight);
    b.part(PrimitiveKind::Cylinder, {0.16f, 1.8f, 0.16f}, {x * 1.1f, 2.9f, 0.85f}, p.chrome);  // exhaust stacks
    // Turned by 90 about x, so the 1.1 length runs along the chassis.
    b.part(PrimitiveKind::Cylinder, {0.55f, 1.1f, 0.55f}, {x * 1.05f, 0.75f, 0.6f}, p.chrome, {90, 0, 0});  // fuel tanks
    b.box({0.22f, 0.14f, 0.05f}, {x * 1.05f, 0.95f, -3.35f}, p.brake);
  }
  b.part(PrimitiveKind::Cylinder, {1.4f, 0.12f, 1.4f}, {0, 1.2f, -1.6f}, p.black);  // fifth-wheel plate
  for (float z : {2.6f, -1.2f, -2.5f})
    for (float x : {-1.02f, 1.02f}) {
      b.wheel(wheelD, 0.4f, {x, wheelD / 2, z});
      b.box({0.5f, 0.06f, 1.2f}, {x, wheelD + 0.08f, z}, p.black);
    }
  // The beam drops 0.1 per unit forward, so from a height of 1.0 its axis meets the ground 10
  // units ahead, well inside the range of 22.
  for (float x : {-0.9f, 0.9f}) b.spot({x, 1.0f, 3.6f}, glm::normalize(glm::vec3(0, -0.1f, 1)), {1, 0.95f, 0.85f}, 2.5f, 22, 50);
  for (float x : {-1.0f, 1.0f}) b.point({x, 0.95f, -3.6f}, {1, 0.1f, 0.05f}, 1.2f, 2.5f);

  // Trailer: flat bed with a wooden deck, three axles at the rear, landing gear at the front.
  const float z0 = -8.2f;  // bed centre
  // The bed spans z = -14.2 to -2.2 in the tractor's own frame. The trailer's other parts are
  // measured from z0 too, so changing z0 shifts the trailer as a whole, and with no origin() call
  // between them it stays in line with the tractor.
  b.box({2.5f, 0.2f, 12}, {0, 1.45f, z0}, p.wood);
  b.box({2.5f, 0.35f, 12}, {0, 1.2f, z0}, p.steel);
  b.box({0.12f, 0.3f, 12}, {-1.25f, 1.6f, z0}, p.chassis);
  b.box({0.12f, 0.3f, 12}, {1.25f, 1.6f, z0}, p.chassis);
  for (float x : {-0.8f, 0.8f}) {
    b.box({0.12f, 1.0f, 0.12f}, {x, 0.55f, z0 + 4.5f}, p.chassis);
    b.box({0.3f, 0.05f, 0.3f}, {x, 0.05f, z0 + 4.5f}, p.black);
    b.box({0.25f, 0.12f, 0.05f}, {x * 1.2f, 1.1f, z0 - 6.02f}, p.brake);
  }
  for (float z : {z0 - 3.2f, z0 - 4.5f, z0 - 5.8f})
    for (float x : {-1.05f, 1.05f}) {
      b.wheel(wheelD, 0.42f, {x, wheelD / 2, z});
      b.box({0.5f, 0.05f, 1.1f}, {x, wheelD + 0.06f, z}, p.black);
    }
  // A single light between the two rear lamps serves both.
  b.point({0, 1.2f, z0 - 6.4f}, {1, 0.12f, 0.06f}, 1.0f, 2.5f);
}

// Lays the loads out along local +x, resting on y = 0; a box's centre is therefore at half its
// height, as with the crate's 0.6.
void loads(Builder& b, const Palette& p) {
  b.box({1.6f, 1.2f, 1.6f}, {0, 0.6f, 0}, p.wood);  // crate
  // 4 cm wider than the crate, so the strip shows 2 cm beyond each side.
  b.box({1.64f, 0.1f, 0.1f}, {0, 1.15f, 0.78f}, p.steel);
  b.box({1.64f, 0.1f, 0.1f}, {0, 1.15f, -0.78f}, p.steel);
  b.box({2.0f, 1.0f, 1.0f}, {3, 0.5f, 0}, p.concrete);  // concrete block
  for (int i = 0; i < 3; ++i) {  // steel beams (I sections)
    const float x = 6 + i * 0.6f;
    b.box({0.4f, 0.04f, 6}, {x, 0.02f, 0}, p.steel);
    // The web spans y = 0.02 to 0.42, from the middle of the lower flange to the middle of the
    // upper one, so no gap shows at the joints.
    b.box({0.04f, 0.4f, 6}, {x, 0.22f, 0}, p.steel);
    b.box({0.4f, 0.04f, 6}, {x, 0.42f, 0}, p.steel);
  }
  for (int i = 0; i < 6; ++i) {  // pipe bundle
    // Three pipes below and three above, the upper row shifted by half a pipe to lie in the
    // hollows. For i = 4, x is 9.5 + 0.45 + 0.22 = 10.17 and y is 0.6. Neighbours in different
    // rows are about 0.44 apart, one pipe diameter, so they just touch.
    const float x = 9.5f + (i % 3) * 0.45f + (i >= 3 ? 0.22f : 0);
    const float y = 0.22f + (i >= 3 ? 0.38f : 0);
    b.part(PrimitiveKind::Tube, {0.44f, 5, 0.44f}, {x, y, 0}, p.red, {90, 0, 0}, 0.04f);
  }
}

void yardProps(Builder& b, const Palette& p, Frame& f) {
  // Needed because the base still holds the last group's place and yaw; the coordinates below are
  // world coordinates.
  b.origin({0, 0, 0}, 0);
  // Road: asphalt with lane marks, and a concrete platform.
  b.box({9, 0.04f, 120}, {-12, 0.02f, 10}, p.asphalt);
  // The marks' top is at 0.0475 and the road's at 0.04, so they show above the asphalt without
  // sharing its surface. Their centres run from z = -45 to 65, inside the road's -50 to 70.
  for (int i = 0; i < 12; ++i) b.box({0.15f, 0.045f, 3}, {-12, 0.025f, -45 + i * 10.0f}, p.white);
  b.box({8, 0.6f, 6}, {14, 0.3f, 14}, p.concrete);
  // Barriers.
  for (int i = 0; i < 6; ++i) b.box({2.0f, 0.9f, 0.5f}, {-4 + i * 2.2f, 0.45f, 18}, p.hazard);
  // Goal area: a green translucent volume with a flag.
  Material goal;
  // Built without material(), which sets alpha to 1; this volume needs 0.3. Its index is taken
  // right after the append.
  goal.baseColor = {0.2f, 0.95f, 0.3f, 0.3f};
  goal.emissionColor = {0.05f, 0.25f, 0.08f};
  goal.emissionEnabled = true;
  f.materials.push_back(goal);
  b.box({6, 3, 14}, {-12, 1.5f, 40}, static_cast<int>(f.materials.size()) - 1);
  b.part(PrimitiveKind::Cylinder, {0.1f, 5, 0.1f}, {-8.5f, 2.5f, 33}, p.white);
  // The flag's inner edge, -7.75 - 0.7 = -8.45, meets the surface of the pole, which has a radius
  // of 0.05 around x = -8.5.
  b.box({1.4f, 0.9f, 0.04f}, {-7.75f, 4.5f, 33}, p.goal);
  // Poles and trees for a sense of speed.
  for (int i = 0; i < 10; ++i) {
    const float z = -40 + i * 12.0f;
    b.part(PrimitiveKind::Cylinder, {0.35f, 3, 0.35f}, {-20, 1.5f, z}, p.bark);
    b.part(PrimitiveKind::Sphere, {3.2f, 0, 0}, {-20, 4.2f, z}, p.leaves);
    // Offset by 6, half the tree spacing, so poles and trees alternate along the road.
    b.part(PrimitiveKind::Cylinder, {0.12f, 6, 0.12f}, {-6.8f, 3, z + 6}, p.steel);
  }
  // Ground markers.
  Decal target;
  // The platform's top is at y = 0.6, so the ring lies 2 cm above it. Decals bypass the builder's
  // base and take world coordinates.
  target.position = {12, 0.62f, 14};
  target.size = {3, 3};
  target.shape = DecalShape::Ring;
  target.color = {0.1f, 0.9f, 0.2f, 0.9f};
  f.decals.push_back(target);
  Decal bay;
  bay.position = {4, 0, 4};
  bay.size = {4, 14};
  bay.shape = DecalShape::Frame;
  bay.color = {1, 1, 1, 0.8f};
  f.decals.push_back(bay);
}

void hud(Renderer& r, glm::ivec2 screen) {
  HudBatch& h = r.hud();
  // The smaller ratio is used so that the layout fits both ways: 1280 x 720 gives min(1.6, 1.8) =
  // 1.6, and a margin of 10 becomes 16 pixels. Sizes are multiplied by s, while items on the right
  // and at the bottom are measured from those screen edges.
  const float s = std::min(screen.x / 800.0f, screen.y / 400.0f);  // 1 on an 800 x 400 phone
  TextStyle big;
  big.size = 26 * s;
  big.bold = true;
  big.color = {1, 1, 1, 1};
  big.shadowColor = {0, 0, 0, 0.6f};
  TextStyle small = big;
  small.size = 14 * s;
  small.bold = false;
  small.align = TextAlign::Center;
  small.valign = TextVAlign::Middle;
  // Top: speed, indicators, machine selection, pause.
  h.roundedRect({10 * s, 10 * s, 130 * s, 48 * s}, 10 * s, {0, 0, 0, 0.45f});
  h.text({22 * s, 14 * s, 120 * s, 40 * s}, "37 km/h", big);
  const char* indicators[] = {"LUZ", "◀", "▶", "FRENO"};
  for (int i = 0; i < 4; ++i) {
    // A step of 54 with a width of 46 leaves a gap of 8. The first indicator alone gets the green
    // fill, to show one switched on.
    const PixelRect box{160 * s + i * 54 * s, 14 * s, 46 * s, 40 * s};
    h.roundedRect(box, 8 * s, i == 0 ? glm::vec4(72 / 255.f, 1, 76 / 255.f, 0.96f) : glm::vec4(1, 1, 1, 0.96f));
    TextStyle t = small;
    t.color = {0.05f, 0.05f, 0.05f, 1};
    t.shadowColor = {0, 0, 0, 0};
    t.bold = true;
    h.text(box, indicators[i], t);
  }
  for (int i = 0; i < 2; ++i) {
    // Counts leftwards from the right edge, so TRUCK, i = 0, is to the right of CRANE.
    const PixelRect box{screen.x - (170 + i * 100) * s, 10 * s, 90 * s, 48 * s};
    h.roundedRect(box, 10 * s, {0.1f, 0.14f, 0.2f, 0.8f});
    h.text(box, i == 0 ? "TRUCK" : "CRANE", small);
  }
  h.roundedRect({screen.x - 64 * s, 10 * s, 54 * s, 48 * s}, 10 * s, {0.1f, 0.14f, 0.2f, 0.8f});
  h.rect({screen.x - 46 * s, 22 * s, 6 * s, 24 * s}, {1, 1, 1, 1});
  h.rect({screen.x - 34 * s, 22 * s, 6 * s, 24 * s}, {1, 1, 1, 1});
  // Bottom left: the driving stick. Bottom right: brake, hook, connect, crane power.
  const glm::vec2 stick{100 * s, screen.y - 100 * s};
  h.rect({stick.x - 80 * s, stick.y - 80 * s, 160 * s, 160 * s}, {1, 1, 1, 0.25f}, 0, r.builtinTexture("circle"));
  h.rect({stick.x - 80 * s, stick.y - 80 * s, 160 * s, 160 * s}, {1, 1, 1, 0.7f}, 0, r.builtinTexture("ring"));
  // The knob's centre is 38 units above the stick's, since y grows downwards: the stick is drawn
  // pushed forward.
  h.rect({stick.x - 20 * s, stick.y - 58 * s, 40 * s, 40 * s}, {1, 1, 1, 0.9f}, 0, r.builtinTexture("circle"));
  for (int a = 0; a < 4; ++a) {
    const float ang = glm::radians(90.0f * a);
    // Goes clockwise from the top: a = 0 is above the centre and a = 1, where the sine is 1, is to
    // its right, turned by -90. Subtracting 9 centres the 18-unit square on its point of the
    // circle.
    h.rect({stick.x + std::sin(ang) * 62 * s - 9 * s, stick.y - std::cos(ang) * 62 * s - 9 * s, 18 * s, 18 * s},
           {1, 1, 1, 0.8f}, -90.0f * a, r.builtinTexture("triangle"));
  }
  const char* buttons[] = {"FRENO", "HOOK", "CONEXIÓN", "GRÚA"};
  for (int i = 0; i < 4; ++i) {
    // A two by two grid filled from the bottom right: i % 2 moves left and i / 2 moves up. For i =
    // 3 the corner is 180 units from the right edge and 168 from the bottom. Both gaps are 12.
    const PixelRect b{screen.x - (90 + (i % 2) * 90) * s, screen.y - (90 + (i / 2) * 78) * s, 78 * s, 66 * s};
    h.roundedRect(b, 14 * s, i == 0 ? glm::vec4(0.85f, 0.15f, 0.12f, 0.85f) : glm::vec4(0.1f, 0.14f, 0.2f, 0.8f));
    h.text(b, buttons[i], small);
  }
  // The message strip.
  const PixelRect strip{screen.x * 0.5f - 190 * s, 70 * s, 380 * s, 34 * s};
  h.roundedRect(strip, 8 * s, {0.98f, 0.72f, 0.05f, 0.92f});
  TextStyle msg = small;
  msg.color = {0.05f, 0.05f, 0.05f, 1};
  msg.shadowColor = {0, 0, 0, 0};
  h.text(strip, "Extend the outriggers before raising the boom", msg);
}

}  // namespace

// Lays `count` unit cubes on the ground, two units apart, in rows as long as the square root
// rounded up. Ten cubes give side 4 and rows of 4, 4 and 2, with x from -4 to 2. For a count of 0
// the side is 0 too, but the loop doesn't run, so nothing is divided by it.
Frame cubeField(Renderer& renderer, int count) {
  Frame f;
  f.camera.position = {0, 9, -14};
  f.camera.forward = glm::vec3(0, -0.45f, 1);
  Builder b(renderer, f);
  const int mat = b.material({0.85f, 0.35f, 0.2f}, 0.5f);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) b.box({1, 1, 1}, {(i % side - side / 2) * 2.0f, 0.5f, (i / side) * 2.0f}, mat);
  return f;
}

// Composes the yard group by group; `screen` matters only with the HUD, which goes to the
// renderer's batch as a side effect.
Frame constructionYard(Renderer& renderer, bool withHud, glm::ivec2 screen) {
  Frame f;
  f.camera.position = {9, 7.5f, -13};
  // Not of unit length: it is the offset from the camera to the point it looks at, (1, 1.5, 1).
  f.camera.forward = glm::vec3(-8, -6, 14);
  f.camera.fovDegrees = 55;
  Builder b(renderer, f);
  const Palette p = palette(b, renderer);
  // Must precede the group's parts, as the base is applied when a part is added and a later
  // origin() doesn't move it.
  b.origin({2, 0, 0}, 0);
  craneCarrier(b, p);
  b.origin({-6, 0, 4}, -8);
  tractorAndTrailer(b, p);
  b.origin({6, 0, 9}, 20);
  loads(b, p);
  yardProps(b, p, f);
  // The hoist rope from the boom head down to the hook block.
  Polyline rope;
  // World coordinates, worked out from the carrier's origin at x = 2: the boom head's local 0.3
  // becomes 2.3. The lower end, 2.7, is the top of the hook block. Moving the carrier or its boom
  // means changing these points as well.
  rope.points = {{2.3f, 3.75f, 7.85f}, {2.3f, 3.2f, 7.9f}, {2.3f, 2.7f, 7.9f}};
  rope.startWidth = rope.endWidth = 0.04f;
  f.polylines.push_back(rope);
  if (withHud) hud(renderer, screen);
  return f;
}

}  // namespace halvaro::render
