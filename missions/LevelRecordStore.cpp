#include "missions/LevelRecordStore.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/platform/Prefs.h"
#include "engine/base/Log.h"

namespace halvaro {

namespace {
// The stored value of `key` when it lies within lo..hi; 0 (with one warning) when it
// does not; 0 when absent.
int readChecked(const Prefs& prefs, const std::string& key, int lo, int hi) {
  if (!prefs.hasKey(key)) return 0;
  int v = prefs.getInt(key);
  if (v >= lo && v <= hi) return v;
  Log::warning("stored settings " + (prefs.file().empty() ? std::string("(in memory)") : prefs.file()) +
               ": key \"" + key + "\" holds " + std::to_string(v) + ", not a level record (" +
               std::to_string(lo) + ".." + std::to_string(hi) + "); ignored");
  return 0;
}
}  // namespace

int LevelRecordStore::starsFor(float seconds, float parThree, float parTwo) {
  if (seconds <= parThree) return 3;
  if (seconds <= parTwo) return 2;
  return 1;
}

LevelRecord LevelRecordStore::read(const Prefs& prefs, int level) {
  return {readChecked(prefs, bestTimeKey(level), 1, kMaxMs), readChecked(prefs, starsKey(level), 1, 3)};
}

LevelRecord LevelRecordStore::offer(Prefs& prefs, int level, int ms, int stars) {
  assert(stars >= 1 && stars <= 3);
  LevelRecord old = read(prefs, level);
  ms = std::clamp(ms, 1, kMaxMs);
  // Stars only grow: a better time never earns fewer of them with the same pars.
  LevelRecord now{old.bestMs != 0 && old.bestMs <= ms ? old.bestMs : ms, std::max(stars, old.stars)};
  if (now.bestMs != old.bestMs) prefs.setInt(bestTimeKey(level), now.bestMs);
  if (now.stars != old.stars) prefs.setInt(starsKey(level), now.stars);
  return now;
}

std::string LevelRecordStore::starsText(int stars) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
  return s;
}

std::string LevelRecordStore::formatTime(float seconds) {
  // Past the longest record (a clock run on by huge frame times) as the longest; NaN as 0.
  const float shown = seconds > 0 ? std::min(seconds, kMaxMs / 1000.0f) : 0.0f;
  const int tenths = static_cast<int>(std::floor(shown * 10));  // >= 0
  // "m:ss.t", written by hand: the HUD clock shows it every frame.
  const int secondsPart = tenths / 10 % 60;
  std::string out = std::to_string(tenths / 600);
  out += ':';
  out += static_cast<char>('0' + secondsPart / 10);
  out += static_cast<char>('0' + secondsPart % 10);
  out += '.';
  out += static_cast<char>('0' + tenths % 10);
  return out;
}

}  // namespace halvaro
