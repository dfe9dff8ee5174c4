// The input of one frame as it reaches the frame loop, and its text form in a replay
// file (docs/replays.md): a frame line holds only what changed since the frame before.
//
//   0.016666668 +W p:640,360 t:0@640,360 a:VertiManejo=0.5 !click%20OnClick_Truck
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace halvaro {

// Bit for bit: a replay must reproduce the very same floats (and tells -0 from 0).
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

struct ReplayInput {
  float dt = 0;                              // the real frame time, seconds
  RawInput raw;                              // keys, pointer, wheel, fingers, gamepad, screen
  std::map<std::string, float> axes;         // virtual axes held by a script (non-zero)
  std::set<std::string> buttons;             // virtual buttons held down by a script
  std::vector<std::string> actions;          // script actions run in this frame ("click Next")
  bool havePointer = false;                  // `before` only: a pointer was seen already
};

// The tokens that turn `from` into `to` (the dt first, "=" when it is unchanged); the
// actions of `to` are always written. Empty when nothing changed, dt included.
std::string encodeReplayInput(const ReplayInput& from, const ReplayInput& to);
// Applies one line's tokens to *state (its actions replaced by the line's). False with
// *error naming the column and the token that does not read.
bool decodeReplayInput(std::string_view tokens, ReplayInput* state, std::string* error);

// Names and action texts in tokens: spaces, '%', '~' and bytes outside printable
// ASCII as %XX.
std::string escapeReplayText(std::string_view text);
bool unescapeReplayText(std::string_view text, std::string* out);

// Numbers in the shortest decimal form that reads back to the same bits, and back; the
// reading refuses what is not finite or does not fit the type.
std::string replayNumber(float v);
std::string replayNumber(double v);
bool readReplayNumber(std::string_view text, float* v);
bool readReplayNumber(std::string_view text, double* v);

// FNV-1a, 64 bits: the digests of scene files, bindings and replay files.
uint64_t replayDigest(std::string_view bytes, uint64_t seed = 1469598103934665603ull);
std::string hex64(uint64_t value);

}  // namespace halvaro
