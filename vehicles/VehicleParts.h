// Small pieces shared by the road vehicles: the speed readout, wheel visuals, lamp
// switching and the engine-sound pitch model.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

// Speed readout: |velocity| x 3.6 truncated toward zero (km/h with metres as units).
int speedKmh(const Vec3& velocity);

// Puts a wheel visual where the simulated wheel is, in world position and rotation.
void copyWheelPose(const WheelCollider& wheel, Object& visual);

// Switches every lamp of a list on or off.
void switchLamps(const std::vector<Ref<Light>>& lamps, bool on);
void switchLamp(const Ref<Light>& lamp, bool on);
bool lampOn(const Ref<Light>& lamp);

// The light rules shared by both vehicles, from the wheel's truncated rpm and the
// throttle input: reversing lamps on while rolling backwards without forward throttle,
// off from 0 rpm up; with backward throttle, brake lamps on rolling forwards and off
// rolling backwards (at 0 rpm they keep their state).
void reverseAndBrakeLights(int wheelRpm, float throttle, const Ref<Light>& reverseL, const Ref<Light>& reverseR,
                           const Ref<Light>& brakeL, const Ref<Light>& brakeR);

// Turn-signal lamps and their indicator, on (green) or off (white).
void showTurnSignals(const std::vector<Ref<Light>>& lamps, Image& indicator, bool on);

// The engine-sound model. Engine speed (rpm) from two wheel rates (rpm, signed):
// clamp((|a + b| x gearShiftRate + min) / (gear + 1), min, max).
float engineSpeed(float a, float b, float gearShiftRate, float minEngineRPM, float maxEngineRPM, int currentGear);
// The pitch a source now at `pitch` takes this frame: it eases toward a target between
// `lowPitch` and 2 at a rate of 5 per second (dt in seconds).
float enginePitch(float engineRPM, float minEngineRPM, float maxEngineRPM, float lowPitch, float pitch, float dt);

}  // namespace halvaro
