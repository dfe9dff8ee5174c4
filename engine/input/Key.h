// Keyboard keys and pointer buttons by name, as scene files and scripts write them.
// Names: "A".."Z", "Alpha0".."Alpha9", "Keypad0".."Keypad9", "F1".."F12",
// "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space", "Return", "Escape",
// "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
// "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote",
// "LeftBracket", "RightBracket", "Backslash", "BackQuote", "Mouse0" (left),
// "Mouse1" (right), "Mouse2" (middle), and "None".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvaro {

struct Key {
  int code = 0;  // 0 is "None": never held
  bool operator==(const Key&) const = default;
};

constexpr int kKeyCount = 128;

std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key key);
// Every key name, in code order (for documentation and tests).
std::vector<std::string> allKeyNames();

}  // namespace halvaro
