// The public header of the physics layer: bodies made of shapes, joints, wheels, ray
// casts and contact events in a PhysicsWorld stepped at a fixed rate.
//
// Units: metres, kilograms, seconds, newtons, newton-metres. Angles are degrees,
// angular velocities radians per second, wheel speeds rpm. Y is up. See docs/physics.md.
#pragma once

#include "engine/physics/BodyDef.h"
#include "engine/physics/FrictionCurve.h"
#include "engine/physics/JointDef.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDef.h"
#include "engine/physics/WheelDef.h"
