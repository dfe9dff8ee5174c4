// Checks that stay on in every build, release included: for invariants whose failure
// would corrupt state or memory (a stale handle, a change during a physics step, an
// index past its array). Each is one compare; on failure the run stops at once with the
// check's text, its message and where it is, instead of going on with broken state.
// Plain asserts remain for what only costs a wrong number. HALVARO_CHECK does not look at
// NDEBUG: the RelWithDebInfo and Release builds (-DNDEBUG, what ./test.sh and CI run)
// keep every one of them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace halvaro {

[[noreturn]] inline void checkFailed(const char* condition, std::string_view message, const char* file,
                                     int line) {
  std::fprintf(stderr, "halvaro: check failed: %.*s (%s) at %s:%d\n", static_cast<int>(message.size()),
               message.data(), condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace halvaro

// HALVARO_CHECK(condition, message): `message` (a string literal or std::string) is
// only built when the check fails.
#define HALVARO_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0) : ::halvaro::checkFailed(#condition, (message), __FILE__, __LINE__))
