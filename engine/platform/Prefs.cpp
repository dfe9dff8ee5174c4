#include "engine/platform/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/base/InputFile.h"
#include "engine/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"
#endif

namespace halvaro {

namespace fs = std::filesystem;

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/halvaro";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/halvaro";
  return ".halvaro";
}

Prefs::Prefs(std::string file) : file_(std::move(file)) { load(); }

namespace {
constexpr size_t kMaxStoreBytes = size_t(1) << 20;  // a store of a few keys is a few hundred bytes
constexpr int kMaxCorruptCopies = 100;

// The first of "<file>.corrupt", "<file>.corrupt.1", ... that does not exist yet, so
// that one damaged file never replaces another kept earlier.
std::string freeCorruptName(const std::string& file) {
  std::error_code ec;
  std::string name = file + ".corrupt";
  for (int i = 1; i < kMaxCorruptCopies && fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++i)
    name = file + ".corrupt." + std::to_string(i);
  return name;
}
}  // namespace

void Prefs::load() {
  std::error_code ec;
  if (file_.empty() || fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;
  std::string text, problem;
  nlohmann::json j;
  if (!InputFile::read(file_, &text, &problem, kMaxStoreBytes)) {
    Log::warning("stored settings " + problem + "; starting with none");
    return;  // not ours to move (a folder, a device): left where it is
  }
  if (!InputFile::parseJson(text, file_, &j, &problem, 4)) {
    problem = problem.substr(file_.size() + 2);
  } else if (!j.is_object()) {
    problem = "not a JSON object";
  } else {
    for (auto& [k, v] : j.items()) {
      int value = 0;
      if (readInt(v, INT_MIN, INT_MAX, &value)) values_[k] = value;  // the sound keys are kept
      else if (problem.empty()) problem = "the value of " + InputFile::quoted(k) + " is not an integer within int range";
      else problem += "; so is that of " + InputFile::quoted(k);
    }
  }
  if (problem.empty()) return;
  // Keep the damaged file for whoever wants to look at it; go on with what was sound.
  std::string aside = freeCorruptName(file_);
  fs::rename(file_, aside, ec);
  Log::warning("stored settings " + file_ + " are damaged (" + problem + "); moved to " + aside + ", " +
               (values_.empty() ? "starting with none" : "keeping the " + std::to_string(values_.size()) + " sound keys"));
  if (!values_.empty()) save();
}

int Prefs::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Prefs::deleteAll() {
  values_.clear();
  save();
}

void Prefs::replaceAll(std::map<std::string, int> values) {
  values_ = std::move(values);
  save();
}

bool Prefs::save() const {
  if (file_.empty()) return true;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  fs::path path(file_);
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string tmp = file_ + ".tmp";
  // The first step that fails says why (errno); the store is replaced only by a
  // complete, synced file.
  std::string why;
  auto step = [&](bool done, const char* what) {
    if (!done && why.empty()) why = std::string(what) + ": " + std::strerror(errno);
    return done;
  };
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = step(f != nullptr, "cannot create the temporary file");
  ok = ok && step(std::fwrite(text.data(), 1, text.size(), f) == text.size(), "cannot write");
  ok = ok && step(std::fflush(f) == 0, "cannot write");
  ok = ok && step(fsync(fileno(f)) == 0, "cannot sync");
  if (f) ok = step(std::fclose(f) == 0, "cannot write") && ok;
  if (ok) {
    fs::rename(tmp, file_, ec);
    if (ec && why.empty()) why = "cannot replace the file: " + ec.message();
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    // One warning per run of failures: a read-only or full disk does not flood the log.
    if (!failing_) Log::warning("stored settings could not be saved to " + file_ + " (" + why + "); the game goes on");
  }
  failing_ = !ok;
#ifdef __EMSCRIPTEN__
  if (ok) web::persistStoredFiles();  // the browser keeps files only once written through
#endif
  return ok;
}

}  // namespace halvaro
