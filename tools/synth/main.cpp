// halvaro-synth: writes every game sound clip as <name>.wav into the given folder.
//   halvaro-synth OUT_DIR [NAME...]  (the build passes the names it expects; any
//                                     difference from the recipes is an error)
//   halvaro-synth --list             (names and descriptions)
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "tools/synth/Recipes.h"

int main(int argc, char** argv) {
  using namespace halvaro;
  if (argc < 2) {
    std::fprintf(stderr, "usage: halvaro-synth OUT_DIR [NAME...] | --list\n");
    return 2;
  }
  std::string arg = argv[1];
  if (arg == "--list") {
    for (const auto& r : synth::recipes()) std::printf("%-16s %s%s\n", r.name, r.loop ? "[loop] " : "", r.what);
    return 0;
  }
  if (argc > 2) {
    std::set<std::string> expected(argv + 2, argv + argc), made;
    for (const auto& r : synth::recipes()) made.insert(r.name);
    for (const auto& name : expected)
      if (!made.count(name)) std::fprintf(stderr, "halvaro-synth: no recipe makes '%s'\n", name.c_str());
    for (const auto& name : made)
      if (!expected.count(name)) std::fprintf(stderr, "halvaro-synth: '%s' is not in the build's list of sounds\n", name.c_str());
    if (expected != made) return 1;
  }
  std::filesystem::path out(arg);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "halvaro-synth: %s: cannot create folder: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& r : synth::recipes()) {
    std::string error;
    if (!synth::synthesise(r)->save(out / (std::string(r.name) + ".wav"), &error)) {
      std::fprintf(stderr, "halvaro-synth: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
