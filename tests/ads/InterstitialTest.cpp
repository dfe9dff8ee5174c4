// Interstitials: the run's manager (prepare, load, show, close) and the scenes'
// prepare and show components with the house card on screen.
#include "ads/LanzarIntersticial.h"
#include "engine/platform/AdsInterstitialManager.h"
#include "tests/scene/GameTestContext.h"

namespace halvaro::test {
namespace {

const std::string kUnit = "ca-app-pub-1234567890123456/1234567890";
const std::string kOtherUnit = "ca-app-pub-1234567890123456/9999999999";

// Walks one card through its whole life: unknown, loading, ready, shown, closed and loading again.
TEST(AdsInterstitialManager, ShowsOnlyWhatWasPreparedAndHasLoaded) {
  double now = 0;
  // The manager reads its time through this lambda, which holds `now` by reference, so the test
  // moves the clock by assignment and never waits.
  AdsInterstitialManager ads([&] { return now; });
  EXPECT_FALSE(ads.firstInterstitialKey());
  ads.showInterstitial(kUnit);
  EXPECT_FALSE(ads.showing()) << "nothing prepared yet";

  ads.prepareInterstitial(kUnit);
  ASSERT_EQ(ads.firstInterstitialKey(), kUnit);
  now = AdsInterstitialManager::kLoadSeconds * 0.9;
  ads.showInterstitial(kUnit);
  EXPECT_FALSE(ads.showing()) << "still loading";

  // Exactly kLoadSeconds after the prepare is enough: the bound is inclusive.
  now = AdsInterstitialManager::kLoadSeconds;
  ads.showInterstitial(kUnit);
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(ads.timesShown(), 1);
  ads.close();
  EXPECT_FALSE(ads.showing());
  ads.showInterstitial(kUnit);
  EXPECT_FALSE(ads.showing()) << "a seen card loads afresh";
  // The clock has stood still since the card was shown, so one more full load time makes it ready
  // without a second prepare.
  now += AdsInterstitialManager::kLoadSeconds;
  ads.showInterstitial(kUnit);
  EXPECT_TRUE(ads.showing());
}

// The first key stays the first unit prepared, and every request keeps a copy of the test device
// settings that held when it was made.
TEST(AdsInterstitialManager, KeepsTheFirstPreparedAndTheTestDevices) {
  // A start other than zero, so that startedAt is seen to come from the clock and not from a
  // default.
  double now = 5;
  AdsInterstitialManager ads([&] { return now; });
  ads.setTestDevices(true, {"0123456789ABCDEF0123456789ABCDEF"});
  ads.prepareInterstitial(kUnit);
  now = 5.5;
  ads.prepareInterstitial(kUnit);  // held already: no new load, no restart of the first
  ads.setTestDevices(false, {});
  ads.prepareInterstitial(kOtherUnit);
  EXPECT_EQ(ads.firstInterstitialKey(), kUnit);
  // Three prepares leave two requests, since the repeated kUnit adds none.
  ASSERT_EQ(ads.requests().size(), 2u);
  EXPECT_EQ(ads.requests()[0].adUnitId, kUnit);
  EXPECT_EQ(ads.requests()[0].startedAt, 5);
  EXPECT_TRUE(ads.requests()[0].emulatorIsTestDevice);
  EXPECT_EQ(ads.requests()[0].testDevices, std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
  EXPECT_FALSE(ads.requests()[1].emulatorIsTestDevice) << "each request with the devices set at the time";
  // A malformed unit id is dropped without a request.
  ads.prepareInterstitial("not-a-unit");
  EXPECT_EQ(ads.requests().size(), 2u);
}

// Level1's own components do the preparing and showing here; the test only steps frames and
// presses.
TEST(Interstitials, PreparedAtSceneStartAndShownFromAButton) {
  GameTestContext game;
  game.loadScene("Level1");
  AdsInterstitialManager& ads = game.services().interstitials();
  EXPECT_FALSE(ads.firstInterstitialKey()) << "nothing before the scene starts";
  // The first step starts the scene's components, and with them the one request.
  game.step();
  ASSERT_EQ(ads.requests().size(), 1u);
  EXPECT_EQ(ads.requests()[0].adUnitId, testSettings().adUnitId);
  EXPECT_TRUE(ads.requests()[0].emulatorIsTestDevice);
  EXPECT_EQ(ads.requests()[0].testDevices, std::vector<std::string>{testSettings().testDeviceId});

  Canvas* card = game.find<Canvas>("Interstitial");
  auto* show = game.first<LanzarIntersticial>();
  game.inFrame([&] { show->MostrarInterstcial(); });
  EXPECT_FALSE(card->enabled()) << "pressed before it has loaded: nothing shows";

  // The early press is not remembered: once the load time has passed, the button has to be pressed
  // again.
  game.simulate(AdsInterstitialManager::kLoadSeconds);
  game.inFrame([&] { show->MostrarInterstcial(); });
  EXPECT_TRUE(card->enabled());
  game.click("Interstitial/Card/Close");
  EXPECT_FALSE(card->enabled());
  EXPECT_FALSE(ads.showing());
}

TEST(Interstitials, ShowingBeforeAnyWasPreparedDoesNothing) {
  GameTestContext game;
  game.loadScene("MenuNiveles");  // no scene so far prepared one
  game.step();
  // Added by hand, so a show component exists while the manager still holds no unit at all.
  auto* show = game.object("Progress")->addComponent<LanzarIntersticial>();  // as any scene could hold it
  game.inFrame([&] { show->MostrarInterstcial(); });
  EXPECT_FALSE(game.services().interstitials().showing());
  EXPECT_FALSE(game.find<Canvas>("Interstitial")->enabled());
}

// The card and the held unit belong to the run and not to a scene, so both must survive a scene
// change.
TEST(Interstitials, TheCardOutlivesTheSceneThatOpenedIt) {
  GameTestContext game;
  game.loadScene("Level1");
  // The extra 0.1 s leaves room for the prepare, which comes only once the scene has started.
  game.simulate(AdsInterstitialManager::kLoadSeconds + 0.1);
  game.object("Panels/WinPanel")->setActive(true);
  game.click("Panels/WinPanel/Box/Menu");  // shows the card, then loads the level menu
  game.step();
  ASSERT_EQ(game.scene().name(), "MenuNiveles");
  EXPECT_TRUE(game.find<Canvas>("Interstitial")->enabled());
  game.loadScene("Level1");
  game.step();
  EXPECT_EQ(game.services().interstitials().requests().size(), 1u) << "the same unit is held across scenes";
}

}  // namespace
}  // namespace halvaro::test
