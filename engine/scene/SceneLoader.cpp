/*
 * Turns a scene's JSON text into live objects, components and system settings. load parses the
 * text and calls createObject for each top-level entry, which merges any prefab, builds the
 * object, queues its components in pending_ and recurses into its children. Only then does load
 * fill the queued components' fields, configure the systems and let the touch controls register
 * themselves. The first failure stops everything with a message in *error and a false return,
 * leaving in the scene whatever was already built. scenesDir_ and pending_ are working state of
 * one load, so loads on the same loader must not overlap.
 */
#include "engine/scene/SceneLoader.h"

#include <filesystem>

#include "engine/scene/TouchControl.h"
#include "engine/base/InputFile.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ReplayInput.h"

namespace halvaro {

namespace fs = std::filesystem;

// A component created in the first pass, whose fields are read in the second, once
// every object exists and references can resolve.
struct SceneLoader::Pending {
  Component* component;
  nlohmann::json json;
  // Null for a component outside any prefab; otherwise the object that "./" references in its
  // fields start from.
  Object* prefabRoot;
  std::string file;  // the scene or prefab file the component's entry came from
};

SceneLoader::SceneLoader(const ComponentRegistry& registry, const Factories& factories,
                         const std::vector<std::string>& order)
    : registry_(registry), factories_(factories), order_(order) {}

SceneLoader::~SceneLoader() = default;

namespace {
// Refuses ".." anywhere in the name, so "a..b" fails while "a.b" passes. A zero character is
// refused because std::string can hold one but a system path would end there.
bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                             "components", "children", "prefab"};
}  // namespace

bool SceneLoader::readSceneFile(const std::string& dir, const std::string& name, std::string* text,
                                std::string* file, std::string* error) {
  if (!plainName(name)) {
    *error = "scene name \"" + name + "\" is refused: a scene is named by its file name in " + dir +
             ", without folders or \"..\"";
    return false;
  }
  *file = (fs::path(dir) / (name + ".json")).string();
  // With an error_code, exists returns false on a failed lookup instead of throwing, so a folder
  // that can't be queried is also reported as a missing scene.
  std::error_code ec;
  if (!fs::exists(*file, ec)) {
    *error = *file + ": no such scene (scene \"" + name + "\" in " + dir + ")";
    return false;
  }
  return InputFile::read(*file, text, error);
}

// Drops the folders and only the last extension: "scenes/a.b.json" gives "a.b".
std::string SceneLoader::sceneNameOf(const std::string& file) { return fs::path(file).stem().string(); }

// One object entry as it is read: the values written in `source`, or a prefab's with
// those on top, and the file each value came from (errors name the file the faulty
// value came from).
struct SceneLoader::Entry {
  // given and source are kept as references, so both must outlive the entry. values starts as a
  // copy of given, which is final unless mergePrefab replaces it.
  Entry(const nlohmann::json& g, const std::string& s) : given(g), source(s), values(g), isPrefab(g.contains("prefab")) {}

  const nlohmann::json& given;
  const std::string& source;
  nlohmann::json values;           // what is read
  bool isPrefab;
  std::string prefabFile;
  // Index 0 is for components and 1 for children, the order of the lists array in mergePrefab.
  size_t prefabItems[2] = {0, 0};  // how many components and children the prefab brought

  // Where one top-level value, or item `index` of a list, came from.
  const std::string& fileOf(const std::string& key, size_t index = 0) const {
    if (!isPrefab) return source;
    // The prefab's items come first in a merged list, so an index below its count belongs to the
    // prefab. With two prefab components and one added by the entry, 0 and 1 give the prefab file
    // and 2 gives source.
    if (key == "components" || key == "children") return index < prefabItems[key == "children"] ? prefabFile : source;
    return given.contains(key) ? source : prefabFile;
  }
};

namespace {
bool failIn(std::string* error, const std::string& file, const std::string& what) {
  *error = file + ": " + what;
  // Returning false lets callers set the message and leave in one statement.
  return false;
}
}  // namespace

bool SceneLoader::mergePrefab(Entry& e, const std::string& where, std::string* error) {
  const nlohmann::json& given = e.given;
  if (!given["prefab"].is_string()) return failIn(error, e.source, where + ", field \"prefab\": expected a prefab name");
  std::string name = given["prefab"].get<std::string>(), text;
  if (!plainName(name))
    return failIn(error, e.source, where + ", field \"prefab\": " + InputFile::quoted(name) + " is not a plain file name");
  e.prefabFile = (fs::path(scenesDir_) / "prefabs" / (name + ".json")).string();
  std::error_code ec;
  if (!fs::exists(e.prefabFile, ec)) return failIn(error, e.source, where + ", field \"prefab\": no prefab file " + e.prefabFile);
  if (!InputFile::read(e.prefabFile, &text, error)) return false;
  // Recorded before parsing, so a prefab that can be read but holds bad JSON is still listed.
  prefabsRead_["prefabs/" + name + ".json"] = replayDigest(text);
  nlohmann::json base;
  if (!InputFile::parseJson(text, e.prefabFile, &base, error)) return false;
  if (!base.is_object()) return failIn(error, e.prefabFile, "a prefab file is a JSON object");
  const char* lists[2] = {"components", "children"};
  for (int i = 0; i < 2; ++i)
    if (base.contains(lists[i])) {
      if (!base[lists[i]].is_array())
        return failIn(error, e.prefabFile, std::string("field \"") + lists[i] + "\": expected a list");
      // Counted before the entry's own items are appended below; counting later would credit those
      // to the prefab file in errors.
      e.prefabItems[i] = base[lists[i]].size();
    }
  for (auto& [k, v] : given.items()) {
    if (k == "prefab") continue;
    // Lists are joined, so a component entry of a type the prefab already has adds another
    // component and doesn't change the prefab's. Any other value replaces the prefab's whole:
    // "position": [10, 0, 0] overrides all three numbers.
    if ((k == "components" || k == "children") && base.contains(k) && v.is_array())
      for (auto& x : v) base[k].push_back(x);
    else
      base[k] = v;
  }
  e.values = std::move(base);
  return true;
}

// A field absent from the entry is skipped, so the object keeps the value it was created with.
bool SceneLoader::readObjectFields(const Entry& e, Object& o, std::string* error) {
  const nlohmann::json& j = e.values;
  const std::string path = o.path();
  auto fieldFail = [&](const char* field, const std::string& what) {
    return failIn(error, e.fileOf(field), "object \"" + path + "\", field \"" + field + "\": " + what);
  };
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return fieldFail("tag", "expected a string");
    o.setTag(j["tag"].get<std::string>());
  }
  if (j.contains("layer")) {
    int layer = 0;
    if (!readInt(j["layer"], 0, 31, &layer)) return fieldFail("layer", "expected a whole number 0..31");
    o.setLayer(layer);
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return fieldFail("active", "expected true or false");
    o.setActive(j["active"].get<bool>());
  }
  Vec3 v;
  if (j.contains("position")) {
    // Writes three numbers starting at v.x, so Vec3 must keep x, y and z next to each other in
    // that order.
    if (auto err = readNumbers(j["position"], &v.x, 3); !err.empty()) return fieldFail("position", err);
    o.setLocalPosition(v);
  }
  if (j.contains("rotation")) {
    if (auto err = readNumbers(j["rotation"], &v.x, 3); !err.empty()) return fieldFail("rotation", err + " (degrees)");
    o.setLocalEulerAngles(v);
  }
  if (j.contains("scale")) {
    if (auto err = readNumbers(j["scale"], &v.x, 3); !err.empty()) return fieldFail("scale", err);
    o.setLocalScale(v);
  }
  return true;
}

bool SceneLoader::addComponents(const Entry& e, Object& o, Object* prefabRoot, std::string* error) {
  if (!e.values.contains("components")) return true;
  const std::string path = o.path();
  if (!e.values["components"].is_array())
    return failIn(error, e.fileOf("components"), "object \"" + path + "\", field \"components\": expected a list");
  size_t i = 0;
  for (auto& cj : e.values["components"]) {
    const std::string& file = e.fileOf("components", i++);
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return failIn(error, file, "object \"" + path + "\", field \"components\": every component needs a \"type\"");
    std::string type = cj["type"].get<std::string>();
    const ClassInfoBase* info = registry_.find(type);
    if (!info) return failIn(error, file, "object \"" + path + "\": unknown component " + InputFile::quoted(type));
    Component* c = o.addComponent(info->type());
    // The JSON and the file name are copied because they may belong to createObject's local Entry,
    // which is gone by the time load reads the fields.
    pending_.push_back(std::make_unique<Pending>(Pending{c, cj, prefabRoot, file}));
  }
  return true;
}

bool SceneLoader::createObject(Scene& scene, const nlohmann::json& given, Object* parent, Object* prefabRoot,
                               const std::string& source, const std::string& where, std::string* error, int depth) {
  if (!given.is_object()) return failIn(error, source, where + ": an object entry must be a JSON object");
  // Top-level objects have depth 0, so 64 is the deepest level accepted. Without this limit a
  // prefab listing itself among its children would recurse until the stack ran out.
  if (depth > 64) return failIn(error, source, where + ": objects nested too deep (or a prefab that includes itself)");

  // A prefab entry: the prefab file's object, with this entry's values on top; the
  // entry's components and children come after the prefab's own.
  Entry e(given, source);
  if (e.isPrefab && !mergePrefab(e, where, error)) return false;
  const nlohmann::json& j = e.values;

  // Checked on the merged values and before the object is created, so a misspelled key in either
  // file is an error and not silently ignored.
  for (auto& [k, v] : j.items()) {
    bool known = false;
    for (const char* key : kObjectKeys) known = known || k == key;
    if (!known) return failIn(error, e.fileOf(k), where + ": unknown object field " + InputFile::quoted(k));
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    return failIn(error, e.fileOf("name"), where + ": every object needs a \"name\"");
  std::string name = j["name"].get<std::string>();
  // Both characters have a meaning in references: '/' separates the names in a path and '#' picks
  // one of several components.
  if (name.find('/') != std::string::npos || name.find('#') != std::string::npos)
    return failIn(error, e.fileOf("name"), where + ": object name " + InputFile::quoted(name) + " may not hold '/' or '#'");

  Object* o = scene.createObject(name, parent);
  // Changes only this call's copy, so a nested prefab becomes the root for itself and its
  // descendants, while its siblings keep the outer root.
  if (e.isPrefab) prefabRoot = o;
  if (!readObjectFields(e, *o, error) || !addComponents(e, *o, prefabRoot, error)) return false;
  if (j.contains("children")) {
    const std::string path = o->path();
    if (!j["children"].is_array())
      return failIn(error, e.fileOf("children"), "object \"" + path + "\", field \"children\": expected a list");
    size_t i = 0;
    for (auto& child : j["children"]) {
      // A child written in the prefab file passes that file on as its source, so errors deeper
      // down still name the right file.
      const std::string& file = e.fileOf("children", i);
      if (!createObject(scene, child, o, prefabRoot, file, "object \"" + path + "\", child " + std::to_string(i), error,
                        depth + 1))
        return false;
      ++i;
    }
  }
  return true;
}

bool SceneLoader::load(Scene& scene, const std::string& text, const std::string& file, std::string* error) {
  scenesDir_ = scene.engine().settings().scenesDir;
  // Drops entries left by a load that failed, since they point at components of that load's scene.
  pending_.clear();
  nlohmann::json root;
  if (!InputFile::parseJson(text, file, &root, error)) return false;
  // The comma expression sets the message first and then returns false; the same form is used
  // further down.
  if (!root.is_object()) return *error = file + ": a scene file is a JSON object", false;
  for (auto& [k, v] : root.items())
    if (k != "objects" && !factories_.count(k)) {
      *error = file + ": unknown section " + InputFile::quoted(k);
      return false;
    }
  if (!root.contains("objects") || !root["objects"].is_array())
    return *error = file + ": a scene needs a list \"objects\"", false;

  // Pass 1: every object and component, so that references can find them.
  int i = 0;
  for (auto& oj : root["objects"])
    if (!createObject(scene, oj, nullptr, nullptr, file, "object " + std::to_string(i++), error, 0)) return false;

  // Pass 2: every component's fields.
  for (auto& p : pending_) {
    Component& c = *p->component;
    const ClassInfoBase& info = c.classInfo();
    std::string where = p->file + ": object \"" + c.object().path() + "\", component \"" + info.name() + "\"";
    // Made anew for each component because relativeRoot differs between them.
    LoadContext ctx(scene, registry_);
    ctx.relativeRoot = p->prefabRoot;
    for (auto& [key, value] : p->json.items()) {
      if (key == "type") continue;
      // Handled here for every component type, so it is never looked up among the class's own
      // fields.
      if (key == "enabled") {
        if (!value.is_boolean()) return *error = where + ", field \"enabled\": expected true or false", false;
        c.setEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info.field(key);
      if (!f) return *error = where + ": unknown field " + InputFile::quoted(key), false;
      // A null is refused only for required fields; for others it goes to the field's reader.
      if (value.is_null() && f->required) return *error = where + ", field \"" + key + "\": missing reference", false;
      if (std::string e = f->read(c, value, ctx); !e.empty())
        return *error = where + ", field \"" + key + "\": " + e, false;
    }
    // The loop above sees only keys that are present, so required fields left out altogether are
    // caught here.
    for (auto& f : info.fields())
      if (f.required && !p->json.contains(f.name))
        return *error = where + ", field \"" + f.name + "\": missing reference (" + f.typeName + ")", false;
  }

  // The systems' own sections.
  size_t idx = 0;  // systems were added in factory order
  for (auto& section : order_) {
    SceneSystem* s = idx < scene.systems().size() ? scene.systems()[idx].get() : nullptr;
    // Advances even when the section is absent, to keep names and systems paired. With order
    // "physics", "audio" and a file holding only "audio", the first turn is skipped and the second
    // configures system 1.
    ++idx;
    if (!s || !root.contains(section)) continue;
    if (std::string e = s->configure(root[section]); !e.empty())
      return *error = file + ": section \"" + section + "\": " + e, false;
  }

  // The touch controls define the scene's virtual axes and buttons.
  for (auto& p : pending_)
    if (auto* tc = dynamic_cast<TouchControl*>(p->component)) tc->define(scene.controls());
  // Cleared only now because the touch controls were found through this list, after their fields
  // had been read.
  pending_.clear();
  return true;
}

}  // namespace halvaro
