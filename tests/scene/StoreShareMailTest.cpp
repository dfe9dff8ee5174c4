// The main menu's store, share, e-mail and quit buttons, through the platform layer.
#include "scene/ShareApp.h"
#include "scene/email.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

// Clicks the main menu's buttons and reads back what reached the platform layer: opened URLs,
// share calls, clipboard text and the quit request. The fixture loads the menu afresh for each
// test, so these records start empty and can be compared whole. URL escaping and the desktop
// clipboard are tested without a scene, by calling email and ShareSheet directly.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.loadScene("MainMenu");
    game.step();
  }
  const std::vector<std::string>& urls() { return game.engine->platform().openedUrls(); }
  GameTestContext game;
};

TEST_F(MainMenuTest, RateOpensTheStorePage) {
  game.click("MenuCanvas/Rate");
  // Comparing the whole list also proves that one click opens just one address.
  EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=com.halvaro.test"});
}

TEST_F(MainMenuTest, EmailOpensTheExactMailLink) {
  game.click("MenuCanvas/Email");
  EXPECT_EQ(urls(), std::vector<std::string>{"mailto:makers@halvaro.example?subject=About%20Halvaro"
                                             "&body=I%20would%20like%20contact%20to%20you%20for%3a"});
}

TEST(MyEscapeURL, EncodesEachByte) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The literal "gr\xc3\xba" "a" is split because a hex escape takes in every hex digit that
  // follows: unsplit, \xbaa would be read as one value too large for a char.
  const Case cases[] = {
      {"", ""},
      {"About Halvaro", "About%20Halvaro"},
      {"a+b", "a%2bb"},             // a '+' of the input is escaped, not taken for a space
      {"  ", "%20%20"},
      {"for:", "for%3a"},
      {"()*-._~", "()*-._~"},       // kept as they are
      {"AZaz09", "AZaz09"},
      {"a&b=c?d/e#f%", "a%26b%3dc%3fd%2fe%23f%25"},
      {"\xc3\xa9", "%c3%a9"},       // é: each UTF-8 byte, lower-case hex
      {"gr\xc3\xba" "a", "gr%c3%baa"},
      {"\t\n\x7f", "%09%0a%7f"},    // control bytes
  };
  for (const Case& c : cases) EXPECT_EQ(email::MyEscapeURL(c.in), c.out) << "input \"" << c.in << "\"";
}

TEST_F(MainMenuTest, ShareRecordsTheIntentCallsInOrder) {
  game.click("MenuCanvas/Share");
  const std::string web = "https://store.example.com/store/apps/details?id=com.halvaro.test";
  const std::string body = "I share this wonderfull app + " + web + " ";
  using Call = ShareSheet::Call;
  // The "#1" names the created object, and the same handle is the argument of startActivity, which
  // ties the extras to the intent that is sent.
  const std::vector<Call> expected = {
      {"android.content.Intent#1", "new", {}},
      {"android.content.Intent#1", "setAction", {"android.intent.action.SEND"}},
      {"android.content.Intent#1", "setType", {"text/plain"}},
      {"android.content.Intent#1", "putExtra", {"android.intent.extra.SUBJECT", "Halvaro"}},
      {"android.content.Intent#1", "putExtra", {"android.intent.extra.TEXT", body}},
      {"currentActivity", "startActivity", {"android.content.Intent#1"}},
  };
  ShareSheet& sheet = game.services().shareSheet();
  EXPECT_EQ(sheet.calls(), expected);
  ShareApp* share = game.first<ShareApp>();
  ASSERT_EQ(share->shareBody().back(), ' ');
  // The assertion above has fixed the last character as a space, so the one before it must differ
  // for the space to be single.
  EXPECT_NE(share->shareBody()[share->shareBody().size() - 2], ' ') << "exactly one space at the end";
  EXPECT_EQ(share->shareBody(), body);
  EXPECT_EQ(sheet.clipboardText(), "Halvaro\n" + body) << "headless: the copy is recorded";
}

TEST_F(MainMenuTest, ShareShowsCopiedToClipboardForAWhile) {
  Object* notice = game.object("MenuCanvas/Notice");
  ASSERT_FALSE(notice->activeSelf());
  game.click("MenuCanvas/Share");
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(notice->getComponent<Text>()->text, "Copied to clipboard");
  game.simulate(1);
  EXPECT_TRUE(notice->activeSelf());
  // Three seconds have now passed since the click, so the notice lasts more than one second and at
  // most three.
  game.simulate(2);
  EXPECT_FALSE(notice->activeSelf());
  game.click("MenuCanvas/Share");  // a second share shows it again
  EXPECT_TRUE(notice->activeSelf());
}

TEST(ShareSheet, OnTheDesktopTheClipboardIsWrittenOnce) {
  ShareSheet sheet;
  // Sends the copied text to the writer set below; in headless mode the sheet records it instead.
  sheet.headless = false;
  std::vector<std::string> written;
  sheet.setClipboardWriter([&](const std::string& t) {
    written.push_back(t);
    return true;
  });
  auto intent = sheet.newObject(ShareSheet::kIntentClass);
  sheet.call(intent, "setAction", {sheet.staticString(ShareSheet::kIntentClass, "ACTION_SEND")});
  sheet.call(intent, "setType", {"text/plain"});
  sheet.call(intent, "putExtra", {sheet.staticString(ShareSheet::kIntentClass, "EXTRA_SUBJECT"), "S"});
  sheet.call(intent, "putExtra", {sheet.staticString(ShareSheet::kIntentClass, "EXTRA_TEXT"), "T "});
  // This call does the copying: subject "S", a line break, then the text "T " with its trailing
  // space kept. The calls before it only fill the intent, so the writer runs once.
  sheet.call(sheet.currentActivity(), "startActivity", intent);
  EXPECT_EQ(written, std::vector<std::string>{"S\nT "});
  EXPECT_EQ(sheet.noticeCount(), 1);

  // A clipboard that refuses: no notice claims a copy.
  sheet.setClipboardWriter([](const std::string&) { return false; });
  // The same intent is sent again, so the only difference is the writer's false, and the count
  // stays at the 1 from the first copy.
  sheet.call(sheet.currentActivity(), "startActivity", intent);
  EXPECT_EQ(sheet.noticeCount(), 1);
}

TEST_F(MainMenuTest, QuitAsksThePlatformToEndTheGame) {
  // Checked before the click, so the true afterwards can only come from the button.
  EXPECT_FALSE(game.engine->platform().quitRequested());
  game.click("MenuCanvas/Quit");
  EXPECT_TRUE(game.engine->platform().quitRequested());
}

TEST_F(MainMenuTest, PlayOpensTheLevelMenu) {
  game.click("MenuCanvas/Play");
  EXPECT_EQ(game.scene().name(), "MenuNiveles");
}

}  // namespace
}  // namespace halvaro::test
