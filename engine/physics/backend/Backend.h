// The backend's header: bodies made of shapes, joints, wheels, ray
// casts and contact events in a PhysicsWorld stepped at a fixed rate.
//
// Units: metres, kilograms, seconds, newtons, newton-metres. Angles are degrees,
// angular velocities radians per second, wheel speeds rpm. Y is up. See docs/physics.md.
#pragma once

#include "engine/physics/backend/BodyDef.h"
#include "engine/physics/backend/FrictionCurve.h"
#include "engine/physics/backend/JointDef.h"
#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/physics/backend/PhysicsWorld.h"
#include "engine/physics/backend/ShapeDef.h"
#include "engine/physics/backend/WheelDef.h"
