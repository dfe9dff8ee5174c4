// The keyboard and gamepad bindings file.
#include "engine/input/ControlBindings.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ControlBindings b;
  std::string err;
  // The input has no terminating zero, so the string is built from its size, which also keeps zero
  // bytes inside it.
  if (!b.loadText(std::string(reinterpret_cast<const char*>(data), size), "bindings.json", &err))
    fuzz::expectNamed(err, "bindings.json");
  return 0;
}
