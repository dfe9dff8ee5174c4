/*
 * Filters log lines by level and hands them to the installed sink, or to stderr when there is
 * none. The minimum level applies to a sink as well.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace halvaro {

namespace {
// The one process-wide piece of state: where log lines go.
struct LogState {
  Log::Sink sink;
  LogLevel minimum = LogLevel::Info;
};
// The local static is built on first use, so logging also works from other static initialisers.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::write(LogLevel level, const std::string& message) {
  LogState& s = state();
  // Relies on the LogLevel enumerators running from least to most severe.
  if (level < s.minimum) return;
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  std::fprintf(stderr, "halvaro %s: %s\n", toString(level), message.c_str());
}

Log::Sink Log::setSink(Sink sink) {
  Sink old = std::move(state().sink);
  state().sink = std::move(sink);
  return old;
}

void Log::setMinimumLevel(LogLevel level) { state().minimum = level; }

}  // namespace halvaro
