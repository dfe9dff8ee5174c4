#include <gtest/gtest.h>

#include "vehicles/VehicleParts.h"

namespace halvaro {

TEST(SpeedReadout, TruncatesKilometresPerHour) {
  struct Case {
    Vec3 velocity;
    int kmh;
  };
  for (Case c : {Case{{0.27f, 0, 0}, 0}, Case{{0, 0, 5}, 18}, Case{{0, 0, 13.9f}, 50}, Case{{3, 0, 4}, 18},
                 Case{{0, -5, 0}, 18}, Case{{0, 0, 0.2f}, 0}, Case{{0, 0, 0.3f}, 1}})
    EXPECT_EQ(speedKmh(c.velocity), c.kmh) << toString(c.velocity);
}

TEST(EngineSound, PitchTargetsAtRestAndAtFullEngineSpeed) {
  // At rest the engine idles at 1000 rpm; a frame of 0.2 s or more lands on the target.
  EXPECT_FLOAT_EQ(engineSpeed(0, 0, 12, 1000, 6000, 0), 1000);
  EXPECT_NEAR(enginePitch(1000, 1000, 6000, 1.0f, 0.5f, 0.2f), 1.0 + (1000 - 1000 / 1.82) / 7000, 1e-5);  // ~1.06
  EXPECT_NEAR(enginePitch(1000, 1000, 6000, 0.9f, 0.5f, 0.25f), 0.97, 0.005);   // carrier, crane off
  EXPECT_NEAR(enginePitch(1000, 1000, 6000, 1.05f, 0.5f, 1.0f), 1.11, 0.005);   // carrier, crane powered
  EXPECT_NEAR(enginePitch(6000, 1000, 6000, 1.0f, 1.0f, 1.0f), 1.78, 0.005);
  // 417 rpm summed reaches 6000 engine rpm; more is clamped; direction does not matter.
  EXPECT_NEAR(engineSpeed(208.5f, 208.5f, 12, 1000, 6000, 0), 6000, 1);
  EXPECT_FLOAT_EQ(engineSpeed(-500, -500, 12, 1000, 6000, 0), 6000);
  // The pitch eases at 5 per second: a 0.02 s frame covers a tenth of the way.
  EXPECT_NEAR(enginePitch(1000, 1000, 6000, 1.0f, 1.0f, 0.02f), 1.0 + 0.1 * ((1000 - 1000 / 1.82) / 7000), 1e-5);
}

}  // namespace halvaro
