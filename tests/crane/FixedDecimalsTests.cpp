// The readout's numbers are written without printf: each must read exactly as printf's
// "%.*f" would write it, ties and signs included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "common/FixedDecimals.h"

namespace halvaro::test {

namespace {
std::string printed(double v, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
}  // namespace

TEST(FixedDecimals, ReadsAsPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  // Exact ties (0.25, 2.5), values just off them, a float's 0.15, small negatives that
  // round to "-0", carries into a new digit, and what printf alone can write.
  const double edges[] = {0,     -0.0,      0.25,   2.5,         3.5,   0.35, 0.15f, 7.7295f, -0.04, -0.6,
                          9.96,  99.95,     999.5,  1e-9,        -1e-9, 0.05, 0.45,  1e9,     3e12,  -inf,
                          inf,   std::nan(""), 12.345, 999999.95, 0.5 + 1e-12, 0.5 - 1e-12};
  for (double v : edges)
    for (int d = 0; d <= 3; ++d) {
      std::string out = "was";
      writeFixed(&out, "R ", v, d, " m");
      EXPECT_EQ(out, "R " + printed(v, d) + " m") << v << " with " << d << " decimals";
    }
  // Readings as the crane gives them: floats of every size it shows.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> reading(-200.0f, 1200.0f);
  std::string out;
  for (int i = 0; i < 20000; ++i) {
    const float v = i % 2 ? reading(random) : std::round(reading(random) * 20) / 20;  // halves too
    out.clear();
    appendFixed(&out, v, i % 3);
    ASSERT_EQ(out, printed(v, i % 3)) << v;
  }
}

}  // namespace halvaro::test
