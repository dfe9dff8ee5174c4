// Reads a scene file (JSON) into a Scene. Every error names the file, the object
// path, the component and the field, and the scene does not start.
//
//   { "objects": [ { "name": "Carrier", "tag": "Untagged", "layer": 0, "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Spinner", "enabled": true, "degreesPerSecond": 90 } ],
//                    "children": [ ... ] },
//                  { "prefab": "Carrier", "name": "Carrier2", "position": [10, 0, 0] } ],
//     "physics": { ... } }          // sections of the scene's systems
//
// References are object paths from the top ("Carrier/Cab/Light"), "Path#1" for the
// second component of the needed kind on that object, or "./Child" relative to the
// root of the prefab the referring component came from.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneSystem.h"

namespace halvaro {

class ComponentRegistry;
class Object;
class Scene;

class SceneLoader {
 public:
  using Factories = std::map<std::string, std::function<std::unique_ptr<SceneSystem>(Scene&)>>;
  SceneLoader(const ComponentRegistry& registry, const Factories& factories, const std::vector<std::string>& order);
  ~SceneLoader();

  // Scene names are plain file names in `dir` (without ".json"): a name holding a
  // path separator or ".." is refused.
  static bool readSceneFile(const std::string& dir, const std::string& name, std::string* text, std::string* file,
                            std::string* error);
  static std::string sceneNameOf(const std::string& file);

  bool load(Scene& scene, const std::string& text, const std::string& file, std::string* error);
  // The prefab files the last load read ("prefabs/Truck.json" -> digest of its bytes).
  const std::map<std::string, uint64_t>& prefabsRead() const { return prefabsRead_; }

 private:
  struct Pending;
  struct Entry;
  // `source` is the file the entry comes from (the scene's or a prefab's).
  bool createObject(Scene& scene, const nlohmann::json& j, Object* parent, Object* prefabRoot,
                    const std::string& source, const std::string& where, std::string* error, int depth);
  // The prefab file an entry names, read, with the entry's values on top.
  bool mergePrefab(Entry& entry, const std::string& where, std::string* error);
  // The object's own values: tag, layer, active, position, rotation, scale.
  static bool readObjectFields(const Entry& entry, Object& o, std::string* error);
  // The entry's components, added to `o`; their fields are read once every object exists.
  bool addComponents(const Entry& entry, Object& o, Object* prefabRoot, std::string* error);
  const ComponentRegistry& registry_;
  const Factories& factories_;
  const std::vector<std::string>& order_;
  std::string scenesDir_;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::map<std::string, uint64_t> prefabsRead_;
};

}  // namespace halvaro
