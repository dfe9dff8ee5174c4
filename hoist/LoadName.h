// The name of a load under the hook, or none. None and an empty name differ: a scene may
// start the hook with "" (which counts as a name held) while none is what a missed ray
// leaves. In scene files a name is a string and none is null.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/FieldTraits.h"

namespace halvaro {

using LoadName = std::optional<std::string>;

template <>
struct FieldTraits<LoadName> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "string or null"; }
  static std::string read(const Json& j, LoadName& v, LoadContext&) {
    if (j.is_null()) {
      v.reset();
      return "";
    }
    if (!j.is_string()) return "expected a string or null";
    v = j.get<std::string>();
    return "";
  }
  static Json write(const LoadName& v) { return v ? Json(*v) : Json(nullptr); }
};

}  // namespace halvaro
