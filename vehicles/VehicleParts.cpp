/*
 * Stateless helpers: what must last between calls, such as `nextOn` or the current pitch, stays
 * with the caller. Lamp changes all end in `switchLamp`, reached directly or through
 * `switchLamps`. The turn-signal toggle starts or stops a sequence by name, and the blinking
 * coroutine does the timed switching. `enginePitch` takes an engine speed like the one
 * `engineSpeed` returns.
 */
#include "vehicles/VehicleParts.h"

#include <algorithm>
#include <cmath>

#include "common/Colors.h"

namespace halvaro {

int speedKmh(const Vec3& velocity) { return static_cast<int>(glm::length(velocity) * 3.6f); }

void copyWheelPose(const WheelCollider& wheel, Object& visual) {
  Vec3 position;
  Quat rotation;
  wheel.getWorldPose(position, rotation);
  visual.setPose(position, rotation);
}

void switchLamp(const Ref<Light>& lamp, bool on) {
  // An empty reference is skipped, so a list may hold missing lamps.
  if (Light* l = lamp.get()) l->setEnabled(on);
}

void switchLamps(const std::vector<Ref<Light>>& lamps, bool on) {
  for (auto& l : lamps) switchLamp(l, on);
}

bool lampOn(const Ref<Light>& lamp) { return lamp && lamp->enabled(); }

void reverseAndBrakeLights(int wheelRpm, float throttle, const Ref<Light>& reverseL, const Ref<Light>& reverseR,
                           const Ref<Light>& brakeL, const Ref<Light>& brakeR) {
  bool backwards = wheelRpm < 0;
  // Rolling backwards with forward throttle matches neither branch, so the reversing lamps keep
  // their state.
  if (backwards && throttle <= 0) {
    switchLamp(reverseL, true);
    switchLamp(reverseR, true);
  } else if (!backwards) {
    switchLamp(reverseL, false);
    switchLamp(reverseR, false);
  }
  if (throttle < 0 && wheelRpm != 0) {
    switchLamp(brakeL, !backwards);
    switchLamp(brakeR, !backwards);
  }
}

void showTurnSignals(const std::vector<Ref<Light>>& lamps, Image& indicator, bool on) {
  switchLamps(lamps, on);
  indicator.color = on ? colors::kIndicatorOn : colors::kIndicatorOff;
}

void toggleHeadlights(const std::vector<Ref<Light>>& lamps, const Ref<Image>& indicator, const Ref<Material>& glass,
                      const Ref<AudioSource>& click, bool& nextOn) {
  const bool on = nextOn;
  switchLamps(lamps, on);
  indicator->color = on ? colors::kIndicatorOn : colors::kIndicatorOff;
  if (on) glass->EnableKeyword("_EMISSION");
  else glass->DisableKeyword("_EMISSION");
  click->Play();
  nextOn = !on;
}

void toggleTurnSignals(Component& vehicle, std::string_view blink, const std::vector<Ref<Light>>& lamps,
                       const Ref<Image>& indicator, const Ref<AudioSource>& tick, bool& nextOn) {
  if (nextOn) {
    vehicle.startSequence(blink);
    tick->Play();
    nextOn = false;
  } else {
    vehicle.stopSequence(blink);
    tick->Stop();
    // The stop can land in the lit half of a blink, so darken only after the sequence has ended.
    showTurnSignals(lamps, *indicator, false);
    nextOn = true;
  }
}

// clang 14 cannot emit this coroutine with the fuzz targets' coverage instrumentation
// ("Cannot represent a difference across sections"): it goes without.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
Sequence blinkTurnSignals(const std::vector<Ref<Light>>& lamps, const Ref<Image>& indicator) {
  // The references are used after each wait, so the list and indicator must outlive the sequence.
  while (true) {
    co_await waitSeconds(0.3);
    showTurnSignals(lamps, *indicator, true);
    co_await waitSeconds(0.3);
    showTurnSignals(lamps, *indicator, false);
  }
}

float engineSpeed(float a, float b, float gearShiftRate, float minEngineRPM, float maxEngineRPM, int currentGear) {
  // Rates of opposite sign cancel. Gear 0 divides by 1: rates 100 and 100, shift rate 5 and
  // minimum 800 give 1800, or 900 in gear 1.
  return std::clamp((std::abs(a + b) * gearShiftRate + minEngineRPM) / (currentGear + 1), minEngineRPM, maxEngineRPM);
}

float enginePitch(float engineRPM, float minEngineRPM, float maxEngineRPM, float lowPitch, float pitch, float dt) {
  // With limits 800 and 3000, t runs from about 0.09 to 0.67, so the target stays below 2.
  float t = std::clamp((engineRPM - minEngineRPM / 1.82f) / (minEngineRPM + maxEngineRPM), 0.0f, 1.0f);
  float target = lowPitch + (2.0f - lowPitch) * t;
  // The clamp prevents overshoot: frames of 0.2 s or longer land on the target.
  return pitch + (target - pitch) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
}

}  // namespace halvaro
