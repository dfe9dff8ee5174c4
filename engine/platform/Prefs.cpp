#include "engine/platform/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "engine/scene/Log.h"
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

void Prefs::load() {
  if (file_.empty() || !fs::exists(file_)) return;
  std::ifstream in(file_);
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  std::string problem;
  if (j.is_discarded() || !j.is_object()) problem = "not a JSON object";
  else
    for (auto& [k, v] : j.items()) {
      if (v.is_number_integer()) values_[k] = v.get<int>();  // the sound keys are kept
      else if (problem.empty()) problem = "the value of \"" + k + "\" is not an integer";
      else problem += "; so is that of \"" + k + "\"";
    }
  if (problem.empty()) return;
  // Keep the damaged file for whoever wants to look at it; go on with what was sound.
  std::string aside = file_ + ".corrupt";
  std::error_code ec;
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

bool Prefs::save() const {
  if (file_.empty()) return true;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  fs::path path(file_);
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::string tmp = file_ + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = f && std::fflush(f) == 0 && ok;
  ok = f && fsync(fileno(f)) == 0 && ok;
  if (f) std::fclose(f);
  if (ok) {
    fs::rename(tmp, file_, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    Log::error("stored settings could not be saved to " + file_);
  }
#ifdef __EMSCRIPTEN__
  if (ok) web::persistStoredFiles();  // the browser keeps files only once written through
#endif
  return ok;
}

}  // namespace halvaro
