// The public header of the engine core: a scene of objects and components, and
// everything game code needs of the engine (input, UI model, sequences, time).
//
// A frame (Engine::runFrame) runs, top to bottom: input capture (with the HUD's touches,
// then the virtual controls); scripted presses; fixed steps
// (components' onFixedUpdate, then systems: physics and its events); per-frame steps
// (onStart once, then onUpdate); timed-sequence resumption; late steps; deferred
// destruction; systems' frameEnd (drawing, sound); a requested scene load.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/VirtualControls.h"
#include "engine/scene/Component.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Sequence.h"

namespace halvaro {

class ComponentRegistry;
class ClassInfoBase;
struct SequenceInfo;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, const ComponentRegistry& registry);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  Input& input() const;
  VirtualControls& controls() { return controls_; }
  const ComponentRegistry& registry() const { return registry_; }

  // --- Objects ---
  Object* createObject(std::string name, Object* parent = nullptr);
  const std::vector<Object*>& roots() const { return roots_; }
  // By path "Root/Child/Grandchild" from the top of the hierarchy.
  Object* find(std::string_view path) const;
  // The first object with that name anywhere (depth-first, in scene order).
  Object* findByName(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // Every object, depth-first in scene order.
  std::vector<Object*> allObjects() const { return objectsInOrder(); }

  // Components of type T (or derived), depth-first in scene order, then in each
  // object's order. Kept per type until the hierarchy or the components change.
  template <class T>
  T* findComponent() const {
    const std::vector<Component*>& all = componentsOfType<T>();
    return all.empty() ? nullptr : componentAs<T>(all.front());
  }
  template <class T>
  std::vector<T*> findComponents() const {
    const std::vector<Component*>& all = componentsOfType<T>();
    std::vector<T*> out;
    out.reserve(all.size());
    for (Component* c : all) out.push_back(componentAs<T>(c));
    return out;
  }
  // The same list, as components; valid until the next change of the hierarchy.
  template <class T>
  const std::vector<Component*>& componentsOfType() const;

  // --- Systems ---
  void addSystem(std::unique_ptr<SceneSystem> system) {
    systems_.push_back(std::move(system));
    systemsByType_.clear();
  }
  // Asked every frame by many components: each answer (none too) is kept by its type.
  template <class T>
  T* system() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [asked, found] : systemsByType_)
      if (asked == type) return static_cast<T*>(found);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    systemsByType_.push_back({type, found});
    return found;
  }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

  // --- Time ---
  double time() const { return time_; }            // scaled seconds since the scene started
  uint64_t frameCount() const { return frame_; }   // frames run in this scene
  float deltaTime() const { return deltaTime_; }   // scaled time of the current frame

  // --- Frame phases, called by Engine::runFrame in this order ---
  void beginFrame(float scaledDt);
  void fixedStep(float dt);
  void update(float dt);
  void resumeSequences();
  void lateUpdate(float dt);
  void destroyPending();
  void frameEnd(float dt);
  void drawGui();  // called by the renderer inside its GUI pass
  // Whether drawGui would run any component's onGui now.
  bool drawsGui() const;

  // Runs one step of a component (`step` names it in the log). Going through a reference
  // to a destroyed object inside it logs one error naming the scene, object, component
  // and field, and ends that step for this frame; the rest of the frame goes on.
  // Returns false when the step was cut short.
  template <class F>
  bool guarded(Component& c, const char* step, F&& f) {
    try {
      f();
      return true;
    } catch (const DeadReference&) {
      reportDeadReference(c, step);
      return false;
    }
  }

  // --- Used by Object and Component ---
  void structureChanged() { ++structure_; }  // objects or components added, moved or removed
  void mayWake() { ++wakes_; }  // an object's activity or a component's enabled flag changed
  // Counts of those two kinds of change, for keepers of results worked out from them.
  uint64_t structureChanges() const { return structure_; }
  uint64_t switchChanges() const { return wakes_; }
  // Every change of an object's own local values or parent is counted (Object::localStamp
  // is the count at its latest); so is every one that may change a world scale.
  uint64_t takeLocalChange() { return ++localChanges_; }
  uint64_t localChanges() const { return localChanges_; }
  void scaleMayChange() { ++scaleChanges_; }
  uint64_t scaleChanges() const { return scaleChanges_; }
  void adopt(Component* component);  // a new component joins the frame at the next fixed point
  void markDestroyed(Object* object);
  void markDestroyed(Component* component);
  void startSequence(Component& owner, const SequenceInfo& info);
  void stopSequences(const Component& owner, std::string_view name);
  int countSequences(const Component& owner, std::string_view name) const;

 private:
  struct Running {
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    Sequence::Handle handle;
    double wakeTime;
    uint64_t startFrame;  // never resumed in this frame
    bool stopped = false;
  };
  struct TypeList {
    uint64_t structure = 0;  // the structure it was gathered at
    std::vector<Component*> components;
  };
  const std::vector<Object*>& objectsInOrder() const;
  void flushNew();
  void startDue();  // onLoad and onStart of the components due, in live order
  void schedule(Running& r);
  void reportDeadReference(const Component& c, const char* step);
  void destroyObjectNow(Object* object);
  void destroyComponentNow(Component* component);
  friend class Object;

  Engine& engine_;
  std::string name_;
  const ComponentRegistry& registry_;
  VirtualControls controls_;
  std::vector<std::unique_ptr<Object>> objects_;  // owns every object
  std::vector<Object*> roots_;
  std::vector<Component*> live_;      // in the frame, in the order they joined
  std::vector<Component*> joining_;   // added since the last fixed point
  // Parts of live_, in its order: not yet loaded, not yet started, and by the steps
  // their class has.
  std::vector<Component*> unloaded_, unstarted_;
  std::vector<Component*> fixedSteppers_, updaters_, lateUpdaters_, guiDrawers_;
  std::vector<Object*> dyingObjects_;
  std::vector<Component*> dyingComponents_;
  std::vector<Running> sequences_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  mutable std::vector<std::pair<const std::type_info*, void*>> systemsByType_;  // what system<T>() found
  double time_ = 0;
  float deltaTime_ = 0;
  uint64_t frame_ = 0;
  bool tearingDown_ = false;
  uint64_t structure_ = 1;
  // Changes that can make a waiting component due (see mayWake), and the count at which
  // each waiting list was last found to hold none that is active and enabled.
  uint64_t wakes_ = 1;
  uint64_t localChanges_ = 0, scaleChanges_ = 0;
  uint64_t unloadedQuietAt_ = 0, unstartedQuietAt_ = 0;
  mutable uint64_t orderStructure_ = 0;
  mutable std::vector<Object*> order_;        // allObjects() as of orderStructure_
  mutable std::vector<TypeList> typeLists_;  // by ComponentType::idOf
  // findByName's answers (null ones too) as of namesStructure_.
  mutable uint64_t namesStructure_ = 0;
  mutable std::map<std::string, Object*, std::less<>> firstByName_;
  std::set<std::pair<const Component*, std::string>> reportedDead_;  // logged once each
};

template <class T>
const std::vector<Component*>& Scene::componentsOfType() const {
  const uint32_t id = ComponentType::idOf<T>();
  if (id >= typeLists_.size()) typeLists_.resize(id + 1);
  TypeList& list = typeLists_[id];
  if (list.structure != structure_) {
    list.components.clear();
    for (Object* o : objectsInOrder())
      for (auto& c : o->components())
        if (!c->destroyPending() && c->is<T>()) list.components.push_back(c.get());
    list.structure = structure_;
  }
  return list.components;
}

}  // namespace halvaro
