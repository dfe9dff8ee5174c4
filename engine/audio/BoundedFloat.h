// A scene-file number that must lie in [Range::min, Range::max]: the scene loader
// refuses any other value, naming the field ("expected a number in 0..1, not 1.5").
// The range is a type (float template arguments do not compile with every compiler):
//
//   struct UnitRange { static constexpr float min = 0, max = 1; };
//   BoundedFloat<UnitRange> volume_{1};
#pragma once

#include <cstdio>
#include <string>

#include "engine/scene/FieldTraits.h"

namespace halvaro {

template <typename Range>
struct BoundedFloat {
  static constexpr float Min = Range::min, Max = Range::max;
  float value = Min;
};

template <typename Range>
struct FieldTraits<BoundedFloat<Range>> {
  static constexpr float Min = Range::min, Max = Range::max;
  static constexpr bool requiredByDefault = false;
  static std::string typeName() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "number in %g..%g", double(Min), double(Max));
    return buf;
  }
  static std::string read(const Json& j, BoundedFloat<Range>& v, LoadContext&) {
    if (!j.is_number()) return "expected a " + typeName();
    double d = j.get<double>();
    if (!(d >= Min && d <= Max)) {
      char buf[48];
      std::snprintf(buf, sizeof buf, ", not %g", d);
      return "expected a " + typeName() + buf;
    }
    v.value = float(d);
    return "";
  }
  static Json write(const BoundedFloat<Range>& v) { return v.value; }
};

}  // namespace halvaro
