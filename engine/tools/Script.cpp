/*
 * Turns a text timeline into lines sorted by time and plays them against a running engine. parse()
 * settles the grammar, so the code that acts on a line converts its arguments without testing them
 * again. A frame takes two calls: runInputs() before it lifts the last taps, moves the glides and
 * acts on due lines, and runChecks() after it evaluates print and expect. Both walk the same list
 * with a cursor of their own, and done() needs both at the end. A failure while running is
 * recorded and the script goes on.
 */
#include "engine/tools/Script.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

#include "engine/base/InputFile.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/tools/Inspector.h"
#include "engine/ui/Button.h"

namespace halvaro {

namespace {
// "VALUE" compares the printed form; ">= N", "<= N", "> N", "< N" compare numbers.
bool meets(const std::string& value, const std::string& want) {
  // The two-character operators come first: tried after ">", the want ">= 5" would match ">" and
  // leave "= 5", which strtod reads as 0.
  for (const char* op : {">=", "<=", ">", "<"}) {
    size_t n = std::strlen(op);
    if (want.compare(0, n, op) != 0) continue;
    char* end = nullptr;
    double have = std::strtod(value.c_str(), &end);
    // A value that does not start with a number, such as "true", meets no comparison.
    if (end == value.c_str()) return false;
    double limit = std::strtod(want.c_str() + n, nullptr);
    if (op[0] == '>') return n == 2 ? have >= limit : have > limit;
    return n == 2 ? have <= limit : have < limit;
  }
  return value == want;
}

const char* kVerbs[] = {"press", "release", "axis", "click", "call", "print", "expect",
                        "pointer", "touch", "lift", "scroll"};

// How many arguments each verb needs, and which of them (from the first) are numbers.
struct Arity {
  // Arguments after the first `need` are optional but still checked: pointer has need 2 and
  // numbers 3, so a glide time must be a number when given. A verb without an entry needs one
  // argument of any form.
  const char* verb;
  size_t need, numbers;
};
constexpr Arity kArity[] = {{"axis", 2, 0}, {"expect", 2, 0}, {"pointer", 2, 3}, {"touch", 3, 4},
                            {"lift", 1, 1}, {"scroll", 1, 1}};

// A whole word as a finite number ("nan", "inf", "1e400" and "2x" are not).
bool readNumber(const std::string& word, double* out) {
  char* end = nullptr;
  double d = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || *end || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

// Pixels, seconds, finger numbers and wheel steps: finite, and small enough for a float
// or an int.
bool isNumber(const std::string& s) {
  double d = 0;
  return readNumber(s, &d) && std::fabs(d) <= 1e6;
}

// Script positions count from the top-left; the core's raw input from the bottom-left.
Vec2 fromTopLeft(Engine& engine, float x, float y) { return Vec2(x, engine.input().raw().screenSize.y - y); }

// The pointer goes into the fingers vector, so it is good only until a finger is added or removed.
RawInput::Finger* fingerOf(RawInput& raw, int id) {
  for (auto& f : raw.fingers)
    if (f.id == id) return &f;
  return nullptr;
}
// Seconds of slack for frame times summed in floating point: a line at 0.3 still runs when the
// clock says 0.2999999.
constexpr double kEpsilon = 1e-6;
}  // namespace

bool Script::loadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!InputFile::read(path, &text, error)) return false;
  return parse(text, path, error);
}

// Stops at the first bad line with "file:line: reason" in *error, which must not be null; the
// lines before it are already in lines_ by then.
bool Script::parse(const std::string& text, const std::string& file, std::string* error) {
  file_ = file;
  std::stringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // The cut is made before the words are split, so no argument can hold a '#'. Blank and comment
    // lines are skipped below but still counted, which keeps the numbers in messages right.
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::stringstream ls(raw);
    std::string timeText;
    if (!(ls >> timeText)) continue;
    auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
    Line line{0, "", {}, "", number, 0};
    if (!readNumber(timeText, &line.time) || line.time < 0 || line.time > kMaxSeconds)
      return *error = where() + "a line starts with a time in seconds (0.." + std::to_string(int(kMaxSeconds)) +
                      "), not " + InputFile::quoted(timeText),
             false;
    if (!(ls >> line.verb) || std::find(std::begin(kVerbs), std::end(kVerbs), line.verb) == std::end(kVerbs))
      return *error = where() + "unknown action " + InputFile::quoted(line.verb) +
                      " (press, release, axis, click, call, print, expect, pointer, touch, lift, scroll)",
             false;
    std::string word;
    while (ls >> word) line.args.push_back(word);
    size_t need = 1, numbers = 0;
    for (const Arity& a : kArity)
      if (line.verb == a.verb) need = a.need, numbers = a.numbers;
    if (line.args.size() < need) return *error = where() + "\"" + line.verb + "\" needs more arguments", false;
    for (size_t i = 0; i < numbers && i < line.args.size(); ++i)
      if (!isNumber(line.args[i]))
        return *error = where() + "\"" + line.verb + "\" takes numbers of at most 1e6, not " + InputFile::quoted(line.args[i]), false;
    // Handled apart from kArity because the number is the second argument, and that table counts
    // numbers from the first. A value of 3 becomes 1.
    if (line.verb == "axis") {
      double value = 0;
      if (!readNumber(line.args[1], &value))
        return *error = where() + "axis value " + InputFile::quoted(line.args[1]) + " is not a number", false;
      line.axisValue = static_cast<float>(std::clamp(value, -1.0, 1.0));  // an axis reads -1..1
    }
    // Cut from the raw line instead of joined from the words, so spacing inside the text survives:
    // "expect A.b  two  words" gives "two  words". The trim also drops the '\r' of a Windows line
    // end.
    if (line.args.size() > 1) {
      std::string all = raw.substr(raw.find(line.verb) + line.verb.size());
      size_t first = all.find(line.args[0]);
      line.rest = all.substr(first + line.args[0].size());
      line.rest.erase(0, line.rest.find_first_not_of(" \t"));
      line.rest.erase(line.rest.find_last_not_of(" \t\r") + 1);
    }
    lines_.push_back(std::move(line));
  }
  // Stable, so lines with the same time run in file order. Both cursors index this sorted order.
  std::stable_sort(lines_.begin(), lines_.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return true;
}

// The added "0 " supplies the time parse() demands. The count of lines refuses an action with a
// line break that would parse as two. A call runs at once here, where runInputs() would post it.
bool Script::perform(Engine& engine, const std::string& action) {
  Script one;
  std::string error;
  if (!one.parse("0 " + action, "replay", &error) || one.lines_.size() != 1) {
    Log::error(error.empty() ? "replay: not an action: " + action : error);
    return false;
  }
  one.act(one.lines_[0], engine);
  return one.failures_.empty();
}

// Only the grammar is tested, with no engine at hand: an unknown button or component passes here
// and fails in perform().
bool Script::checkAction(const std::string& action, std::string* error) {
  Script one;
  std::string why;
  if (one.parse("0 " + action, "", &why) && one.lines_.size() == 1) return true;
  if (why.starts_with(":1: ")) why.erase(0, 4);  // the one line's place says nothing here
  *error = "not a script action " + InputFile::quoted(action) + (why.empty() ? "" : ": " + why);
  return false;
}

// The time is cut to six characters: 2.5 prints as "2.5000", 12.5 as "12.500".
void Script::fail(const Line& line, const std::string& why) {
  failures_.push_back(file_ + ":" + std::to_string(line.number) + ": at " + std::to_string(line.time).substr(0, 6) +
                      " s: " + why);
  Log::error(failures_.back());
}

void Script::runInputs(double now, Engine& engine) {
  // The taps of the last frame lift now.
  auto& fingers = engine.input().raw().fingers;
  // The exchange empties the list first, so the clicks run below start a new one and their fingers
  // stay down until the next call.
  for (int id : std::exchange(tapping_, {}))
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [id](auto& f) { return f.id == id; }), fingers.end());
  // Glides move before the new lines act, so a line that redirects a finger starts from where it
  // is now.
  runGlides(now, engine);
  for (size_t i = nextInput_; i < lines_.size(); ++i) {  // lines before nextInput_ have run
    const Line& l = lines_[i];
    if (l.time > now + kEpsilon) break;
    if (isCheck(l)) continue;
    // The lambda keeps this Script and an index, so the Script must live, and lines_ stay
    // unchanged, until the engine has run it. The text passed along is an action in the form
    // perform() reads.
    if (l.verb == "call")
      engine.post([this, i, &engine] { act(lines_[i], engine); },  // inside the frame, after the HUD's presses
                  l.verb + " " + l.args[0] + (l.rest.empty() ? "" : " " + l.rest));
    else
      act(l, engine);  // before the frame's input capture
    nextInput_ = i + 1;
  }
  // Steps over due checks after the last input; otherwise done() would stay false for a script
  // ending in "expect".
  while (nextInput_ < lines_.size() && isCheck(lines_[nextInput_]) && lines_[nextInput_].time <= now + kEpsilon)
    ++nextInput_;
}

void Script::runChecks(double now, Engine& engine, std::ostream& out) {
  // The cursor moves in the loop's increment, so the `continue`s below advance it too and no check
  // runs twice.
  for (size_t i = nextCheck_; i < lines_.size() && lines_[i].time <= now + kEpsilon; ++i, nextCheck_ = i) {
    const Line& l = lines_[i];
    if (!isCheck(l)) continue;
    std::string value, err;
    // An expression that cannot be evaluated is a failure for print as well as expect.
    if (!evaluateExpression(*engine.scene(), l.args[0], &value, &err)) {
      fail(l, err);
      continue;
    }
    if (l.verb == "print") {
      out << l.args[0] << " = " << value << "\n";
    } else if (!meets(value, l.rest)) {
      bool comparison = l.rest[0] == '<' || l.rest[0] == '>';
      fail(l, "expected " + l.args[0] + (comparison ? " " : " = ") + l.rest + ", got " + value);
    }
  }
}

void Script::runGlides(double now, Engine& engine) {
  RawInput& raw = engine.input().raw();
  for (auto it = glides_.begin(); it != glides_.end();) {
    // The share of the way covered: a glide from 5 to 5.5 s is at 0.5 when now is 5.25. The 1e-9
    // keeps a span of zero from dividing by zero.
    const double k = std::clamp((now - it->start) / std::max(it->end - it->start, 1e-9), 0.0, 1.0);
    const Vec2 at = glm::mix(it->from, it->to, static_cast<float>(k));
    if (it->finger < 0) raw.pointer = at;
    else if (auto* f = fingerOf(raw, it->finger)) f->position = at;
    // Dropped only after the end position is set. The glide of a lifted finger moves nothing and
    // expires here.
    it = k >= 1 ? glides_.erase(it) : std::next(it);
  }
}

void Script::point(const Line& l, Engine& engine) {
  RawInput& raw = engine.input().raw();
  if (l.verb == "scroll") {
    raw.scroll += std::stof(l.args[0]);
    return;
  }
  const int finger = l.verb == "pointer" ? -1 : std::stoi(l.args[0]);
  if (l.verb == "lift") {
    auto f = std::find_if(raw.fingers.begin(), raw.fingers.end(), [&](auto& x) { return x.id == finger; });
    if (f == raw.fingers.end()) return fail(l, "no finger " + l.args[0] + " is down");
    raw.fingers.erase(f);
    return;
  }
  // A touch has the finger number first, so its coordinates start one argument later.
  const size_t xi = finger < 0 ? 0 : 1;
  const Vec2 to = fromTopLeft(engine, std::stof(l.args[xi]), std::stof(l.args[xi + 1]));
  const float seconds = l.args.size() > xi + 2 ? std::stof(l.args[xi + 2]) : 0;
  // One glide at most per finger or pointer: a new position replaces a move still under way.
  std::erase_if(glides_, [&](const Glide& g) { return g.finger == finger; });
  Vec2 from = to;
  if (finger < 0) {
    from = raw.pointer;
  } else if (auto* f = fingerOf(raw, finger)) {
    from = f->position;
  } else {
    raw.fingers.push_back({finger, to});  // a new finger lands where it is put
  }
  // Timed from the line's own time, not the frame's, so a late frame does not delay the arrival.
  if (seconds > 0) glides_.push_back(Glide{finger, from, to, l.time, l.time + seconds});
  else if (finger < 0) raw.pointer = to;
  else fingerOf(raw, finger)->position = to;
}

void Script::act(const Line& l, Engine& engine) {
  Scene& scene = *engine.scene();
  const std::string& name = l.args[0];
  if (l.verb == "pointer" || l.verb == "touch" || l.verb == "lift" || l.verb == "scroll") {
    point(l, engine);
  } else if (l.verb == "press" || l.verb == "release") {
    bool down = l.verb == "press";
    // A virtual button hides a key of the same name.
    if (scene.controls().defines(name)) {
      scene.controls().setScriptButton(name, down);
    } else if (auto key = keyFromName(name)) {
      engine.input().raw().keys[key->code] = down;
    } else {
      fail(l, "no virtual button or key named \"" + name + "\"");
    }
  } else if (l.verb == "axis") {
    if (!scene.controls().defines(name)) fail(l, "no virtual axis named \"" + name + "\"");
    scene.controls().setScriptAxis(name, l.axisValue);
  } else if (l.verb == "click") {
    // A finger's tap at the button's centre: down in this frame, up in the next, through
    // the input capture, the HUD and its hit test, as a player's finger goes.
    const std::string* arg = l.args.size() > 1 ? &l.rest : nullptr;
    // An object path wins over an operation name. With an argument given, only buttons bound with
    // that same argument match.
    std::vector<Button*> matches;
    if (Object* o = scene.find(name))  // a button's object path
      if (Button* b = o->getComponent<Button>()) matches.push_back(b);
    if (matches.empty())
      for (Button* b : scene.findComponents<Button>())
        if (b->bindsOperation(name, arg)) matches.push_back(b);
    if (matches.empty()) return fail(l, "no button bound to \"" + name + "\" and no button object at that path");
    std::string firstWhy;
    for (Button* b : matches) {
      Vec2 at;
      std::string why;
      if (engine.aimAtButton(b->object(), &at, &why)) {
        const int id = kFirstScriptFinger + static_cast<int>(l.number);
        engine.input().raw().fingers.push_back({id, at});
        tapping_.push_back(id);
        return;
      }
      // When no match can be tapped, the first one's reason is reported.
      if (firstWhy.empty()) firstWhy = "button \"" + b->object().path() + "\" " + why;
    }
    fail(l, "click refused: " + firstWhy);
  } else if (l.verb == "call") {
    size_t dot = name.find('.');
    if (dot == std::string::npos) return fail(l, "call needs Component.Operation");
    std::string type = name.substr(0, dot), op = name.substr(dot + 1);
    const ClassInfoBase* info = scene.registry().find(type);
    if (!info) return fail(l, "no component type \"" + type + "\"");
    Component* target = nullptr;
    // Takes the first match in the scene's object order, then in the object's component order.
    for (Object* o : scene.allObjects()) {
      for (auto& c : o->components())
        if (info->matches(*c)) {
          target = c.get();
          break;
        }
      if (target) break;
    }
    if (!target) return fail(l, "no " + type + " in the scene");
    std::string err;
    if (!target->call(op, l.args.size() > 1 ? &l.rest : nullptr, &err)) fail(l, err);
  }
}

}  // namespace halvaro
