// For suites that need a device (a GL context, an OpenAL loopback): where the machine has
// none they skip, but where CI is set in the environment they fail, so that a CI machine
// that lost its device cannot pass by running none of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Returns from the calling function (a SetUp, a test body or a helper of one).
#define HALVARO_NO_DEVICE(reason)                                                              \
  do {                                                                                         \
    if (const char* ci = std::getenv("CI"); ci && *ci) {                                       \
      FAIL() << (reason) << " (CI is set: a device-less run fails there instead of skipping)"; \
    } else {                                                                                   \
      GTEST_SKIP() << (reason);                                                                \
    }                                                                                          \
  } while (false)
