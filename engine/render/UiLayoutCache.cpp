/*
 * Compares the scene's change counters, the screen and the sort orders with those of the last
 * call, then takes the cheapest way for each canvas: keep it, repair the parts that moved, or lay
 * it out anew. The per-canvas lists are then joined into the one list callers see, which is
 * rebuilt only after a layout or a full restart.
 */
#include "engine/render/UiLayoutCache.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace halvaro {

bool UiLayoutCache::sameCanvases(const std::vector<Canvas*>& shown) const {
  if (shown.size() != canvases_.size()) return false;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != canvases_[i].canvas || shown[i]->sortOrder != canvases_[i].sortOrder) return false;
  return true;
}

const std::vector<UiItem>& UiLayoutCache::layout(Scene& scene, Vec2 screen) {
  laidOut_ = 0;
  const uint64_t structure = scene.structureChanges(), switches = scene.switchChanges(),
                 visibility = scene.controls().visibilityChanges();
  bool whole = &scene != scene_ || structure != structure_ || screen != screen_;
  // Objects switched on or off, or controls shown or hidden, somewhere in the scene: what
  // each canvas read of them is looked at again.
  const bool switched = switches != switches_ || visibility != visibility_;
  // With the structure unchanged, every canvas kept is still alive.
  if (!whole)
    for (const Laid& l : canvases_) whole = whole || l.canvas->sortOrder != l.sortOrder;
  std::vector<Canvas*> shown;
  // The scene is searched for canvases only when a flag calls for it. Past this block whole cannot
  // turn true, so a list left empty here is not used.
  if (whole || switched) {
    shown = shownCanvases(scene);
    whole = whole || !sameCanvases(shown);
  }
  scene_ = &scene;
  structure_ = structure, switches_ = switches, visibility_ = visibility;
  screen_ = screen;
  if (whole) {
    canvases_.clear();
    for (Canvas* c : shown) canvases_.push_back({c, c->sortOrder, {}, {}});
  }
  for (Laid& l : canvases_) {
    if (!whole && l.reads.holds(*l.canvas, screen, switched, scene.controls())) {
      int parts = 0;
      // False leaves the kept items unusable, so control falls through to the full layout below.
      if (relayoutMoved(scene, *l.canvas, screen, &l.items, &l.reads, &parts)) {
        laidOut_ += parts > 0;
        continue;
      }
    }
    l.items.clear();
    layoutCanvas(scene, *l.canvas, screen, &l.items, &l.reads);
    ++laidOut_;
  }
  // With whole set and no canvas shown, nothing is laid out, yet the old items must still go.
  if (laidOut_ > 0 || whole) {
    items_.clear();
    for (const Laid& l : canvases_) items_.insert(items_.end(), l.items.begin(), l.items.end());
    ++changes_;
  }
  return items_;
}

}  // namespace halvaro
