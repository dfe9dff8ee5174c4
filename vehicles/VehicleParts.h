// Small pieces shared by the road vehicles: the speed readout, wheel visuals, lamp
// switching and the engine-sound pitch model.
#pragma once

#include <string>
#include <string_view>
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

// The headlight key's toggle, the same on both vehicles: the lamps, their panel
// indicator and the lamp glass's emission go on (or off) together, with the switch's
// click. `nextOn` is what the next press gives (true while the lights are off); it flips.
void toggleHeadlights(const std::vector<Ref<Light>>& lamps, const Ref<Image>& indicator, const Ref<Material>& glass,
                      const Ref<AudioSource>& click, bool& nextOn);

// The turn-signal key's toggle: the vehicle's blinking sequence `blink` starts with its
// ticking sound, or stops with it, leaving lamps and indicator off. `nextOn` as above.
void toggleTurnSignals(Component& vehicle, std::string_view blink, const std::vector<Ref<Light>>& lamps,
                       const Ref<Image>& indicator, const Ref<AudioSource>& tick, bool& nextOn);
// The blinking itself, for the vehicles' sequences: 0.3 s off, 0.3 s on, until stopped.
Sequence blinkTurnSignals(const std::vector<Ref<Light>>& lamps, const Ref<Image>& indicator);

// The engine-sound model. Engine speed (rpm) from two wheel rates (rpm, signed):
// clamp((|a + b| x gearShiftRate + min) / (gear + 1), min, max).
float engineSpeed(float a, float b, float gearShiftRate, float minEngineRPM, float maxEngineRPM, int currentGear);
// The pitch a source now at `pitch` takes this frame: it eases toward a target between
// `lowPitch` and 2 at a rate of 5 per second (dt in seconds).
float enginePitch(float engineRPM, float minEngineRPM, float maxEngineRPM, float lowPitch, float pitch, float dt);

}  // namespace halvaro
