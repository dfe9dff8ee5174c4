#include "vehicles/VehicleParts.h"

#include <algorithm>
#include <cmath>

namespace halvaro {

int speedKmh(const Vec3& velocity) { return static_cast<int>(glm::length(velocity) * 3.6f); }

void copyWheelPose(const WheelCollider& wheel, Object& visual) {
  Vec3 position;
  Quat rotation;
  wheel.getWorldPose(position, rotation);
  visual.setPose(position, rotation);
}

void switchLamp(const Ref<Light>& lamp, bool on) {
  if (Light* l = lamp.get()) l->setEnabled(on);
}

void switchLamps(const std::vector<Ref<Light>>& lamps, bool on) {
  for (auto& l : lamps) switchLamp(l, on);
}

bool lampOn(const Ref<Light>& lamp) { return lamp && lamp->enabled(); }

float engineSpeed(float a, float b, float gearShiftRate, float minEngineRPM, float maxEngineRPM, int currentGear) {
  return std::clamp((std::abs(a + b) * gearShiftRate + minEngineRPM) / (currentGear + 1), minEngineRPM, maxEngineRPM);
}

float enginePitch(float engineRPM, float minEngineRPM, float maxEngineRPM, float lowPitch, float pitch, float dt) {
  float t = std::clamp((engineRPM - minEngineRPM / 1.82f) / (minEngineRPM + maxEngineRPM), 0.0f, 1.0f);
  float target = lowPitch + (2.0f - lowPitch) * t;
  return pitch + (target - pitch) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
}

}  // namespace halvaro
