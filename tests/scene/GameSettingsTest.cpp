// The game's settings file: the shipped one is valid, and every value in the wrong
// form is refused with the file and the field named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "common/GameSettings.h"
#include "tests/GameFiles.h"

namespace halvaro {
namespace {

// The tests change one field of this text at a time, so that a refusal can only come from that
// field.
const char* kValid = R"({
  "applicationId": "com.halvaro.game",
  "storeWebHost": "store.example.com",
  "contactEmail": "makers@halvaro.example",
  "adUnitId": "ca-app-pub-1234567890123456/1234567890",
  "testDeviceId": "0123456789ABCDEF0123456789ABCDEF"
})";

// Gives kValid with one field replaced, added or, for an empty `jsonValue`, removed. The value is
// JSON text, so a string must bring its own quotes, and broken JSON makes the parser throw.
std::string with(const std::string& field, const std::string& jsonValue) {
  nlohmann::json j = nlohmann::json::parse(kValid);
  if (jsonValue.empty()) j.erase(field);
  else j[field] = nlohmann::json::parse(jsonValue);
  return j.dump();
}

TEST(GameSettings, TheShippedFileIsValid) {
  GameSettings s;
  std::string err;
  ASSERT_TRUE(GameSettings::load(test::gameFolders().data + "/settings.json", &s, &err)) << err;
  // The expected links are built from the values just loaded, so this holds whichever id and host
  // the file contains.
  EXPECT_EQ(s.storeLink(), "market://details?id=" + s.applicationId);
  EXPECT_EQ(s.storeWebAddress(), "https://" + s.storeWebHost + "/store/apps/details?id=" + s.applicationId);
}

TEST(GameSettings, AcceptsEachValueInItsForm) {
  GameSettings s;
  std::string err;
  ASSERT_TRUE(GameSettings::parse(kValid, "settings.json", &s, &err)) << err;
  EXPECT_EQ(s.applicationId, "com.halvaro.game");
  EXPECT_EQ(s.contactEmail, "makers@halvaro.example");
  // 11 characters of "ca-app-pub-", 16 digits, the slash and 10 digits make 38.
  EXPECT_EQ(s.adUnitId.size(), 38u);
}

TEST(GameSettings, RefusesValuesInTheWrongForm) {
  struct Case {
    const char* field;
    std::string value;  // JSON; "" leaves the field out
  };
  // The unit id with 15 and 11 digits is still 38 characters long, so checking the total length
  // would let it through. The last id has 154 characters and is otherwise well formed, so only its
  // length can be refused.
  const Case cases[] = {
      {"applicationId", R"("halvaro")"},              // one part only
      {"applicationId", R"("com..halvaro")"},
      {"applicationId", R"("com.1halvaro")"},         // a part starts with a digit
      {"applicationId", R"("com.halvaro-game")"},
      {"applicationId", R"("https://halvaro.example")"},
      {"storeWebHost", R"("https://store.example.com")"},
      {"storeWebHost", R"("store.example.com/apps")"},
      {"storeWebHost", R"("localhost")"},
      {"storeWebHost", R"("-store.example.com")"},
      {"contactEmail", R"("makers")"},
      {"contactEmail", R"("Makers <makers@halvaro.example>")"},
      {"contactEmail", R"("mailto:makers@halvaro.example")"},
      {"contactEmail", R"("makers@halvaro.example?subject=x")"},
      {"contactEmail", R"("a@b@halvaro.example")"},
      {"contactEmail", R"(".makers@halvaro.example")"},
      {"contactEmail", R"("makers@localhost")"},
      {"adUnitId", R"("ca-app-pub-1234567890123456/123456789")"},    // 9-digit unit
      {"adUnitId", R"("ca-app-pub-123456789012345/12345678901")"},   // 15-digit publisher
      {"adUnitId", R"("ca-app-pub-1234567890123456~1234567890")"},
      {"adUnitId", R"("xx-app-pub-1234567890123456/1234567890")"},
      {"testDeviceId", R"("0123456789abcdef0123456789abcdef")"},    // lower case
      {"testDeviceId", R"("0123456789ABCDEF0123456789ABCDE")"},     // 31 digits
      {"testDeviceId", R"("0123456789ABCDEF0123456789ABCDEG")"},
      {"testDeviceId", R"(12345)"},                                  // not a string
      {"contactEmail", ""},                                          // missing
      {"applicationId", "\"com." + std::string(150, 'a') + "\""},  // longer than any store takes
  };
  for (const Case& c : cases) {
    // A fresh object for each case. In most of them the file's applicationId is valid, so finding
    // it empty afterwards shows that the good fields of a refused file are not stored either.
    GameSettings s;
    std::string err;
    EXPECT_FALSE(GameSettings::parse(with(c.field, c.value), "data/settings.json", &s, &err)) << c.value;
    EXPECT_NE(err.find("data/settings.json"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("field \"") + c.field + "\""), std::string::npos) << err;
    EXPECT_TRUE(s.applicationId.empty()) << "nothing is taken from a refused file";
  }
}

TEST(GameSettings, RefusesUnknownFieldsAndBrokenFiles) {
  GameSettings s;
  std::string err;
  // The misspelt field is added beside the valid ones, so nothing is missing and only the unknown
  // name can cause the refusal.
  EXPECT_FALSE(GameSettings::parse(with("contactMail", R"("x@y.example")"), "s.json", &s, &err));
  EXPECT_NE(err.find("unknown field \"contactMail\""), std::string::npos) << err;
  EXPECT_FALSE(GameSettings::parse("{\n  \"applicationId\": ,\n}", "s.json", &s, &err));
  EXPECT_NE(err.find("s.json: not valid JSON at line 2, column 20"), std::string::npos) << err;
  EXPECT_FALSE(GameSettings::load("/nonexistent/settings.json", &s, &err));
  EXPECT_NE(err.find("/nonexistent/settings.json"), std::string::npos) << err;
}

TEST(GameSettings, ARefusedValueIsEchoedEscapedAndShort) {
  GameSettings s;
  std::string err;
  // 10 << 20 is 10,485,760 characters.
  std::string huge(10 << 20, 'x');
  ASSERT_FALSE(GameSettings::parse(with("contactEmail", "\"\\u001b[2J" + huge + "\""), "s.json", &s, &err));
  EXPECT_LT(err.size(), 400u) << "a 10 MB value is not echoed whole";
  // The JSON escape becomes a real escape character when parsed. The message must show it as the
  // visible text \x1b, so that printing the error cannot send a command to the terminal.
  EXPECT_NE(err.find("\"\\x1b[2Jxxx"), std::string::npos) << "control characters are escaped: " << err.substr(0, 200);
  // The 4 are the escape character, "[", "2" and "J" before the run of x. The message gives the
  // full size of the value, 10,485,764 bytes, although it shows only the start.
  EXPECT_NE(err.find(std::to_string(huge.size() + 4) + " bytes"), std::string::npos) << err.substr(0, 200);
}

}  // namespace
}  // namespace halvaro
