// Log output with levels. The sink is swappable so tests can read what was said.
#pragma once

#include <functional>
#include <string>

namespace halvaro {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void debug(const std::string& message) { write(LogLevel::Debug, message); }
  static void info(const std::string& message) { write(LogLevel::Info, message); }
  static void warning(const std::string& message) { write(LogLevel::Warning, message); }
  static void error(const std::string& message) { write(LogLevel::Error, message); }
  static void write(LogLevel level, const std::string& message);

  // Replaces where log lines go (default: stderr, Info and above); returns the previous sink.
  static Sink setSink(Sink sink);
  static void setMinimumLevel(LogLevel level);
};

const char* toString(LogLevel level);

}  // namespace halvaro
