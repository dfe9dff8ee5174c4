/*
 * Maps key names to codes and back through one table, in which a name's position is its code. The
 * table is built on first use and shared by the lookups.
 */
#include "engine/input/Key.h"

#include <array>

namespace halvaro {

namespace {
// The order fixes the codes: "None" is 0, "A" 1, "Alpha0" 27, "Keypad0" 37, "F1" 47, "UpArrow" 59
// and "Mouse0" 91. RandomInput counts on the three mouse buttons being adjacent, and the table
// must stay within kKeyCount.
const std::vector<std::string>& names() {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> t{"None"};
    for (char c = 'A'; c <= 'Z'; ++c) t.push_back(std::string(1, c));
    for (int i = 0; i <= 9; ++i) t.push_back("Alpha" + std::to_string(i));
    for (int i = 0; i <= 9; ++i) t.push_back("Keypad" + std::to_string(i));
    for (int i = 1; i <= 12; ++i) t.push_back("F" + std::to_string(i));
    for (const char* n : {"UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Return", "Escape", "Tab",
                          "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "LeftShift",
                          "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Minus", "Equals",
                          "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
                          "Backslash", "BackQuote", "Mouse0", "Mouse1", "Mouse2"})
      t.push_back(n);
    return t;
  }();
  return table;
}
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  const auto& t = names();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == name) return Key{static_cast<int>(i)};
  return std::nullopt;
}

std::string keyName(Key key) {
  const auto& t = names();
  // A code outside the table gives "None" instead of reading past its end.
  return key.code >= 0 && key.code < static_cast<int>(t.size()) ? t[key.code] : "None";
}

std::vector<std::string> allKeyNames() { return names(); }

}  // namespace halvaro
