// What every fuzz target of this folder shares. Each target is one outside input of
// the game (a scene file, a settings file, a script) fed to the code that reads it:
// the input must load or be refused with one error naming the file; a crash, a hang,
// an abort, a sanitizer report or a message that names no file is a finding.
//
// Built with clang and libFuzzer in the sanitizer tree (tools/fuzz.sh TARGET SECONDS);
// elsewhere FuzzMain.cpp runs each file of the corpus once, so the inputs kept there
// are tested by every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace halvaro::fuzz {

// A finding that is not a crash: says what and stops, so that the fuzzer keeps the input.
[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

// A refusal must start with the name of the file refused.
inline void expectNamed(const std::string& error, const std::string& file) {
  if (error.rfind(file, 0) != 0) finding("the error does not start with the file name " + file + ": " + error);
}

// A private folder for the files a target must write, made once per process.
std::string workDir();

}  // namespace halvaro::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
