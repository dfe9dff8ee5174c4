// A scene-file number that must lie in [Min, Max]: the scene loader refuses any
// other value, naming the field ("expected a number in 0..1, not 1.5").
#pragma once

#include <cstdio>
#include <string>

#include "engine/scene/FieldTraits.h"

namespace halvaro {

template <float Min, float Max>
struct BoundedFloat {
  float value = Min;
};

template <float Min, float Max>
struct FieldTraits<BoundedFloat<Min, Max>> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "number in %g..%g", double(Min), double(Max));
    return buf;
  }
  static std::string read(const Json& j, BoundedFloat<Min, Max>& v, LoadContext&) {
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
  static Json write(const BoundedFloat<Min, Max>& v) { return v.value; }
};

}  // namespace halvaro
