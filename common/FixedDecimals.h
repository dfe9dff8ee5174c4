// Numbers shown on the HUD with a fixed count of decimals, written into a kept string
// every frame without printf's cost and without a new allocation once it has room.
#pragma once

#include <string>
#include <string_view>

namespace halvaro {

// Appends `value` with `decimals` decimals (0..6) to *out, exactly as printf's "%.*f"
// writes it: rounded half to even on the value's exact binary digits, "-0.0" for small
// negatives, "inf" and "nan" as printf spells them.
void appendFixed(std::string* out, double value, int decimals);

// Sets *text to `before`, the number and `after`; the string keeps its storage.
void writeFixed(std::string* text, std::string_view before, double value, int decimals, std::string_view after);

}  // namespace halvaro
