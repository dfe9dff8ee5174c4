/*
 * Builds the bodies the backend tests share and runs their world. Each Create function fills a
 * definition, leaves the remaining fields at their defaults and returns the handle the world gives
 * out. Simulate gathers the events that CountEvents later searches, so steps made directly on the
 * world are not counted.
 */
#include "tests/physics/backend/PhysicsTestContext.h"

#include <cmath>

namespace halvaro::physics::test {

BodyId PhysicsTestContext::CreateFloor(float halfSize, const Pose& pose) {
  BodyDef def;
  def.type = BodyType::Static;
  def.pose = pose;
  // The box is shifted down by its half height so that its top face passes through the pose's
  // origin; a tilted pose therefore turns the floor about a point on its surface.
  def.shapes.push_back(ShapeDef::box({halfSize, 0.5f, halfSize}, Pose{{0.0f, -0.5f, 0.0f}}));
  return world.createBody(def);
}

BodyId PhysicsTestContext::CreateBox(const Vec3& position, const Vec3& halfExtents, BodyType type, float mass,
                                     int layer, bool trigger) {
  BodyDef def;
  def.type = type;
  def.pose.position = position;
  def.mass = mass;
  ShapeDef shape = ShapeDef::box(halfExtents);
  shape.layer = layer;
  shape.isTrigger = trigger;
  def.shapes.push_back(shape);
  return world.createBody(def);
}

BodyId PhysicsTestContext::CreateSphere(const Vec3& position, float radius, BodyType type, float mass) {
  BodyDef def;
  def.type = type;
  def.pose.position = position;
  def.mass = mass;
  def.shapes.push_back(ShapeDef::sphere(radius));
  return world.createBody(def);
}

TestVehicle PhysicsTestContext::CreateVehicle(const Pose& pose, const TruckLayout& layout) {
  TestVehicle v;
  v.layout = layout;
  BodyDef def;
  def.pose = pose;
  def.mass = layout.mass;
  def.centerOfMass = Vec3(0.0f, -0.4f, 0.0f);  // a loaded truck sits low
  def.shapes.push_back(ShapeDef::box(layout.halfExtents));
  v.body = world.createBody(def);
  int i = 0;
  for (float z : layout.axleZ) {
    for (float side : {-1.0f, 1.0f}) {
      WheelDef w;
      w.body = v.body;
      // Wheels sit at the chassis' underside. With the default layout, wheels[3] is the right
      // wheel of the second axle, at (1.1, -0.6, -1.6).
      w.mount.position = Vec3(side * layout.track * 0.5f, -layout.halfExtents.y, z);
      w.radius = layout.wheelRadius;
      w.mass = layout.wheelMass;
      w.suspensionDistance = 0.3f;
      w.spring = layout.spring;
      w.damper = layout.damper;
      v.wheels[i++] = world.createWheel(w);
    }
  }
  return v;
}

void PhysicsTestContext::Simulate(float seconds, const std::function<void()>& eachStep) {
  // Rounded, not truncated: a float quotient just below a whole number would otherwise lose a
  // step.
  const int steps = static_cast<int>(std::lround(seconds / kDt));
  for (int i = 0; i < steps; ++i) {
    if (eachStep) eachStep();
    world.step(kDt);
    events.insert(events.end(), world.events().begin(), world.events().end());
  }
}

// Counts from the start of the context, not from the last Simulate; compare two counts to see what
// a later stretch added.
int PhysicsTestContext::CountEvents(BodyId a, BodyId b, ContactEventType type) const {
  int n = 0;
  for (const ContactEvent& e : events)
    if (e.type == type && ((e.bodyA == a && e.bodyB == b) || (e.bodyA == b && e.bodyB == a))) ++n;
  return n;
}

}  // namespace halvaro::physics::test
