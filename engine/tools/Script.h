// An input timeline for headless runs (docs/scripts.md). One action a line:
//
//   0.5  press freno            a virtual button or a key goes down (held until release)
//   1.5  release freno
//   0    axis VertiManejo 1     a virtual axis, held until changed
//   2    click OnClick_Truck    tap the UI button bound to that operation [ARG]
//   2    click Canvas/Menu/Play tap the UI button on that object
//                               (a touch at its centre through the HUD's hit test:
//                               a hidden, covered, greyed or off-screen button fails)
//   3    call PauseGame.paused  call an operation of the first component of that type [ARG]
//   4    print ZKTTrailer.connected_Bool
//   4    expect MenuSceneSym.canvasTruck.enabled true
//   5    pointer 640 360 [0.5]  the pointer to pixels from the top-left [gliding there in 0.5 s]
//   5    touch 1 600 300 [0.5]  finger 1 down (or moved) there [gliding]
//   6    lift 1                 finger 1 up
//   6    scroll -2              wheel steps (negative: towards the user)
//
// Times are seconds of run time from the start. Input actions run inside the first
// frame that starts at or after their time; print and expect run after that frame.
// '#' starts a comment.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace halvaro {

class Engine;

class Script {
 public:
  static constexpr double kMaxSeconds = 24 * 3600;  // latest line time: a run always ends
  bool parse(const std::string& text, const std::string& file, std::string* error);
  bool loadFile(const std::string& path, std::string* error);

  // Posts the input actions due by `now` (seconds) into the engine's next frame.
  void runInputs(double now, Engine& engine);
  // Runs the print and expect lines due by `now`, after the frame.
  void runChecks(double now, Engine& engine, std::ostream& out);

  // Refused clicks, failed calls and unmet expectations so far, one line each.
  const std::vector<std::string>& failures() const { return failures_; }
  // Runs one action line without its time ("click Next", "call PauseGame.paused") now,
  // as a replay plays back what a script posted; false when it failed (logged).
  static bool perform(Engine& engine, const std::string& action);
  // Whether `action` is one such line; false with *error saying why (for a replay's
  // actions, read before anything plays).
  static bool checkAction(const std::string& action, std::string* error);

  bool done() const { return nextInput_ >= lines_.size() && nextCheck_ >= lines_.size(); }

 private:
  struct Line {
    double time;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // everything after the verb's first argument
    int number;
    float axisValue;   // "axis": the value, clamped to -1..1
  };
  // A pointer or finger moving in a straight line over a time span (seconds).
  struct Glide {
    int finger;  // -1: the pointer
    Vec2 from, to;
    double start, end;
  };
  bool isCheck(const Line& l) const { return l.verb == "print" || l.verb == "expect"; }
  void act(const Line& line, Engine& engine);
  void point(const Line& line, Engine& engine);
  void runGlides(double now, Engine& engine);
  void fail(const Line& line, const std::string& why);

  std::string file_;
  std::vector<Line> lines_;
  size_t nextInput_ = 0, nextCheck_ = 0;
  std::vector<std::string> failures_;
  static constexpr int kFirstScriptFinger = 100000;  // clear of real touch ids
  std::vector<int> tapping_;  // fingers put down for a click last frame
  std::vector<Glide> glides_;
};

}  // namespace halvaro
