/*
 * Turns laid-out UI items into rectangles and text in the HUD batch, in list order, so that a
 * later item lies over an earlier one. An item may give up to three layers: its image, then its
 * touch control, then its text. Pressed and deflected looks are read from the input router and
 * never changed here, so a frame's routing has to run before its drawing for them to match the
 * fingers. Sizes come from each item's rectangle, in pixels from the top-left with y down.
 */
#include "engine/render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TouchControls.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/UiInputRouter.h"
#include "engine/render/backend/HudBatch.h"
#include "engine/ui/Ui.h"

namespace halvaro {

namespace {

using render::HudBatch;
using render::PixelRect;

PixelRect square(glm::vec2 centre, float side) { return {centre.x - side / 2, centre.y - side / 2, side, side}; }

// The size never goes below 10 pixels, so a label on a tiny control may outgrow the share of the
// control its caller asked for.
render::TextStyle labelStyle(float px) {
  render::TextStyle s;
  s.size = std::max(px, 10.0f);
  s.bold = true;
  s.align = render::TextAlign::Center;
  s.valign = render::TextVAlign::Middle;
  s.shadowColor = {0, 0, 0, 0.55f};
  return s;
}

void drawStick(const UiItem& item, const UiInputRouter::ControlState& st, const TouchStick& stick, AssetLibrary& assets,
               HudBatch& hud) {
  const glm::vec2 c = item.rect.center();
  const float side = std::min(item.rect.width, item.rect.height);
  const float knob = side * 0.42f;
  hud.rect(square(c, side), {1, 1, 1, st.held ? 0.28f : 0.18f}, 0, assets.texture("circle"));
  hud.rect(square(c, side), {1, 1, 1, 0.75f}, 0, assets.texture("ring"));
  for (int a = 0; a < 4; ++a) {  // direction hints
    const float ang = glm::radians(90.0f * a);
    // The hints start at the top and go clockwise, with y negated because the screen's y points
    // down. At a = 1 the offset is to the right, and the turn of -90 degrees points the upright
    // triangle the same way.
    const glm::vec2 at = c + glm::vec2(std::sin(ang), -std::cos(ang)) * (side * 0.39f);
    hud.rect(square(at, side * 0.1f), {1, 1, 1, 0.8f}, -90.0f * a, assets.texture("triangle"));
  }
  // Deflection has y up, hence the sign change. The travel stops the knob at the ring: with side
  // 100 the knob is 42 wide and moves at most 29, so its edge reaches 29 + 21 = 50, the ring's
  // radius.
  const glm::vec2 k = c + glm::vec2(st.deflection.x, -st.deflection.y) * ((side - knob) * 0.5f);
  hud.rect(square(k, knob), {1, 1, 1, st.held ? 0.95f : 0.8f}, 0, assets.texture("circle"));
  if (!stick.label.empty()) {
    render::TextStyle s = labelStyle(side * 0.13f);
    // The label sits on the pale knob, so it is dark and its shadow is made fully transparent.
    s.color = {0.1f, 0.1f, 0.1f, 1};
    s.shadowColor = {0, 0, 0, 0};
    hud.text(square(k, knob), stick.label, s);
  }
}

void drawArrows(const UiItem& item, const UiInputRouter::ControlState& st, const TouchAxis& pad, AssetLibrary& assets,
                HudBatch& hud) {
  const PixelRect& r = item.rect;
  const bool horizontal = pad.orientation == AxisOrientation::Horizontal;
  hud.roundedRect(r, std::min(r.width, r.height) * 0.5f, {0, 0, 0, 0.32f});
  const float side = std::min(r.width, r.height) * 0.62f;
  const glm::vec2 c = r.center();
  for (int sign : {-1, 1}) {
    // Leaves a quarter of a triangle between its outer edge and the pad's end. For a 200 by 80
    // pad, side is 49.6, the centre lies 62.8 out and the edge 87.6 of the 100 available. In a
    // vertical pad, sign 1 is the upper arrow.
    const glm::vec2 off = horizontal ? glm::vec2(sign * (r.width * 0.5f - side * 0.75f), 0)
                                     : glm::vec2(0, -sign * (r.height * 0.5f - side * 0.75f));
    const float rot = horizontal ? (sign > 0 ? -90.0f : 90.0f) : (sign > 0 ? 0.0f : 180.0f);
    const bool lit = st.held && ((horizontal ? st.deflection.x : st.deflection.y) * sign > 0);
    hud.rect(square(c + off, side), {1, 1, 1, lit ? 1.0f : 0.7f}, rot, assets.texture("triangle"));
  }
  if (!pad.label.empty()) hud.text(r, pad.label, labelStyle(std::min(r.width, r.height) * 0.26f));
}

void drawButton(const UiItem& item, const UiInputRouter::ControlState& st, const TouchButton& button,
                AssetLibrary& assets, HudBatch& hud) {
  const glm::vec2 c = item.rect.center();
  const float side = std::min(item.rect.width, item.rect.height);
  hud.rect(square(c, side), st.held ? glm::vec4(1, 1, 1, 0.55f) : glm::vec4(0.05f, 0.07f, 0.1f, 0.5f), 0,
           assets.texture("circle"));
  hud.rect(square(c, side), {1, 1, 1, 0.8f}, 0, assets.texture("ring"));
  if (!button.label.empty()) hud.text(square(c, side), button.label, labelStyle(side * 0.22f));
}

}  // namespace

void drawUi(const std::vector<UiItem>& items, const UiInputRouter& router, AssetLibrary& assets, HudBatch& hud) {
  for (const UiItem& item : items) {
    if (item.image) {
      glm::vec4 colour = toColor(item.image->color);
      if (item.button && !item.button->interactable) {  // greyed: it calls nothing
        // Squeezes the colour towards grey: white falls to 0.75 while black rises to 0.2, so dark
        // buttons change visibly too.
        colour = glm::vec4(glm::vec3(colour) * 0.55f + 0.2f, colour.w * 0.6f);
      } else if (item.button && router.held(item.button)) {  // pressed: darker while held
        colour = glm::vec4(glm::vec3(colour) * 0.7f, colour.w);
      }
      // A sprite takes precedence and ignores the radius; without one, a radius under half a pixel
      // is drawn as a plain rectangle.
      const float radius = item.image->cornerRadius * item.scale;
      if (!item.image->sprite.empty())
        hud.rect(item.rect, colour, item.rotation, assets.texture(item.image->sprite));
      else if (radius >= 0.5f)
        hud.roundedRect(item.rect, radius, colour, item.rotation);
      else
        hud.rect(item.rect, colour, item.rotation);
    }
    if (item.control) {
      // A control that no finger is on has no stored state and gets the default one: centred and
      // not held.
      const auto st = router.state(item.control);
      if (auto* s = dynamic_cast<const TouchStick*>(item.control)) drawStick(item, st, *s, assets, hud);
      else if (auto* a = dynamic_cast<const TouchAxis*>(item.control)) drawArrows(item, st, *a, assets, hud);
      else if (auto* b = dynamic_cast<const TouchButton*>(item.control)) drawButton(item, st, *b, assets, hud);
    }
    if (item.text && !item.text->text.empty()) {
      render::TextStyle s;
      s.size = std::max(item.text->fontSize * item.scale, 6.0f);
      s.color = toColor(item.text->color);
      // Must come before the shadow is chosen below, since the shadow's alpha is taken from the
      // text's and so fades along with it.
      if (item.button && !item.button->interactable) s.color.w *= 0.6f;
      s.bold = item.text->bold;
      s.align = item.text->alignment == TextAlign::Left    ? render::TextAlign::Left
                : item.text->alignment == TextAlign::Right ? render::TextAlign::Right
                                                           : render::TextAlign::Center;
      s.valign = render::TextVAlign::Middle;
      s.wrap = true;
      // Light text gets a soft drop shadow, to stay readable over a bright sky.
      if (0.2126f * s.color.x + 0.7152f * s.color.y + 0.0722f * s.color.z > 0.6f) s.shadowColor = {0, 0, 0, 0.45f * s.color.w};
      hud.text(item.rect, item.text->text, s, item.rotation);
    }
  }
}

}  // namespace halvaro
