/*
 * Owns the objects of a running scene and drives their components through load, start, per-frame
 * steps, timed sequences and destruction. A new component waits in a joining list until flushNew()
 * sorts it into one list per kind of step, and the passes walk those lists. Destroying only marks
 * and queues; destroyPending() frees the memory and must run between passes, because a pass walks
 * plain pointers. Two counters save work: one for changes of structure, which dates the cached
 * object order and names, and one for wake-ups, which tells whether waiting components need
 * another look.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <span>

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

namespace {
// Runs a component's first steps when it is due: onLoad once, then onStart once.
bool ready(Scene& scene, Component* c, bool* loaded, bool* started, bool wantStart) {
  if (!c->isActiveAndEnabled()) return false;
  if (!*loaded) {
    *loaded = true;
    // The flag is set before the call, so an onLoad that fails is not tried again. The handler may
    // switch its own component off, hence the second look before onStart and again before the
    // caller's step.
    scene.guarded(*c, "onLoad", [c] { c->onLoad(); });
    if (!c->isActiveAndEnabled()) return false;
  }
  if (wantStart && !*started) {
    *started = true;
    scene.guarded(*c, "onStart", [c] { c->onStart(); });
    if (!c->isActiveAndEnabled()) return false;
  }
  return true;
}

// Rethrows what ended a routine early, so the step that ran it sees it.
void rethrowFailure(Sequence::Handle h) {
  // The exchange empties the slot, so one failure is thrown once.
  if (std::exception_ptr e = std::exchange(h.promise().failure, nullptr)) std::rethrow_exception(e);
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, const ComponentRegistry& registry)
    : engine_(engine), name_(std::move(name)), registry_(registry) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Suspended sequences go first, while the owners that their local state may refer to still
  // exist.
  for (auto& r : sequences_) r.handle.destroy();
  sequences_.clear();
  for (Object* o : allObjects())
    for (auto& c : o->components_) {
      for (auto& s : systems_) s->onComponentDestroyed(*c);
      c->onDestroy();
    }
  roots_.clear();
  objects_.clear();
  systems_.clear();
  systemsByType_.clear();
}

Input& Scene::input() const { return engine_.input(); }

// --- Objects ---

Object* Scene::createObject(std::string name, Object* parent) {
  // objects_ is the owner; roots_ and the children lists hold plain pointers, so an object has to
  // be unlinked from them before it is freed.
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object* o = objects_.back().get();
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->updateActiveInHierarchy();
  structureChanged();
  return o;
}

Object* Scene::find(std::string_view path) const {
  // "Level/Truck/Wheel" picks the root "Level" and hands "Truck/Wheel" to it. The first live root
  // of that name decides: if the rest is not found there, a second root of the same name is not
  // tried.
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Object* r : roots_)
    if (r->name() == head && !r->destroyPending())
      return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
  return nullptr;
}

const std::vector<Object*>& Scene::objectsInOrder() const {
  // The result is the cache itself. A call made after the structure has changed refills the same
  // vector, so code that creates or destroys objects while walking it should walk a copy.
  if (orderStructure_ == structure_) return order_;
  order_.clear();
  // Depth-first with an explicit stack: children pushed last to first.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Its children are not pushed either, so the whole subtree drops out.
    if (o->destroyPending()) continue;
    order_.push_back(o);
    stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
  }
  orderStructure_ = structure_;
  return order_;
}

Object* Scene::findByName(std::string_view name) const {
  // Game code asks for the same few names every step: each is looked for once per
  // change of the structure (renaming is one).
  if (namesStructure_ != structure_) {
    firstByName_.clear();
    namesStructure_ = structure_;
  }
  if (auto it = firstByName_.find(name); it != firstByName_.end()) return it->second;
  Object* found = nullptr;
  for (Object* o : objectsInOrder())
    if (o->name() == name) {
      found = o;
      break;
    }
  // A miss is stored too, as null, so asking again for an absent name costs no walk until the
  // structure changes.
  firstByName_.emplace(std::string(name), found);
  return found;
}

Object* Scene::findWithTag(std::string_view tag) const {
  for (Object* o : objectsInOrder())
    if (o->tag() == tag) return o;
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o : objectsInOrder())
    if (o->tag() == tag) out.push_back(o);
  return out;
}

// --- Frame phases ---

void Scene::adopt(Component* component) {
  // The component stays out of the step lists until the next flushNew(), since adding it now could
  // move a list that a pass is walking. The wake count has to move as well, or flushNew() would
  // take the early return and leave it unloaded.
  joining_.push_back(component);
  structureChanged();
  mayWake();
}

void Scene::flushNew() {
  for (Component* c : joining_) {
    live_.push_back(c);
    unloaded_.push_back(c);
    unstarted_.push_back(c);
    const uint8_t steps = c->classInfo().steps();
    if (steps & ClassInfoBase::kFixedUpdate) fixedSteppers_.push_back(c);
    if (steps & ClassInfoBase::kUpdate) updaters_.push_back(c);
    if (steps & ClassInfoBase::kLateUpdate) lateUpdaters_.push_back(c);
    if (steps & ClassInfoBase::kGui) guiDrawers_.push_back(c);
  }
  joining_.clear();
  // onLoad of every component due, before anything else of theirs runs. Those left
  // wait for an object or a component to be switched on.
  if (unloadedQuietAt_ == wakes_) return;
  // Taken before the handlers run. If an onLoad switches something on, wakes_ goes from 7 to 8
  // while the scan is recorded as 7, so the next call scans again instead of missing it.
  const uint64_t scanned = wakes_;
  for (size_t i = 0; i < unloaded_.size(); ++i) {
    Component* c = unloaded_[i];
    if (!c->loaded_) ready(*this, c, &c->loaded_, &c->started_, false);
  }
  std::erase_if(unloaded_, [](Component* c) { return c->loaded_; });
  unloadedQuietAt_ = scanned;
}

void Scene::startDue() {
  if (unstartedQuietAt_ == wakes_) return;
  const uint64_t scanned = wakes_;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    ready(*this, c, &c->loaded_, &c->started_, true);
  }
  // Components that are switched off stay in the list and get their onStart in a later scan.
  std::erase_if(unstarted_, [](Component* c) { return c->started_; });
  unstartedQuietAt_ = scanned;
}

// Sequence waits are measured on this scaled clock: with scaledDt 0 they stand still, although the
// frame number still moves on.
void Scene::beginFrame(float scaledDt) {
  ++frame_;
  deltaTime_ = scaledDt;
  time_ += scaledDt;
  flushNew();
}

// Each pass reads a list that changes only between passes (flushNew, destroyPending),
// and visits only the components whose class has that step.
void Scene::fixedStep(float dt) {
  flushNew();
  startDue();
  // started_ is tested because an earlier handler in this pass may switch on a component that has
  // not had its onStart; it is left out until a later startDue().
  for (Component* c : std::span<Component* const>(fixedSteppers_))
    if (c->isActiveAndEnabled() && c->started_) guarded(*c, "onFixedUpdate", [&] { c->onFixedUpdate(dt); });
  // Components added by the handlers above get their onLoad before the systems take the same step.
  flushNew();
  for (auto& s : systems_) s->fixedStep(dt);
}

void Scene::update(float dt) {
  flushNew();
  startDue();
  for (Component* c : std::span<Component* const>(updaters_))
    if (c->isActiveAndEnabled() && c->started_) guarded(*c, "onUpdate", [&] { c->onUpdate(dt); });
}

void Scene::lateUpdate(float dt) {
  flushNew();
  // A component that starts now does so between the late steps of those before and
  // after it, as in one walk of the live list; without one, only the late steppers.
  const bool starting = unstartedQuietAt_ != wakes_ &&
                        std::any_of(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->isActiveAndEnabled(); });
  if (starting) {
    for (Component* c : std::span<Component* const>(live_))
      if (ready(*this, c, &c->loaded_, &c->started_, true)) guarded(*c, "onLateUpdate", [&] { c->onLateUpdate(dt); });
    // unstartedQuietAt_ is left as it was, so the next startDue() still scans for components that
    // were switched on behind the walk.
    std::erase_if(unstarted_, [](Component* c) { return c->started_; });
    return;
  }
  for (Component* c : std::span<Component* const>(lateUpdaters_))
    if (c->isActiveAndEnabled() && c->started_) guarded(*c, "onLateUpdate", [&] { c->onLateUpdate(dt); });
}

void Scene::frameEnd(float dt) {
  for (auto& s : systems_) s->frameEnd(dt);
}

bool Scene::drawsGui() const {
  return std::any_of(guiDrawers_.begin(), guiDrawers_.end(), [](Component* c) { return c->isActiveAndEnabled() && c->started_; });
}

void Scene::drawGui() {
  for (Component* c : std::span<Component* const>(guiDrawers_))
    if (c->isActiveAndEnabled() && c->started_) guarded(*c, "onGui", [c] { c->onGui(); });
}

// --- Timed sequences ---

void Scene::startSequence(Component& owner, const SequenceInfo& info) {
  Sequence::Handle h = info.start(owner).release();  // the first step runs here
  if (!h) return;
  // The sequence ended in its first step and is not listed, so its frame is freed here. The
  // failure lives inside that frame and has to be taken out first.
  if (h.done()) {
    std::exception_ptr failure = std::exchange(h.promise().failure, nullptr);
    h.destroy();
    if (failure) std::rethrow_exception(failure);  // to the step that started it
    return;
  }
  sequences_.push_back(Running{&owner, owner.lifeToken(), info.name, h, time_ + h.promise().waitSeconds, frame_});
}

// Only marks: a sequence may stop itself while it runs, and its frame cannot be destroyed under
// it. resumeSequences() frees it later.
void Scene::stopSequences(const Component& owner, std::string_view name) {
  for (auto& r : sequences_)
    if (r.owner == &owner && r.name == name) r.stopped = true;
}

int Scene::countSequences(const Component& owner, std::string_view name) const {
  int n = 0;
  for (auto& r : sequences_)
    if (r.owner == &owner && r.name == name && !r.stopped && r.ownerLife->alive) ++n;
  return n;
}

void Scene::resumeSequences() {
  constexpr double kEpsilon = 1e-7;  // seconds: absorbs rounding in the summed frame times
  for (size_t i = 0; i < sequences_.size(); ++i) {
    // Copy what we need: resuming may start sequences and grow the vector.
    Running r = sequences_[i];
    if (r.stopped || !r.ownerLife->alive) continue;
    // The frame test allows one resume per frame, even for a wait of zero, and holds back
    // sequences started during this loop. Fifty frames of 0.02f add up to about 0.99999998 in
    // double precision, so without the epsilon a wait of one second would last a frame too long.
    if (frame_ <= r.startFrame || time_ + kEpsilon < r.wakeTime) continue;
    const bool finished = !guarded(*r.owner, "a timed sequence", [&] {
      r.handle.resume();
      rethrowFailure(r.handle);
    });
    // Looked up again because the vector may have moved. The index still holds, as entries are
    // erased only after the loop.
    Running& again = sequences_[i];
    if (finished) {
      again.stopped = true;
      continue;
    }
    if (r.handle.done()) {
      again.stopped = true;
    } else {
      // The next wait counts from now, not from the old wake time, so a late frame delays what
      // follows instead of causing a burst.
      again.wakeTime = time_ + r.handle.promise().waitSeconds;
      again.startFrame = frame_;
    }
  }
  // Entries are copied freely and do not own their handle, so the frame is destroyed by hand.
  // remove_if tests each entry once, so none is destroyed twice.
  auto dead = [](Running& r) {
    if (r.stopped || !r.ownerLife->alive) {
      r.handle.destroy();
      return true;
    }
    return false;
  };
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), dead), sequences_.end());
}

void Scene::reportDeadReference(const Component& c, const char* step) {
  std::string fields;
  for (const FieldInfo& f : c.classInfo().fields())
    if (f.dangling && f.dangling(c)) fields += (fields.empty() ? "\"" : ", \"") + f.name + "\"";
  if (fields.empty()) fields = "(not a scene field)";
  // A step that fails every frame is logged once per component and set of fields; a different set
  // is logged anew.
  if (!reportedDead_.insert({&c, fields}).second) return;
  Log::error("scene \"" + name_ + "\", object \"" + c.object().path() + "\", " + c.typeName() + ": field " + fields +
             " refers to a destroyed or missing object; " + step + " skipped");
}

// --- Destruction ---

void Scene::markDestroyed(Object* object) {
  if (object->destroyPending_) return;
  // The whole subtree is flagged at once, so searches skip it from now on, but only the top object
  // is queued: destroyObjectNow() reaches the rest.
  std::function<void(Object*)> mark = [&](Object* o) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->destroyPending_ = true;
    for (Object* child : o->children_) mark(child);
  };
  mark(object);
  dyingObjects_.push_back(object);
  structureChanged();
}

void Scene::markDestroyed(Component* component) {
  if (component->destroyPending_) return;
  component->destroyPending_ = true;
  dyingComponents_.push_back(component);
  structureChanged();
}

// Systems are told first, while the component is intact, then its own handler runs, then its token
// goes dead. Freeing the memory is left to the caller, after every list has let go of the pointer.
void Scene::destroyComponentNow(Component* c) {
  for (auto& s : systems_) s->onComponentDestroyed(*c);
  c->onDestroy();
  c->life_->alive = false;
  for (auto* list : {&live_, &joining_, &unloaded_, &unstarted_, &fixedSteppers_, &updaters_, &lateUpdaters_, &guiDrawers_})
    std::erase(*list, c);
}

void Scene::destroyObjectNow(Object* o) {
  // Works on a copy, because each child removes itself from o->children_. Children go before their
  // parent, so the parent they unlink from still exists.
  for (Object* child : std::vector<Object*>(o->children_)) destroyObjectNow(child);
  for (auto& c : o->components_) destroyComponentNow(c.get());
  o->life_->alive = false;
  auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
  // Frees the object and its components; o must not be used after this.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; }),
                 objects_.end());
}

void Scene::destroyPending() {
  // A destruction handler may destroy more; keep going until nothing is left.
  while (!dyingComponents_.empty() || !dyingObjects_.empty()) {
    structureChanged();
    // The queue is moved out because an onDestroy may add to it during the loop; additions are
    // handled in the next round.
    auto comps = std::move(dyingComponents_);
    dyingComponents_.clear();
    for (Component* c : comps) {
      // Destroying it here as well would run its onDestroy twice.
      if (c->object_->destroyPending_) continue;  // goes with its object below
      destroyComponentNow(c);
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    auto objs = std::move(dyingObjects_);
    dyingObjects_.clear();
    // A child queued on its own stands before its parent, since marking the parent first would
    // have flagged the child and kept it out of the queue. So o still exists when it is tested
    // here.
    for (Object* o : objs)
      if (!(o->parent_ && o->parent_->destroyPending_)) destroyObjectNow(o);  // else it goes with its parent
  }
}

}  // namespace halvaro
