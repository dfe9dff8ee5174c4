/*
 * Lists a text's saved fields; alignment is written as a word, so each TextAlign value needs its
 * entry in the table here.
 */
#include "engine/ui/Text.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void Text::describe(ClassInfo<Text>& c) {
  c.field("text", &Text::text);
  c.field("color", &Text::color);
  c.field("fontSize", &Text::fontSize);
  c.field("alignment", &Text::alignment,
          {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
  c.field("bold", &Text::bold);
  c.field("pressTarget", &Text::pressTarget);
}

}  // namespace halvaro
