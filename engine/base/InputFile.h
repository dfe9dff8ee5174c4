// Reading files that come from outside the game's code (scenes, prefabs, stored and
// game settings, bindings, scripts) with the care a damaged or hostile file needs:
// only regular files are read (a FIFO, a device or a directory is refused, also behind
// a symlink), up to a size cap; JSON is parsed with bounded nesting, numbers that no
// double holds are refused, and every syntax error gives its line and column.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace halvaro {

class InputFile {
 public:
  static constexpr size_t kDefaultMaxBytes = size_t(16) << 20;  // 16 MiB
  static constexpr int kDefaultMaxDepth = 128;                   // arrays and objects inside each other

  // The whole file into *text; false with "<path>: <why>" in *error.
  static bool read(const std::string& path, std::string* text, std::string* error,
                   size_t maxBytes = kDefaultMaxBytes);

  // Parses `text` (read from `file`, which only names it in errors) into *out; false
  // with "<file>: not valid JSON at line L, column C" (or the number or nesting that
  // is refused, with its place) in *error.
  static bool parseJson(const std::string& text, const std::string& file, nlohmann::json* out, std::string* error,
                        int maxDepth = kDefaultMaxDepth);

  // "line L, column C" of a byte offset (columns count bytes, from 1).
  static std::string lineAndColumn(std::string_view text, size_t byte);

  // `value` in double quotes, safe to print: control characters, quotes, backslashes
  // and bytes above 127 as escapes, and cut after `maxChars` characters with the
  // whole length said ("... (10485760 bytes)").
  static std::string quoted(std::string_view value, size_t maxChars = 64);
};

// An integer of `j` within lo..hi into *out; false for anything else (a fraction, a
// string, a number past the range), leaving *out alone.
bool readInt(const nlohmann::json& j, long long lo, long long hi, int* out);

}  // namespace halvaro
