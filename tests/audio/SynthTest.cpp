// The synthesised clips the build writes into the sounds folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/backend/Backend.h"
#include "tests/audio/Signal.h"
#include "tools/synth/Recipes.h"

namespace halvaro::synth {
namespace {

std::vector<float> floats(const audio::AudioClip& clip) {
  std::vector<float> x;
  for (int16_t s : clip.samples()) x.push_back(s / 32768.0f);
  return x;
}

TEST(SynthesisedClips, TheBuildWroteEveryClipAsTheSynthesiserMakesIt) {
  audio::ClipLibrary library({HALVARO_BUILD_DIR "/sounds"});
  for (const Recipe& recipe : recipes()) {
    SCOPED_TRACE(recipe.name);
    std::string error;
    auto built = library.find(recipe.name, &error);
    ASSERT_TRUE(built) << error;
    // Made again here, in another process: the same samples.
    EXPECT_TRUE(built->samples() == synthesise(recipe)->samples());
    EXPECT_EQ(built->channels(), 1);  // mono, so a source can be placed in 3D

    std::vector<float> x = floats(*built);
    float peak = 0, step = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      peak = std::max(peak, std::abs(x[i]));
      if (i) step = std::max(step, std::abs(x[i] - x[i - 1]));
    }
    EXPECT_GT(peak, 0.3f);   // clearly audible
    EXPECT_LT(peak, 0.95f);  // never clipped
    if (recipe.loop) {
      // Wrapping from the end to the start is no bigger a jump than inside the clip.
      EXPECT_LE(std::abs(x.front() - x.back()), step);
    } else {
      EXPECT_LT(std::abs(x.front()), 0.01f);  // no click at the start or the end
      EXPECT_LT(std::abs(x.back()), 0.01f);
    }
  }
}

TEST(SynthesisedClips, TheRunningEngineIsLowAndFiresAt36Hz) {
  const Recipe& engine = *std::find_if(recipes().begin(), recipes().end(),
                                       [](const Recipe& r) { return std::string(r.name) == "engine"; });
  ASSERT_TRUE(engine.loop);
  std::vector<float> x = floats(*synthesise(engine));
  // One second of loop: whole-hertz components fall exactly on 1 Hz steps.
  double strongest = 0;
  int strongestHz = 0;
  for (int hz = 20; hz <= 2000; ++hz) {
    double a = audio::test::toneAmplitude(x, kSampleRate, hz);
    if (a > strongest) strongest = a, strongestHz = hz;
  }
  EXPECT_EQ(strongestHz, 36);  // the firing rate of a six-cylinder diesel at idle
  for (int harmonic : {72, 108, 144})
    EXPECT_GT(audio::test::toneAmplitude(x, kSampleRate, harmonic), 0.1 * strongest) << harmonic << " Hz";
}

}  // namespace
}  // namespace halvaro::synth
