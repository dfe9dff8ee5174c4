/*
 * Walks the object tree of each canvas depth first and flattens it into a list of screen items,
 * parents before children, which is also the drawing order. During the walk it records what the
 * result depended on: rectangle values, press marks and on/off switches. Later, holds() compares
 * marks, switches and the canvas's placement with their present values, while relayoutMoved()
 * finds changed rectangles and walks only their subtrees again, writing over the same ranges. Both
 * rely on the walk recording its inputs in a fixed order, so a new input read there needs a record
 * and a comparison as well.
 */
#include "engine/render/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/TouchControls.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

namespace {

// A stick is visible while at least one of its named axes is, so it stays up with a single working
// axis. A control of some other kind counts as visible.
bool namesVisible(const TouchControl& c, const VirtualControls& controls) {
  if (auto* s = dynamic_cast<const TouchStick*>(&c))
    return (!s->horizontalAxis.empty() && controls.visible(s->horizontalAxis)) ||
           (!s->verticalAxis.empty() && controls.visible(s->verticalAxis));
  if (auto* a = dynamic_cast<const TouchAxis*>(&c)) return controls.visible(a->axisName);
  if (auto* b = dynamic_cast<const TouchButton*>(&c)) return controls.visible(b->buttonName);
  return true;
}

using Switch = UiCanvasReads::Switch;

bool controlShown(const TouchControl& c, const VirtualControls& controls) {
  return c.shownOnScreen() && namesVisible(c, controls);
}

template <class T>
T* enabledOn(Object& o, UiCanvasReads* reads) {
  T* c = o.getComponent<T>();
  if (!c) return nullptr;
  // Recorded even when disabled, so that switching the component on later is noticed.
  reads->switches.push_back({Switch::Kind::Enabled, nullptr, c, c->enabled()});
  return c->enabled() ? c : nullptr;
}

// `above`: what this object inherits (the canvas's placement at the top of the walk).
// `enclosing`: the nearest enabled button above this object on the same canvas.
void walk(Object& o, Scene& scene, Vec2 screen, bool top, const UiPlacement& above, Button* enclosing,
          std::vector<UiItem>* out, UiCanvasReads* reads) {
  if (!top && o.getComponent<Canvas>()) return;  // a canvas of its own, drawn at its own sort order
  // Taken before the object's own Active entry, so that a rectangle's range of switches includes
  // it. An inactive object leaves that one entry and nothing from its children.
  const auto switchesBegin = static_cast<uint32_t>(reads->switches.size());
  reads->switches.push_back({Switch::Kind::Active, &o, nullptr, o.activeSelf()});
  if (!o.activeSelf()) return;
  UiPlacement inner = above;
  // An object without a RectTransform still hands down the rectangle and scale from above, but
  // breaks the chain of rotation: a child's angle then starts from its own value alone.
  inner.parentHasRect = false;
  size_t rectAt = SIZE_MAX;
  Button* button = nullptr;
  if (auto* rt = o.getComponent<RectTransform>()) {
    // Kept as an index because the children's entries may reallocate the vector. The entry goes in
    // before theirs, with its range ends at zero until the subtree is done.
    rectAt = reads->rects.size();
    reads->rects.push_back({rt, rt->anchor, rt->pivot, rt->anchoredPosition, rt->size, o.localRotation(), above,
                            enclosing, static_cast<uint32_t>(out->size()), 0, 0,
                            static_cast<uint32_t>(reads->marks.size()), 0, switchesBegin, 0});
    const ScreenRect r = rt->placeIn(above.parentRect, above.scale);
    const float rotation = o.localEulerAngles().z + (above.parentHasRect ? above.parentRotation : 0.0f);
    UiItem item;
    item.object = &o;
    // Placement has y up, items have y down: on a screen 1080 high, a top edge at 1000 becomes y =
    // 80.
    item.rect = {r.min.x, screen.y - r.max.y, r.size().x, r.size().y};
    item.rotation = rotation;
    item.scale = above.scale;
    item.image = enabledOn<Image>(o, reads);
    item.text = enabledOn<Text>(o, reads);
    item.button = button = enabledOn<Button>(o, reads);
    if (auto* c = o.getComponent<TouchControl>()) {
      const bool shown = controlShown(*c, scene.controls());
      reads->switches.push_back({Switch::Kind::Shown, nullptr, c, shown});
      if (shown) item.control = c;
    }
    if (item.image) reads->marks.push_back({&item.image->pressTarget, item.image->pressTarget});
    if (item.text) reads->marks.push_back({&item.text->pressTarget, item.text->pressTarget});
    const bool marked = (item.image && item.image->pressTarget) || (item.text && item.text->pressTarget);
    // `enclosing` is still the button above this object here. A marked image or text presses that
    // button; with none above, it catches the press and passes it to nobody.
    item.pressButton = item.button ? item.button : marked ? enclosing : nullptr;
    item.catchesPress = item.button || item.control || marked;
    if (item.image || item.text || item.button || item.control) out->push_back(item);
    inner.parentRect = r;
    inner.parentRotation = rotation;
    inner.parentHasRect = true;
  } else {
    button = enabledOn<Button>(o, reads);
  }
  // Changed only after this object's item is built, so it applies to the children. A disabled
  // button is null here and leaves the outer one in force.
  if (button) enclosing = button;
  for (Object* child : o.children()) walk(*child, scene, screen, false, inner, enclosing, out, reads);
  if (rectAt != SIZE_MAX) {
    UiCanvasReads::Rect& r = reads->rects[rectAt];
    r.itemsEnd = static_cast<uint32_t>(out->size());
    r.rectsEnd = static_cast<uint32_t>(reads->rects.size());
    r.marksEnd = static_cast<uint32_t>(reads->marks.size());
    r.switchesEnd = static_cast<uint32_t>(reads->switches.size());
  }
}

// Where a canvas's own object sits: what its ancestors give it, walked once.
UiPlacement placementOf(const Object& canvasObject, Vec2 screen) {
  UiPlacement p;
  p.parentRect = {{0, 0}, screen};
  if (const Object* parent = canvasObject.parent()) {
    if (auto* pr = parent->getComponentInParent<RectTransform>()) p.parentRect = pr->screenRect(screen);
    // Only the immediate parent's rotation counts, the same rule the walk applies to objects
    // inside a canvas.
    if (auto* own = parent->getComponent<RectTransform>()) {
      p.parentHasRect = true;
      p.parentRotation = own->screenRotation();
    }
  }
  if (auto* rt = canvasObject.getComponent<RectTransform>()) p.scale = rt->screenScale(screen);
  else if (auto* canvas = canvasObject.getComponent<Canvas>()) p.scale = canvasScale(*canvas, screen);
  return p;
}

}  // namespace

glm::vec2 UiItem::local(glm::vec2 p) const {
  const glm::vec2 d = p - rect.center();
  const float a = glm::radians(rotation), c = std::cos(a), s = std::sin(a);
  // Undo the counter-clockwise turn, with y flipped to point up.
  const glm::vec2 up(d.x, -d.y);
  // With a rotation of 90, a point 10 pixels above the centre gives (10, 0): the element's right
  // side now faces up.
  return {up.x * c + up.y * s, -up.x * s + up.y * c};
}

bool UiItem::contains(glm::vec2 p) const {
  const glm::vec2 l = local(p);
  return std::abs(l.x) <= rect.width * 0.5f && std::abs(l.y) <= rect.height * 0.5f;
}

bool UiCanvasReads::Rect::same() const {
  return rect->anchor == anchor && rect->pivot == pivot && rect->anchoredPosition == anchoredPosition &&
         rect->size == size && rect->object().localRotation() == turn;
}

bool UiCanvasReads::Switch::same(const VirtualControls& controls) const {
  switch (kind) {
    case Kind::Active: return object->activeSelf() == value;
    case Kind::Enabled: return component->enabled() == value;
    // The cast holds because the walk makes Shown entries from TouchControl components only.
    case Kind::Shown: return controlShown(*static_cast<const TouchControl*>(component), controls) == value;
  }
  return false;
}

// Moved rectangles are not looked for here; relayoutMoved() does that. Switches are compared only
// when `switched` is set.
bool UiCanvasReads::holds(const Canvas& canvas, Vec2 screen, bool switched, const VirtualControls& controls) const {
  for (const auto& [flag, value] : marks)
    if (*flag != value) return false;
  if (switched)
    for (const Switch& s : switches)
      if (!s.same(controls)) return false;
  return placementOf(canvas.object(), screen) == placement;
}

std::vector<Canvas*> shownCanvases(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.findComponents<Canvas>())
    if (c->enabled() && onEnabledCanvas(c->object())) canvases.push_back(c);
  // Stable, so canvases of equal sort order keep the order in which the scene listed them.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

// Appends to `out` but starts `reads` afresh. The recorded item ranges are positions in `out` as a
// whole, so they fit only that list.
void layoutCanvas(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* out, UiCanvasReads* reads) {
  reads->placement = placementOf(canvas.object(), screen);
  reads->rects.clear();
  reads->marks.clear();
  reads->switches.clear();
  walk(canvas.object(), scene, screen, true, reads->placement, nullptr, out, reads);
}

// On false, earlier subtrees may already have been overwritten, so the caller needs a full
// layoutCanvas() before using the items.
bool relayoutMoved(Scene& scene, const Canvas& canvas, Vec2 screen, std::vector<UiItem>* items, UiCanvasReads* reads,
                   int* parts) {
  *parts = 0;
  std::vector<UiItem> partItems;
  UiCanvasReads part;
  for (size_t k = 0; k < reads->rects.size();) {
    const UiCanvasReads::Rect& was = reads->rects[k];
    // Parents come before children, so the outermost changed rectangle is met first and its
    // `above` is still valid.
    if (was.same()) {
      ++k;
      continue;
    }
    Object& o = was.rect->object();
    // Walked as a non-top object, the canvas's own object would stop at its Canvas component and
    // yield nothing.
    if (&o == &canvas.object()) return false;
    partItems.clear();
    part.rects.clear();
    part.marks.clear();
    part.switches.clear();
    walk(o, scene, screen, false, was.above, was.enclosing, &partItems, &part);
    const UiCanvasReads::Rect at = was;  // the ranges it fills, before they are written over
    // Writing in place cannot shift what follows, so each count must match: a subtree that filled
    // items 4 to 6 and now gives two is refused.
    if (partItems.size() != at.itemsEnd - at.itemsBegin || part.rects.size() != at.rectsEnd - k ||
        part.marks.size() != at.marksEnd - at.marksBegin || part.switches.size() != at.switchesEnd - at.switchesBegin)
      return false;
    // The partial walk counted from zero. With k = 5 and itemsBegin = 4, a child's item range 1..3
    // becomes 5..7 and its rectsEnd of 2 becomes 7.
    for (UiCanvasReads::Rect& r : part.rects) {
      r.itemsBegin += at.itemsBegin, r.itemsEnd += at.itemsBegin;
      r.rectsEnd += static_cast<uint32_t>(k);
      r.marksBegin += at.marksBegin, r.marksEnd += at.marksBegin;
      r.switchesBegin += at.switchesBegin, r.switchesEnd += at.switchesBegin;
    }
    std::copy(partItems.begin(), partItems.end(), items->begin() + at.itemsBegin);
    std::copy(part.rects.begin(), part.rects.end(), reads->rects.begin() + static_cast<ptrdiff_t>(k));
    std::copy(part.marks.begin(), part.marks.end(), reads->marks.begin() + at.marksBegin);
    std::copy(part.switches.begin(), part.switches.end(), reads->switches.begin() + at.switchesBegin);
    ++*parts;
    k = at.rectsEnd;  // everything below it was just laid out
  }
  return true;
}

// One record is reused for all the canvases and then dropped, so this result cannot be updated in
// part.
std::vector<UiItem> layoutUi(Scene& scene, Vec2 screenSize) {
  std::vector<UiItem> out;
  UiCanvasReads reads;
  for (Canvas* c : shownCanvases(scene)) layoutCanvas(scene, *c, screenSize, &out, &reads);
  return out;
}

}  // namespace halvaro
