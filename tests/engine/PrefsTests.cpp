/*
 * Exercises the preference store through real files: every test starts from an emptied folder,
 * writes or damages prefs.json, and then opens further Prefs objects on the same path to see what
 * reached the disk. Warnings are caught by swapping the log sink for a lambda that refers to a
 * local vector, so the old sink must go back before that vector is gone.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneTestContext.h"

namespace halvaro::test {

namespace fs = std::filesystem;

namespace {
std::string freshDir(const char* name) {
  std::string dir = ::testing::TempDir() + name;
  // Leftovers of an earlier run, such as a .corrupt copy, would change the names and values the
  // tests expect.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(Prefs, KeepValuesAcrossRunsAndWipesThemAll) {
  std::string file = freshDir("halvaro_prefs_a") + "/prefs.json";
  {
    Prefs p(file);
    EXPECT_FALSE(p.hasKey("CurrentLvlMaxKey"));
    EXPECT_EQ(p.getInt("CurrentLvlMaxKey", 7), 7);
    p.setInt("CurrentLvlMaxKey", 3);
    p.setInt("Other", -2);
  }
  Prefs again(file);
  EXPECT_EQ(again.getInt("CurrentLvlMaxKey"), 3);
  EXPECT_EQ(again.getInt("Other"), -2);
  again.deleteAll();
  // The new store reads the disk while `again` is still open, so deleteAll must have written its
  // result by itself.
  EXPECT_FALSE(Prefs(file).hasKey("CurrentLvlMaxKey"));
  EXPECT_FALSE(fs::exists(file + ".tmp")) << "the temporary file is renamed over the store";
}

TEST(Prefs, ADamagedFileIsMovedAsideWithOneWarning) {
  // 4294967298 is 2^32 + 2 and would become 2 if cut to 32 bits; -2147483649 is one below the
  // smallest int.
  for (const char* damage : {"{\"CurrentLvlMaxKey\": 3", "\x01\x02garbage", "{\"CurrentLvlMaxKey\": \"three\"}", "[]",
                             "{\"CurrentLvlMaxKey\": 4294967298}", "{\"CurrentLvlMaxKey\": -2147483649}",
                             "{\"CurrentLvlMaxKey\": 1e400}", "{\"CurrentLvlMaxKey\": [[[[[[[[1]]]]]]]]}"}) {
    std::string file = freshDir("halvaro_prefs_b") + "/prefs.json";
    std::ofstream(file) << damage;
    std::vector<std::string> warnings;
    auto old = Log::setSink([&](LogLevel l, const std::string& m) {
      if (l == LogLevel::Warning) warnings.push_back(m);
    });
    Prefs p(file);
    // The sink goes back before the checks, since a failing ASSERT leaves the test at once.
    Log::setSink(old);
    EXPECT_FALSE(p.hasKey("CurrentLvlMaxKey")) << damage;
    ASSERT_EQ(warnings.size(), 1u) << damage;
    EXPECT_NE(warnings[0].find(file), std::string::npos);
    EXPECT_EQ(slurp(file + ".corrupt"), damage) << "the damaged file is kept for inspection";
    p.setInt("CurrentLvlMaxKey", 1);
    EXPECT_EQ(Prefs(file).getInt("CurrentLvlMaxKey"), 1);
  }
}

TEST(Prefs, AFailedSaveIsReportedAndKeepsTheOldFile) {
  std::string dir = freshDir("halvaro_prefs_c");
  std::string file = dir + "/prefs.json";
  Prefs(file).setInt("CurrentLvlMaxKey", 2);
  // A folder where the temporary file must go makes the save fail.
  fs::create_directories(file + ".tmp");
  // A file inside keeps the folder from being removed as an empty one.
  std::ofstream(file + ".tmp/keep") << "x";
  std::vector<std::string> warnings;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l >= LogLevel::Warning) warnings.push_back(m);
  });
  Prefs p(file);
  p.setInt("CurrentLvlMaxKey", 5);
  p.setInt("CurrentLvlMaxKey", 6);
  EXPECT_FALSE(p.save());
  Log::setSink(old);
  ASSERT_EQ(warnings.size(), 1u) << "one warning for a disk that keeps refusing";
  EXPECT_NE(warnings[0].find(file), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Is a directory"), std::string::npos) << "says why: " << warnings[0];
  EXPECT_EQ(p.getInt("CurrentLvlMaxKey"), 6) << "the game goes on with what it has";
  // With the obstacle gone, a fresh store reads the 2 written before it, while `p` still holds 6.
  fs::remove_all(file + ".tmp");
  EXPECT_EQ(Prefs(file).getInt("CurrentLvlMaxKey"), 2) << "the stored value survives a failed save";
}

TEST(Prefs, EachDamagedFileKeepsItsOwnCopy) {
  std::string file = freshDir("halvaro_prefs_d") + "/prefs.json";
  for (const char* damage : {"first", "second", "third"}) {
    std::ofstream(file) << damage;
    Prefs p(file);
  }
  // The first copy takes the plain name and later ones count up from .1, so no copy overwrites
  // another.
  EXPECT_EQ(slurp(file + ".corrupt"), "first");
  EXPECT_EQ(slurp(file + ".corrupt.1"), "second");
  EXPECT_EQ(slurp(file + ".corrupt.2"), "third");
}

}  // namespace halvaro::test
