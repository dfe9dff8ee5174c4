#include "common/FixedDecimals.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace halvaro {

namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// The digits of |value| scaled by 10^decimals, rounded to the nearest integer, when that
// is sure without the exact binary expansion. Below 1e15 every half is a double, so the
// rounded product never crosses one: it stays on the true product's side or lands on
// the half itself. Fractions near a half are left to printf all the same.
bool roundedDigits(double magnitude, int decimals, uint64_t* digits) {
  if (!(magnitude < 1e9)) return false;  // also NaN
  const double scaled = magnitude * kPowers[decimals];
  const double whole = std::floor(scaled), fraction = scaled - whole;
  if (std::abs(fraction - 0.5) < 1e-6) return false;
  *digits = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

void appendFixed(std::string* out, double value, int decimals) {
  assert(decimals >= 0 && decimals <= 6);
  uint64_t digits = 0;
  if (!roundedDigits(std::abs(value), decimals, &digits)) {
    char buf[352];  // DBL_MAX with 6 decimals fits
    const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    if (n > 0) out->append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
    return;
  }
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < decimals; ++i, digits /= 10) *--p = static_cast<char>('0' + digits % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits > 0);
  if (std::signbit(value)) *--p = '-';
  out->append(p, static_cast<size_t>(end - p));
}

void writeFixed(std::string* text, std::string_view before, double value, int decimals, std::string_view after) {
  text->assign(before);
  appendFixed(text, value, decimals);
  text->append(after);
}

}  // namespace halvaro
