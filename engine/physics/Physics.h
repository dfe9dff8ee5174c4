// Physics: the public header of engine/physics for game code.
//
//   Ref<PhysicsBody> rigCrane;                  // a body, by object path
//   rigCrane->setCenterOfMass(marker->localPosition());
//   Vec3 v = rigCrane->velocity();              // m/s
//   wheelColL1->motorTorque = motor * m_Vertical;  // N·m, stays until written again
//   wheelColL1->getWorldPose(position, rotation);
//   auto hit = scene().system<PhysicsWorld>()->raycast(origin, Vec3(0, -1, 0), 3.6f, 1u << 12);
//   void onTriggerEnter(const Collision& c) override { if (c.other->name() == "Meta") ... }
//
// Components: PhysicsBody; colliders BoxCollider, SphereCollider, CapsuleCollider,
// CylinderCollider, ConvexCollider, MeshCollider, TerrainCollider; ConstantForce;
// ConfigurableJoint, HingeJoint; WheelCollider. Units: metres, kilograms, seconds,
// newtons, N·m; angles in degrees, angular velocities in rad/s, wheel speeds in rpm.
// See docs/physics.md.
//
// app/ calls registerPhysicsComponents(registry) and addPhysicsSystem(engine) once.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsValues.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
