// The game's sound clips, each made from scratch by a recipe. The same build makes
// the same samples on every run.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/backend/AudioClip.h"
#include "tools/synth/Dsp.h"

namespace halvaro::synth {

constexpr int kSampleRate = 44100;  // Hz; every clip is mono 16-bit

struct Recipe {
  const char* name;  // clip name, used in scene files; the file is <name>.wav
  bool loop;         // made to repeat without a seam
  const char* what;  // one line saying what it sounds like
  Samples (*make)(int rate);
};

// Every clip the game uses, in a fixed order.
const std::vector<Recipe>& recipes();

// Runs a recipe and rounds it to a 16-bit clip named after it.
std::shared_ptr<const audio::AudioClip> synthesise(const Recipe& recipe, int rate = kSampleRate);

}  // namespace halvaro::synth
