// Command-line options of the game binary.
#pragma once

#include <string>
#include <vector>

namespace halvaro {

struct Options {
  static constexpr double kMaxSeconds = 24 * 3600;  // headless run lengths: every run ends
  static constexpr double kMaxFrames = 10'000'000;
  static constexpr double kMinDt = 1e-4;            // seconds
  std::string scene;              // "" = the default first scene
  std::string scenesDir;          // "" = the game's scenes folder
  std::string assetsDir;          // "" = the game's files where installed (beside the binary)
  std::string dataDir;            // "" = the user's data folder
  bool headless = false;
  std::string script;
  double seconds = -1;            // run length; -1 = headless: until the script ends, else 1 s
  long frames = -1;
  double dt = 1.0 / 60.0;         // headless frame time, seconds
  bool hash = false;
  bool printButtons = false;      // list the buttons a finger can press, with their centres
  double watch = 0;               // > 0: print the --print values (and buttons) every so many
                                  // seconds of run time, as the run goes (what window drivers read)
  long long randomInput = -1;     // headless: the seed of random player input (soak runs); -1 = none
  std::vector<std::string> prints;
  std::string screenshot;         // PNG written after the run
  std::string record;             // replay file written at the end of the run
  std::string replay;             // replay file played back instead of live input
  double speed = 1;               // window playback: recorded seconds per real second
  int width = 1280, height = 720;
  bool drawEveryFrame = false;    // headless: draw every frame offscreen, not only the screenshot's
  int msaa = -1;                  // multisampling (0 = off); -1: 4 in a window, off headless
  bool help = false;
};

// Returns false with *error naming the option when the command line is wrong.
bool parseOptions(int argc, char** argv, Options* options, std::string* error);
std::string optionsHelp();

}  // namespace halvaro
