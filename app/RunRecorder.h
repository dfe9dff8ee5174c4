// The game's recording of its runs: with --record FILE the whole run goes to FILE;
// otherwise each run of a level scene ("Level1".."LevelN"), from its load to the next
// scene load or the end, is kept in the data folder's replays/ (the last 10).
#pragma once

#include <string>

#include "engine/tools/InputRecorder.h"
#include "engine/scene/ReplayArchive.h"

namespace halvaro {

class Engine;

class RunRecorder {
 public:
  // Taps the engine's frame loop; call before the first scene loads.
  RunRecorder(Engine& engine, std::string recordFile, std::string archiveDir);
  // Writes what is being recorded (the end of the run). False when the --record file
  // could not be written.
  bool finish(std::string* error);

  // The run of the current scene so far, for watching it back; false when none is recorded.
  bool current(Replay* out) const;
  InputRecorder& recorder() { return recorder_; }

  static bool isLevel(const std::string& sceneName);

 private:
  void sceneLoaded(Engine& engine);
  Engine& engine_;
  std::string recordFile_;
  ReplayArchive archive_;
  InputRecorder recorder_;
};

}  // namespace halvaro
