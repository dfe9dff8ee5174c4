// A recorded run: what it started from (scene, files, stored settings, run-wide state)
// and the input of every frame. Its file is text, one line each, every line closed by
// a check of its own (docs/replays.md):
//
//   halvaro-replay 1 ~4e
//   scene Level1 ~a0
//   ...
//   frames ~61
//   0.016666668 !click%20OnClick_Truck ~5c
//   *89 ~17
//   = a:VertiManejoTr=-0.5 ~d2
//   end 1471 75f020142328e0d6 3e1c09d2c4f1a866 ~0b
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ReplayInput.h"

namespace halvaro {

struct ReplayHeader {
  std::string scene;                         // the scene the run starts in
  float fixedDeltaTime = 0.02f;              // seconds, the engine's fixed step then
  float maxFrameTime = 0.25f;                // seconds
  uint64_t bindings = 0;                     // digest of the bindings file
  std::map<std::string, uint64_t> files;     // scene files read (path in the scenes folder) -> digest
  std::map<std::string, int> prefs;          // the stored settings at the start
  double realTime = 0;                       // seconds of real frame time before the run
  float timeScale = 1;
  std::map<std::string, std::string> states; // run-wide state kept outside the scene, by name
  ReplayInput before;                        // the last capture before the first frame
};

class Replay {
 public:
  static constexpr int kVersion = 1;
  // What a file may hold: frames (over twelve days at 60 a second) and a time scale.
  static constexpr uint64_t kMaxFrames = uint64_t(1) << 26;
  static constexpr float kMaxTimeScale = 100;

  // Frame lines in order: `tokens` (encodeReplayInput) for one frame, or "" for
  // `repeat` unchanged frames.
  struct Step {
    std::string tokens;
    uint32_t repeat = 1;
  };

  ReplayHeader header;
  std::vector<Step> steps;
  uint64_t frameCount = 0;
  uint64_t endHash = 0;  // the scene hash at the end of the recorded run

  // Recorded seconds of all its frames.
  double duration() const;

  // Adds one frame's tokens, folding unchanged frames into one repeat line.
  void addFrame(const std::string& tokens);

  std::string text() const;
  // The two hex digits closing every line: a check of the line's content, so that a
  // changed byte is found on its own line.
  static std::string lineCheck(std::string_view content);
  // Written whole or not at all (temporary file, then rename).
  bool writeFile(const std::string& path, std::string* error) const;
  // Refuses a file that is not a replay, or is truncated or corrupt, with the file, the
  // line and the byte where it breaks.
  static bool parse(const std::string& text, const std::string& file, Replay* out, std::string* error);
  static bool readFile(const std::string& path, Replay* out, std::string* error);
};

}  // namespace halvaro
