// A wheel on a body: a ray-cast suspension and a tyre with friction curves. The wheel's
// frame (`mount`) has the suspension along its -Y, rolling forward along +Z and the axle
// along X; steering turns about its Y.
#pragma once

#include <string>

#include "engine/physics/backend/FrictionCurve.h"
#include "engine/physics/backend/PhysicsTypes.h"

namespace halvaro::physics {

struct WheelDef {
  BodyId body;
  Pose mount;          // the wheel's frame in the body's frame
  Vec3 center{0.0f};   // suspension centre in the mount frame; movable while running
  float radius = 0.5f;               // metres
  float mass = 20.0f;                // kg; spin inertia 0.5 * mass * radius²
  float suspensionDistance = 0.3f;   // metres of travel below `center`
  float spring = 35000.0f;           // N/m
  float damper = 4500.0f;            // N·s/m
  float targetPosition = 0.5f;       // 0..1 of the travel where the spring is relaxed
  FrictionCurve forwardFriction = FrictionCurve::forwardDefault();
  FrictionCurve sidewaysFriction = FrictionCurve::sidewaysDefault();
  uint32_t layerMask = kAllLayers;   // what the suspension ray can stand on
  uint64_t userId = 0;
  friend bool operator==(const WheelDef&, const WheelDef&) = default;
};

// What a wheel did in the last step.
struct WheelState {
  bool grounded = false;
  float rpm = 0.0f;            // revolutions per minute, negative when rolling backwards
  float extension = 0.0f;      // metres below `center` (0 compressed .. suspensionDistance)
  float suspensionForce = 0.0f;  // N, the tyre's load
  float forwardSlip = 0.0f;    // (spin speed - ground speed) / max(|ground speed|, 1 m/s)
  float sidewaysSlip = 0.0f;   // sideways speed / max(|ground speed|, 1 m/s)
  Vec3 contactPoint{0.0f};
  Vec3 contactNormal{0.0f};
  BodyId groundBody;           // what it stands on, null when not grounded
};

// "" when the wheel can be created or updated, else what is wrong, naming the field.
std::string validate(const WheelDef& wheel);

}  // namespace halvaro::physics
