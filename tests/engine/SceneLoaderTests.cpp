/*
 * Loads scenes from JSON and checks either the objects that come out or the message that explains
 * a refusal. Most scenes are passed as text, which messages call test.json; tests of prefabs and
 * special files write a folder first and set it as scenesDir before the engine is made. Messages
 * are matched by fragments, so their wording may change around the file, object, component and
 * field they must name. A refused scene must leave the engine without one.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "SceneTestContext.h"
#include "engine/base/InputFile.h"

namespace halvaro::test {

TEST(SceneLoader, ReadsEveryKindOfField) {
  SceneTestContext t;
  // Root carries two Recorders so that references can be told apart: "Root" means the first and
  // "Root#1" the second, counted from 0. Kid is inactive, and the reference to it must resolve all
  // the same.
  t.load(R"({ "objects": [
    { "name": "Root", "tag": "Choque", "layer": 10, "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Recorder", "tag": "r0" }, { "type": "Recorder", "tag": "r1" } ],
      "children": [ { "name": "Kid", "active": false } ] },
    { "name": "F", "components": [ { "type": "AllFields", "b": true, "i": 7, "f": 2.5, "s": "hi",
        "v": [1, 2, 3], "q": [-68, 0, 0], "c": [255, 185, 0, 255], "k": "LeftShift",
        "obj": "Root/Kid", "rec": "Root#1", "list": ["Root", "Root#1"] } ] } ] })");
  AllFields* f = t.find<AllFields>("F");
  ASSERT_NE(f, nullptr);
  Object* root = t.scene().find("Root");
  EXPECT_EQ(root->tag(), "Choque");
  EXPECT_EQ(root->layer(), 10);
  EXPECT_FALSE(t.scene().find("Root/Kid")->activeSelf());
  EXPECT_TRUE(f->b);
  EXPECT_EQ(f->i, 7);
  EXPECT_FLOAT_EQ(f->f, 2.5f);
  EXPECT_EQ(f->s, "hi");
  EXPECT_EQ(f->v, Vec3(1, 2, 3));
  // The x angle of -68 comes back as 292, since angles are read back in the range from 0 to 360.
  EXPECT_NEAR(eulerFromQuat(f->q).x, 292, 1e-3);
  EXPECT_EQ(f->c, (Color32{255, 185, 0, 255}));
  EXPECT_EQ(keyName(f->k), "LeftShift");
  EXPECT_EQ(f->obj.get(), t.scene().find("Root/Kid"));
  EXPECT_EQ(f->rec->tag, "r1");
  // Stops here on a wrong size, because the next line indexes the list.
  ASSERT_EQ(f->list.size(), 2u);
  EXPECT_EQ(f->list[0]->tag, "r0");
}

// A field value nested `levels` deep, far past what the loader accepts.
const char* deeplyNested(int levels) {
  // Static, so the returned pointer stays valid after the call, as the table keeps only the
  // pointer. A second call would overwrite the text of the first, which is why one row at most can
  // use it.
  static std::string text;
  text = R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "s": )" + std::string(levels, '[') +
         std::string(levels, ']') + " } ] } ] }";
  return text.c_str();
}

// Each bad file must be refused with a message holding all these words.
struct BadScene {
  // Not owned: the text must live until the tests have run, as string literals and the static
  // buffer above do.
  const char* json;
  std::vector<const char*> words;
};
// GoogleTest calls this to show the parameter. It prints the last word, so the list must hold at
// least one.
void PrintTo(const BadScene& b, std::ostream* os) { *os << b.words.back(); }

class SceneLoaderErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneLoaderErrors, NameTheFileObjectComponentAndField) {
  SceneTestContext t;
  std::string err = t.loadError(GetParam().json);
  EXPECT_NE(err.find("test.json"), std::string::npos) << err;
  // The words may stand in any order, and each missing one is reported with the whole message.
  for (const char* w : GetParam().words) EXPECT_NE(err.find(w), std::string::npos) << "missing \"" << w << "\" in: " << err;
  EXPECT_EQ(t.engine->scene(), nullptr) << "a bad scene does not start";
}

// The rows differ in where a number fails. 1e400 is too big even for a double, so the parser
// refuses it with a line; 1e39 is a fine double but beyond a float's 3.4e38, so the field is
// named. 4294967298 is 2^32 + 2: cut to 32 bits it would pass as 2, a valid layer or color part. A
// null reference fails like an absent one. Tests are named by row index, so a row put in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderErrors,
    ::testing::Values(
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder", "speed": 1 } ] } ] })",
                 {"\"A\"", "Recorder", "unknown field \"speed\""}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "Rocket" } ] } ] })",
                 {"\"A\"", "unknown component \"Rocket\""}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "i": 1.5 } ] } ] })",
                 {"AllFields", "field \"i\"", "integer"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "k": "Hyper" } ] } ] })",
                 {"field \"k\"", "unknown key"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "c": [300, 0, 0, 0] } ] } ] })",
                 {"field \"c\"", "0..255"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "rec": "Nowhere" } ] } ] })",
                 {"field \"rec\"", "no object at path \"Nowhere\""}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "rec": "A" } ] } ] })",
                 {"field \"rec\"", "has no Recorder"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "NeedsRef" } ] } ] })",
                 {"NeedsRef", "field \"target\"", "missing reference"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "NeedsRef", "target": null } ] } ] })",
                 {"field \"target\"", "missing reference"}},
        BadScene{R"({ "objects": [ { "name": "A", "layer": 40 } ] })", {"\"A\"", "field \"layer\"", "0..31"}},
        BadScene{R"({ "objects": [ { "name": "A", "colour": 1 } ] })", {"unknown object field \"colour\""}},
        BadScene{R"({ "objects": [ { "name": "A", "position": [1, 2] } ] })", {"field \"position\"", "3 numbers"}},
        BadScene{R"({ "objects": [ { "tag": "x" } ] })", {"needs a \"name\""}},
        BadScene{R"({ "objects": [ { "name": "A" } ], "weather": {} })", {"unknown section \"weather\""}},
        BadScene{"{ \"objects\": [ { \"name\": \"A\", } ] }", {"not valid JSON", "line 1"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "Button", "onClick": [
                   { "target": "A", "component": "Recorder", "operation": "Fly" } ] } ] } ] })",
                 {"field \"onClick\"", "no operation \"Fly\""}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" }, { "type": "Button", "onClick": [
                   { "target": "A", "component": "Recorder", "operation": "Say" } ] } ] } ] })",
                 {"field \"onClick\"", "takes a string argument"}},
        // Numbers that do not fit the field's type are refused, not rounded or wrapped.
        BadScene{R"({ "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })", {"number out of range", "line 1"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "f": 1e39 } ] } ] })",
                 {"field \"f\"", "float range"}},
        BadScene{R"({ "objects": [ { "name": "A", "scale": [1, -1e39, 1] } ] })", {"field \"scale\"", "float range"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "i": 4294967298 } ] } ] })",
                 {"field \"i\"", "int range"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "i": 18446744073709551615 } ] } ] })",
                 {"field \"i\"", "int range"}},
        BadScene{R"({ "objects": [ { "name": "A", "layer": 4294967298 } ] })", {"field \"layer\"", "0..31"}},
        BadScene{R"({ "objects": [ { "name": "A", "components": [ { "type": "AllFields", "c": [4294967298, 0, 0] } ] } ] })",
                 {"field \"c\"", "0..255"}},
        BadScene{deeplyNested(200000), {"nested deeper than", "line 1, column"}},
        // What the file holds is echoed with its control characters escaped.
        BadScene{"{ \"objects\": [ { \"name\": \"A\", \"col\\u0007our\": 1 } ] }", {"\"col\\x07our\""}}),
    [](const ::testing::TestParamInfo<BadScene>& param) { return "case" + std::to_string(param.index); });

TEST(SceneLoader, RefusesSceneNamesThatAreNotPlainFileNames) {
  SceneTestContext t;
  // These names could lead out of the scenes folder or name no file, so they must be turned down
  // for their form, whatever is on the disk.
  for (const char* name : {"../x", "a/b", "..", "", "x/../../etc/passwd"}) {
    std::string err;
    EXPECT_FALSE(t.engine->loadScene(name, &err)) << name;
    EXPECT_NE(err.find("refused"), std::string::npos) << name << ": " << err;
  }
  std::string err;
  // A plain name passes the check of its form and fails only at the lookup, hence the different
  // message.
  EXPECT_FALSE(t.engine->loadScene("NoSuchScene", &err));
  EXPECT_NE(err.find("no such scene"), std::string::npos) << err;
}

TEST(SceneLoader, PrefabsBringTheirObjectsAndRelativeReferences) {
  std::string dir = ::testing::TempDir() + "halvaro_prefabs";
  // The prefab is found by its bare name, "Pair", in the prefabs folder under scenesDir.
  std::filesystem::create_directories(dir + "/prefabs");
  std::ofstream(dir + "/prefabs/Pair.json") << R"({ "name": "Pair", "children": [
      { "name": "One", "components": [ { "type": "Recorder", "tag": "one" } ] },
      { "name": "Two", "components": [ { "type": "AllFields", "rec": "./One", "obj": "." } ] } ] })";
  // The folder has to be in the settings before the context is built from them.
  EngineSettings s;
  s.scenesDir = dir;
  SceneTestContext t(s);
  // Two copies of one prefab hold objects of the same names, so a reference resolved to the first
  // match in the scene would tie Right to Left's Recorder.
  t.load(R"({ "objects": [ { "prefab": "Pair", "name": "Left", "position": [-5, 0, 0] },
                           { "prefab": "Pair", "name": "Right", "position": [5, 0, 0] } ] })");
  AllFields* right = t.find<AllFields>("Right/Two");
  ASSERT_NE(right, nullptr);
  // "./One" is written inside Two yet finds Two's sibling: relative paths start at the root of the
  // prefab copy, not at the object that holds the component.
  EXPECT_EQ(right->rec.get(), t.find<Recorder>("Right/One"));
  // For the same reason "." is the copy's root, under the name "Right" that the scene gave it.
  EXPECT_EQ(right->obj.get(), t.scene().find("Right"));
  EXPECT_EQ(t.scene().find("Left")->position(), Vec3(-5, 0, 0));
}

// A scenes folder of its own, with prefabs, for one test.
struct ScenesDir {
  explicit ScenesDir(const std::string& name) : dir(::testing::TempDir() + name) {
    // Empties the folder first, so links, pipes and files of an earlier run cannot get in the way
    // of making them again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/prefabs");
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a scene is loaded from it.
  void write(const std::string& file, const std::string& text) const { std::ofstream(dir + "/" + file) << text; }
  // Takes the JSON text of a scene, not its name. Each call builds a new engine on this folder, so
  // no case depends on what an earlier one loaded.
  std::string loadError(const std::string& scene) const {
    EngineSettings s;
    s.scenesDir = dir;
    SceneTestContext t(s);
    return t.loadError(scene);
  }
  std::string dir;
};

TEST(SceneLoader, ErrorsInsideAPrefabNameThePrefabFile) {
  ScenesDir d("halvaro_prefab_errors");
  d.write("prefabs/Broken.json", "{ \"name\": \"B\",\n  \"children\": [ { \"name\": \"C\" }, ] }");
  // Both lists have the wrong type: a number and an object. Adding the scene's own entries to them
  // must give an error that blames the prefab.
  d.write("prefabs/Flat.json", R"({ "name": "F", "components": 3, "children": {} })");
  // The fault sits in a child, so the message has to give the path "T/K" within the prefab and not
  // just its root.
  d.write("prefabs/Typo.json", R"({ "name": "T", "children": [ { "name": "K",
      "components": [ { "type": "Recorder", "speeed": 1 } ] } ] })");
  d.write("prefabs/Huge.json", R"({ "name": "H", "position": [0, 1e400, 0] })");
  d.write("prefabs/Layered.json", R"({ "name": "L", "layer": 99 })");
  struct Case {
    const char* scene;
    std::vector<std::string> words;
  };
  // The last two cases use prefabs with a fault of their own, yet the scene is blamed. The child Z
  // with "colour" comes from the scene, and the scene's layer "top" takes the place of the
  // prefab's 99, so the 99 is not what gets reported.
  for (const Case& c : std::vector<Case>{
           {R"({ "objects": [ { "prefab": "Broken" } ] })", {"prefabs/Broken.json", "not valid JSON", "line 2, column"}},
           // The scene adds to a prefab list that is not one.
           {R"({ "objects": [ { "prefab": "Flat", "components": [ { "type": "Recorder" } ] } ] })",
            {"prefabs/Flat.json", "field \"components\"", "expected a list"}},
           {R"({ "objects": [ { "prefab": "Flat", "children": [ { "name": "X" } ] } ] })",
            {"prefabs/Flat.json", "expected a list"}},
           {R"({ "objects": [ { "prefab": "Typo" } ] })", {"prefabs/Typo.json", "\"T/K\"", "unknown field \"speeed\""}},
           {R"({ "objects": [ { "prefab": "Huge" } ] })", {"prefabs/Huge.json", "number out of range", "line 1"}},
           {R"({ "objects": [ { "prefab": "Layered" } ] })", {"prefabs/Layered.json", "\"L\", field \"layer\""}},
           // What the scene itself adds to a prefab is the scene's own fault.
           {R"({ "objects": [ { "prefab": "Typo", "children": [ { "name": "Z", "colour": 1 } ] } ] })",
            {"test.json", "unknown object field \"colour\""}},
           {R"({ "objects": [ { "prefab": "Layered", "layer": "top" } ] })", {"test.json", "field \"layer\""}},
       }) {
    std::string err = d.loadError(c.scene);
    for (const std::string& w : c.words) EXPECT_NE(err.find(w), std::string::npos) << "missing " << w << " in: " << err;
  }
}

TEST(SceneLoader, ReadsOnlyRegularFilesOfBoundedSize) {
  ScenesDir d("halvaro_special_files");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a loader
  // that opened it that way would hang.
  ASSERT_EQ(mkfifo((d.dir + "/Pipe.json").c_str(), 0600), 0);
  // The link has an ordinary name but leads to a device that never ends, so the check must look at
  // the target, and a size limit based on the reported size would not help.
  std::filesystem::create_symlink("/dev/zero", d.dir + "/Zero.json");
  std::filesystem::create_symlink("/dev/zero", d.dir + "/prefabs/Zero.json");
  std::filesystem::create_directories(d.dir + "/Folder.json");
  // One byte over the limit, the smallest size that must be refused.
  d.write("Big.json", std::string(InputFile::kDefaultMaxBytes + 1, ' '));
  // This scene is a regular file itself; the refusal has to come from the prefab it names.
  d.write("UsesZero.json", R"({ "objects": [ { "prefab": "Zero" } ] })");
  EngineSettings s;
  s.scenesDir = d.dir;
  SceneTestContext t(s);
  for (const char* name : {"Pipe", "Zero", "Folder", "UsesZero"}) {
    std::string err;
    EXPECT_FALSE(t.engine->loadScene(name, &err)) << name;  // returns at once: nothing blocks or reads forever
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << name << ": " << err;
  }
  std::string err;
  // Big is a regular file, so it passes the check of its kind and is stopped by its size, with
  // another message.
  EXPECT_FALSE(t.engine->loadScene("Big", &err));
  EXPECT_NE(err.find("larger than"), std::string::npos) << err;
}

}  // namespace halvaro::test
