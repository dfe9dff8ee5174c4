/*
 * Turns the command line into an Options struct and holds the help text for it. parseOptions goes
 * through the arguments once from left to right, fetching an option's value through the value or
 * number lambda, and writes straight into the caller's struct. It stops at the first error. What
 * --replay excludes is checked after the loop, so the order of the arguments does not matter
 * there. When an option is repeated the last value counts, except for --print, which collects
 * them.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/InputFile.h"

namespace halvaro {

// The raw string prints exactly as laid out here. Its defaults are typed by hand, so a default
// changed in Options, such as the 1280x720 size, has to be changed here as well.
std::string optionsHelp() {
  return R"(Usage: halvaro [options]

  --scene NAME        start in scene NAME (a file NAME.json of the scenes folder; default MainMenu)
  --scenes DIR        read scenes from DIR instead of the game's scenes folder
  --assets DIR        read the game's scenes/, data/ and sounds/ from DIR (default: the
                      folders beside the binary; one missing in DIR is taken from there)
  --data-dir DIR      keep stored settings in DIR (default $XDG_DATA_HOME/halvaro)
  --headless          run without a window, with a fixed frame time
  --script FILE       headless: play the input timeline in FILE (docs/scripts.md)
  --seconds S         run S seconds of frames (headless default: until the script ends, else 1;
                      in a window: S seconds of real time)
  --frames N          run N frames
  --dt SECONDS        headless: the frame time (default 0.0166667)
  --hash              print one hash of the whole scene state at the end
  --print-buttons     print each button and on-screen control a finger can press at the end,
                      with its centre in pixels from the top-left (what window tests click)
  --random-input SEED headless: random touches, clicks, keys and sticks every frame (soak
                      runs); checks each second that every object's position is finite
                      and reports the peak memory at 60 s of run time and at the end
  --watch S           also print the --print values (and --print-buttons) every S seconds
                      of run time, after a line "watch SCENE TIME" (TIME: the scene's
                      seconds), flushed: what a program playing the window reads
  --print EXPR        print EXPR = VALUE at the end (repeatable), e.g.
                      --print MenuSceneSym.canvasCompact.enabled
                      --print Level/Truck:ZKTTruckController.speedTruck.text
  --screenshot FILE   write a PNG of the last frame (headless draws offscreen)
  --record FILE       write the run's input as a replay to FILE at the end (docs/replays.md);
                      without it, every level run is kept in the data folder's replays/
  --replay FILE       play the replay in FILE back (headless: as fast as it goes)
  --speed X           window playback speed: 1, 2, 4 (default 1)
  --size WxH          window or offscreen size in pixels (default 1280x720)
  --draw-every-frame  headless: draw every frame offscreen (to time a whole drawn run)
  --msaa N            multisampling with N samples, 0 for none (default 4 in a window, 0 headless)
  --help              this list
)";
}

// On false, the fields set before the bad argument keep their new values, so the struct should not
// be used. Failures assign through error without a test, so it must not be null.
bool parseOptions(int argc, char** argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i onto it: in "--scene --hash" the
    // scene is named "--hash" and no hash is asked for.
    auto value = [&](std::string* out) {
      // The comma expression stores the message and then yields false; the error returns below
      // work the same way.
      if (i + 1 >= argc) return *error = a + " needs a value", false;
      *out = argv[++i];
      return true;
    };
    // A finite number in lo..hi: the run's length and frame time must give a run that ends.
    auto number = [&](double* out, double lo, double hi) {
      std::string v;
      if (!value(&v)) return false;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      // An end still at the start means no number was read, and a character left at the end means
      // trailing text, so "" and "5s" both fail. strtod accepts "inf" and "nan", hence isfinite; a
      // NaN would slip through both range comparisons. The bounds themselves are allowed.
      if (end == v.c_str() || *end || !std::isfinite(d) || d < lo || d > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "%g..%g", lo, hi);
        return *error = a + ": " + InputFile::quoted(v) + " is not a number in " + range, false;
      }
      *out = d;
      return true;
    };
    std::string text;
    double d = 0;
    // Parsing goes on after --help, so a wrong argument later on still gives an error instead of
    // the help text.
    if (a == "--help" || a == "-h") o->help = true;
    else if (a == "--headless") o->headless = true;
    else if (a == "--hash") o->hash = true;
    else if (a == "--print-buttons") o->printButtons = true;
    else if (a == "--draw-every-frame") o->drawEveryFrame = true;
    else if (a == "--msaa") {
      if (!number(&d, 0, 16)) return false;
      // The range check above keeps the cast within int. "4" equals its cast and passes; "2.5"
      // becomes 2, differs and is refused.
      if (d != static_cast<int>(d)) return *error = "--msaa: \"" + std::to_string(d) + "\" is not 0..16 samples", false;
      o->msaa = static_cast<int>(d);
    }
    else if (a == "--scene") {
      if (!value(&o->scene)) return false;
      // An empty name has to be refused because "" in this field already means that no scene was
      // given.
      if (o->scene.empty()) return *error = "--scene needs a scene name (leave the option out for the main menu)", false;
    }
    else if (a == "--scenes") { if (!value(&o->scenesDir)) return false; }
    else if (a == "--assets") {
      if (!value(&o->assetsDir)) return false;
      std::error_code ec;
      // With the error_code overload a path that cannot be examined gives false instead of
      // throwing. An empty value is refused here too.
      if (!std::filesystem::is_directory(o->assetsDir, ec))
        return *error = "--assets: " + InputFile::quoted(o->assetsDir) + " is not a folder", false;
    }
    else if (a == "--data-dir") { if (!value(&o->dataDir)) return false; }
    else if (a == "--script") { if (!value(&o->script)) return false; }
    else if (a == "--screenshot") { if (!value(&o->screenshot)) return false; }
    else if (a == "--record") { if (!value(&o->record)) return false; }
    else if (a == "--replay") { if (!value(&o->replay)) return false; }
    else if (a == "--speed") {
      if (!number(&o->speed, 0.125, 16)) return false;
    }
    else if (a == "--print") { if (!value(&text)) return false; o->prints.push_back(text); }
    else if (a == "--watch") { if (!number(&o->watch, 0.01, Options::kMaxSeconds)) return false; }
    else if (a == "--seconds") { if (!number(&o->seconds, 0, Options::kMaxSeconds)) return false; }
    else if (a == "--frames") {
      if (!number(&d, 0, Options::kMaxFrames)) return false;
      // number has moved i onto the value, so argv[i] is the text as typed. "1e3" is accepted as
      // 1000 frames, "1.5" is not.
      if (d != static_cast<long>(d)) return *error = "--frames: \"" + std::string(argv[i]) + "\" is not a whole number", false;
      o->frames = static_cast<long>(d);
    } else if (a == "--dt") {
      if (!number(&o->dt, 0, 1)) return false;
      // number lets 0 through, and the headless run divides by dt, so this sets the real lower
      // limit. Even at 0.0001 s, the longest run of 86400 s takes 864 million frames.
      if (o->dt < Options::kMinDt) return *error = "--dt: the frame time is between 0.0001 and 1 second", false;
    } else if (a == "--random-input") {
      // Up to 2^53 a double holds every whole number exactly, so the seed reaches the integer
      // unchanged. Zero is a valid seed, since only a negative value means none.
      if (!number(&d, 0, 9007199254740992.0)) return false;
      if (d != static_cast<double>(static_cast<long long>(d)))
        return *error = "--random-input: the seed is a whole number", false;
      o->randomInput = static_cast<long long>(d);
    } else if (a == "--size") {
      if (!value(&text)) return false;
      int w = 0, h = 0;
      char x = 0;
      // All three conversions must succeed before the values count: "1280" yields one and fails,
      // "1280*720" yields three but has the wrong separator. %c does not skip blanks, so "1280
      // x720" fails as well.
      if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 || h > 8192)
        return *error = "--size: \"" + text + "\" is not WxH (64..8192 pixels each)", false;
      o->width = w, o->height = h;
    } else {
      // Plain words without dashes end here too, as there are no positional arguments.
      return *error = "unknown option \"" + a + "\" (see --help)", false;
    }
  }
  // The tests are for non-empty strings, so an empty --replay value counts as no replay and
  // excludes nothing.
  if (!o->replay.empty() && (!o->script.empty() || !o->scene.empty() || !o->record.empty()))
    return *error = "--replay plays its own scene and input: it takes no --scene, --script or --record", false;
  return true;
}

}  // namespace halvaro
