// A level's best time and stars in the stored settings, under keys of our own
// ("LevelBestMs<n>", "LevelStars<n>", n = 1 for the first level); the level progress key
// is never touched. A stored value that cannot be a record (a time not above zero or
// beyond 100 hours, stars outside 1..3) is refused with one warning naming the store
// and the key, and reads as absent; the other keys stay as they are.
#pragma once

#include <string>

namespace halvaro {

class Prefs;

struct LevelRecord {
  int bestMs = 0;  // best time, milliseconds; 0: none yet (or refused)
  int stars = 0;   // stars of that time, 1..3; 0: none yet (or refused)
};

class LevelRecordStore {
 public:
  static constexpr int kMaxMs = 100 * 3600 * 1000;  // longer than anyone plays a level

  static std::string bestTimeKey(int level) { return "LevelBestMs" + std::to_string(level); }
  static std::string starsKey(int level) { return "LevelStars" + std::to_string(level); }

  // One to three stars: 3 at or under the three-star par, 2 at or under the two-star
  // par, else 1 (seconds).
  static int starsFor(float seconds, float parThree, float parTwo);

  static LevelRecord read(const Prefs& prefs, int level);

  // Stores a finished run when it beats the stored best (or there is none);
  // returns the record that now stands.
  static LevelRecord offer(Prefs& prefs, int level, int ms, int stars);

  // Filled stars for `stars`, empty ones up to three.
  static std::string starsText(int stars);

  // "1:05.3" (minutes, seconds, tenths).
  static std::string formatTime(float seconds);
};

}  // namespace halvaro
