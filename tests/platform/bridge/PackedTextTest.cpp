/*
 * Checks the text that VoUtils wrappers pack for the Java side and how they read what comes back.
 * Most tests set an answer or some static state, call a wrapper and look at the latest request
 * JavaBridge recorded for that action number; no request means the wrapper held back. The
 * separators differ between wrappers, so the expected texts pin the exact format. Later tests
 * cover the conditions in front of a send: start(), disabled ads, counters, first-run flags and a
 * press throttle. These live in statics, which the fixture resets, and in a settings store kept in
 * a scratch folder.
 */
#include <functional>
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/Clock.h"

using bridge_test::BridgeTest;

namespace {

using PackedTextTest = BridgeTest;

// One row of the wrapper table: a label for failures, the call to make, and the action and data
// that must be recorded. The defaults describe a plain void call. The tag is compared only in rows
// that expect the callback method.
struct PackedCase {
  const char* what;
  std::function<void()> send;
  int action;
  const char* data;
  JavaBridge::Method method = JavaBridge::Method::VOID;
  int tag = 0;
};

const auto kCallback = JavaBridge::Method::VOID_CALLBACK;

// Does nothing; the table examines the request and gives no answers.
void noAnswer(int, const char*) {}

}  // namespace

// The design resolution equals the frame in these tests: design units are pixels.
TEST_F(PackedTextTest, EveryWrapperSendsItsActionWithItsPackedText) {
  // Some services, showAds and updateMoreGameData among them, log and send nothing before start().
  VoUtils::start();
  // Keeps the channel off the big stores, which is why the firstTimeRating row expects action 22
  // and not 124.
  JavaBridge::setAnswer(126, "HUAWEI");
  // Null is packed differently by different wrappers. sendEMail keeps an empty field, giving
  // "a|b||d", while showMessage drops a null title together with its bar. showMessage3Button keeps
  // the bar of a null title but skips a null button, giving "|x|b1|b3", and umengEvent leaves out
  // a null last value. Floats mostly carry six decimals, as in "60.000000", but showFeedList
  // rounds to two, so 4.126 is sent as "4.13".
  const std::vector<PackedCase> cases = {
      {"openURL", [] { VoUtils::openURL("http://x", false); }, 1, "http://x"},
      {"openURL flag", [] { VoUtils::openURL("http://x", true); }, 1, "http://x|||1"},
      {"openBrightmoor", [] { VoUtils::openBrightmoor("l"); }, 1, "l"},
      {"sendEMail", [] { VoUtils::sendEMail("a", "b", nullptr, "d"); }, 2, "a|b||d"},
      {"showMessageYesNo", [] { VoUtils::showMessageYesNo("t", "x", 9, noAnswer); }, 3, "t|x",
       kCallback, 9},
      {"showMessage", [] { VoUtils::showMessage("hi"); }, 7, "hi", kCallback, -1},
      {"showMessage title", [] { VoUtils::showMessage("T", "hi"); }, 7, "T|hi", kCallback, -1},
      {"showMessage null title", [] { VoUtils::showMessage(nullptr, "hi"); }, 7, "hi", kCallback,
       -1},
      {"facebookUploadPhoto", [] { VoUtils::facebookUploadPhoto("p.png", "t", "id"); }, 8,
       "id|p.png|t"},
      {"richSharePhoto", [] { VoUtils::richSharePhoto("p.png", "t", "a", "b"); }, 8, "|p.png|t"},
      {"showAds", [] { VoUtils::showAds("unit", 'B', 10, 20, 30, 40, 0, engine::Vec2(5, 6)); }, 12,
       "B,10,20,30,40,unit,5,6"},
      {"showAds own placement", [] { VoUtils::showAds("u", 'S', -1, -1, 0, 0, 0, engine::Vec2()); },
       12, "S,-1,-1,0,0,u,0,0"},
      {"hideAds", [] { VoUtils::hideAds(); }, 13, ""},
      {"showMoreGameButton", [] { VoUtils::showMoreGameButton(1, 2, 3, 4, "app", "lnk", 0, 'k'); },
       19, "1,2,3,4,k,app,lnk"},
      {"showMoreGameButtonNew", [] { VoUtils::showMoreGameButtonNew(50, 60, 1, 2, true); }, 19,
       "50,60,1,2,1"},
      {"hideMoreGameButton", [] { VoUtils::hideMoreGameButton(); }, 20, ""},
      {"updateMoreGameData", [] { VoUtils::updateMoreGameData("txt", true, "app"); }, 21,
       "txt,1,app"},
      {"checkRatingOnStartup", [] { VoUtils::checkRatingOnStartup(nullptr, "b", "l", false); }, 22,
       ",b,l,0"},
      {"promptForRating", [] { VoUtils::promptForRating("a", "b", "l", true); }, 23, "a,b,l,1"},
      {"firstTimeRating off store", [] { VoUtils::firstTimeRating("a", "b", "l"); }, 22, "a,b,l,0"},
      {"setMoreGameFolder", [] { VoUtils::setMoreGameFolder("mg/"); }, 24, "mg/"},
      {"showMoreGameDialog", [] { VoUtils::showMoreGameDialog("a", "b"); }, 25, "a,b"},
      {"showMessage3Button", [] { VoUtils::showMessage3Button("x", 4, noAnswer); }, 27, "x",
       kCallback, 4},
      {"showMessage3Button full",
       [] { VoUtils::showMessage3Button(nullptr, "x", "b1", nullptr, "b3", 4, noAnswer); }, 27,
       "|x|b1|b3", kCallback, 4},
      {"showAwardDialog", [] { VoUtils::showAwardDialog("a", "b"); }, 29, "a|b"},
      {"showARCamera",
       [] { VoUtils::showARCamera(6, "t", true, false, true, false, noAnswer, true, "e"); }, 30,
       "t|1|0|1|0|1|e", kCallback, 6},
      {"selectPhotoFromDeviceAlbum", [] { VoUtils::selectPhotoFromDeviceAlbum(2, noAnswer, true); },
       30, "|0|0|0|0|0|OPEN_ALBUM,1", kCallback, 2},
      {"selectPhotoFromDeviceCamera",
       [] { VoUtils::selectPhotoFromDeviceCamera(2, noAnswer, false); }, 30,
       "|0|0|0|0|0|OPEN_CAMERA,0", kCallback, 2},
      {"showChartboost", [] { VoUtils::showChartboost(2); }, 31, "2"},
      {"prepareAdsFullScreen", [] { VoUtils::prepareAdsFullScreen("p"); }, 41, "p"},
      {"showAdsFullScreen", [] { VoUtils::showAdsFullScreen(); }, 42, ""},
      {"umengEvent", [] { VoUtils::umengEvent("ev", "a", "b", nullptr); }, 43, "ev,a,b"},
      {"umengEvent0", [] { VoUtils::umengEvent0("ev"); }, 43, "ev"},
      {"umengEvent1", [] { VoUtils::umengEvent1("ev", "v"); }, 43, "ev,v"},
      {"talkingStartRecord",
       [] { VoUtils::talkingStartRecord(1.f, 0.5f, 2.f, true, 3.f, 8, noAnswer); }, 45,
       "1.000000,0.500000,2.000000,1,3.000000", kCallback, 8},
      {"talkingStopRecord", [] { VoUtils::talkingStopRecord(); }, 46, ""},
      {"talkingStartPlayLast", [] { VoUtils::talkingStartPlayLast(1.5f, 3, noAnswer); }, 47,
       "1.500000", kCallback, 3},
      {"talkingStopPlaying", [] { VoUtils::talkingStopPlaying(true); }, 48, "1"},
      {"clearAllLocalNotifications", [] { VoUtils::clearAllLocalNotifications(); }, 49, ""},
      {"addLocalNotification", [] { VoUtils::addLocalNotification("t", 60.f, true, "x"); }, 50,
       "t|60.000000|1|x"},
      {"showForParentDialog", [] { VoUtils::showForParentDialog("a", "b"); }, 63, "a|b"},
      {"setMoreGameDialogClickCallbackEnabled",
       [] { VoUtils::setMoreGameDialogClickCallbackEnabled(false); }, 83, "0"},
      {"setRateClickCallbackEnabled", [] { VoUtils::setRateClickCallbackEnabled(true); }, 86, "1"},
      {"setMoreGameEventCallbackEnabled", [] { VoUtils::setMoreGameEventCallbackEnabled(); }, 89,
       ""},
      {"playVideo",
       [] {
         // Rectangle values are cut to whole numbers, not rounded: 1.9 is sent as 1.
         VoUtils::playVideo("v.mp4", noAnswer, "i.png", engine::Rect(1.9f, 2, 3, 4),
                            engine::Rect(0, 0, 10, 20));
       },
       90, "v.mp4|i.png|1,2,3,4|0,0,10,20", kCallback, 0},
      {"showOfferwall", [] { VoUtils::showOfferwall(); }, 92, ""},
      {"checkOfferwallRewardOnStartup", [] { VoUtils::checkOfferwallRewardOnStartup(); }, 96, ""},
      {"setChartboostParentControlEnabled", [] { VoUtils::setChartboostParentControlEnabled(); },
       97, ""},
      {"showVerificationDialog", [] { VoUtils::showVerificationDialog(12); }, 108, "12"},
      {"playVibrateEffect", [] { VoUtils::playVibrateEffect(); }, 117, ""},
      {"playUIImpactFeedback", [] { VoUtils::playUIImpactFeedback(2); }, 133, "2"},
      {"showPomelCrossInterstitial", [] { VoUtils::showPomelCrossInterstitial(); }, 135, ""},
      {"showFeedList", [] { VoUtils::showFeedList(1.f, 2.5f, 3.f, 4.126f); }, 139,
       "1.00|||2.50|||3.00|||4.13"},
      {"hideFeedList", [] { VoUtils::hideFeedList(); }, 140, ""},
      {"requestAndroidPermission", [] { VoUtils::requestAndroidPermission(5); }, 6001, "5"},
  };
  for (const PackedCase& c : cases) {
    // Several rows share an action, such as 1, 7, 8 and 30. Without clearing, a wrapper that sent
    // nothing would be judged by an earlier row's request.
    JavaBridge::clearRequests();
    c.send();
    const JavaBridge::Request* request = JavaBridge::lastRequest(c.action);
    ASSERT_NE(request, nullptr) << c.what;
    EXPECT_EQ(request->data, c.data) << c.what;
    EXPECT_EQ(request->method, c.method) << c.what;
    if (c.method == kCallback) {
      EXPECT_EQ(request->tag, c.tag) << c.what;
    }
  }
}

TEST_F(PackedTextTest, QueriesSendTheirActionAndReadTheAnswer) {
  struct Case {
    const char* what;
    int action;
    const char* answer;
    std::function<std::string()> ask;
    const char* expected;
    const char* data = "";
  };
  // The queries do not agree on what counts as yes. "1x" is enough for backPressed,
  // isAdsReallyVisible takes a small "y" as no, and isMoreGameEnabled is on for an empty answer
  // and off for "0". The data column is filled where the query sends an argument along.
  const std::vector<Case> cases = {
      {"backPressed", 32, "1x", [] { return std::to_string(VoUtils::backPressed()); }, "1"},
      {"backPressed no", 32, "", [] { return std::to_string(VoUtils::backPressed()); }, "0"},
      {"isAdsVisible", 36, "Y", [] { return std::to_string(VoUtils::isAdsVisible()); }, "1"},
      {"isAdsReallyVisible", 57, "y", [] { return std::to_string(VoUtils::isAdsReallyVisible()); },
       "0"},
      {"isNetworkAvailable", 64, "Y", [] { return std::to_string(VoUtils::isNetworkAvailable()); },
       "1"},
      {"isMoreGameEnabled off", 79, "0", [] { return std::to_string(VoUtils::isMoreGameEnabled()); },
       "0"},
      {"isMoreGameEnabled", 79, "", [] { return std::to_string(VoUtils::isMoreGameEnabled()); },
       "1"},
      {"getSystemUptime", 80, "42", [] { return std::to_string(VoUtils::getSystemUptime()); },
       "42"},
      {"isOfferwallReady", 93, "1", [] { return std::to_string(VoUtils::isOfferwallReady()); }, "1"},
      {"isWifiNetworkAvailable", 104, "N",
       [] { return std::to_string(VoUtils::isWifiNetworkAvailable()); }, "0"},
      {"getDeviceOSFullname", 106, "Android 9", [] { return VoUtils::getDeviceOSFullname(); },
       "Android 9"},
      {"getCompassBIStyleDeviceType", 107, "phone",
       [] { return VoUtils::getCompassBIStyleDeviceType(); }, "phone"},
      {"getLocalizedString", 114, "Hallo", [] { return VoUtils::getLocalizedString("hello"); },
       "Hallo", "hello"},
      {"isInterstitialReady", 118, "1",
       [] { return std::to_string(VoUtils::isInterstitialReady(1)); }, "1", ""},
      {"hasAndroidPermission", 6000, "Y",
       [] { return std::to_string(VoUtils::hasAndroidPermission({1, 2})); }, "1", "1,2"},
  };
  for (const Case& c : cases) {
    JavaBridge::setAnswer(c.action, c.answer);
    // Clears the record of requests but not the answers, so the one set just above still reaches
    // the query.
    JavaBridge::clearRequests();
    EXPECT_EQ(c.ask(), c.expected) << c.what;
    const JavaBridge::Request* request = JavaBridge::lastRequest(c.action);
    ASSERT_NE(request, nullptr) << c.what;
    EXPECT_EQ(request->method, JavaBridge::Method::RETURN_STRING) << c.what;
    EXPECT_EQ(request->data, c.data) << c.what;
  }
}

TEST_F(PackedTextTest, TheStandInAnswersFromItsSettingsFile) {
  EXPECT_EQ(VoUtils::getPlatformStoreName(), "GooglePlay");
  EXPECT_EQ(VoUtils::getPomelChannel(), "GOOGLE_PLAY");
  EXPECT_TRUE(VoUtils::isNetworkAvailable());
  std::string folder = VoUtils::getTemporaryFolderPath();
  ASSERT_FALSE(folder.empty());
  // Callers can append a file name directly. Reading the last character needs a non-empty string,
  // hence the ASSERT before it.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(folder));
  EXPECT_EQ(VoUtils::getAdsSize('B').width, 728.f);
}

TEST_F(PackedTextTest, KeptNamesAreAskedOnlyUntilKnown) {
  JavaBridge::setAnswer(78, "Store");
  // Called for its side effect: the name is kept in a static, so the changed answer below is not
  // seen. An empty name would not be kept and would be asked for again.
  VoUtils::getPlatformStoreName();
  JavaBridge::setAnswer(78, "Other");
  EXPECT_EQ(VoUtils::getPlatformStoreName(), "Store");
  // One device answer serves several checks: "iPhone5" counts as a small screen but not as a low
  // performance device.
  JavaBridge::setAnswer(33, "iPhone5");
  EXPECT_TRUE(VoUtils::isIPhone5());
  EXPECT_TRUE(VoUtils::isSmallScreen());
  EXPECT_FALSE(VoUtils::isLowPerformanceDevice());
}

TEST_F(PackedTextTest, DesignCoordinatesFollowTheViewScaleAndOrigin) {
  // The old harness goes first. Assigning straight away would build the second while the first
  // still exists, and both work on the one shared director.
  harness_.reset();
  engine::TestHarness::Options options;
  // No border: the height sets a scale of 2 and the wider viewport starts 10 pixels left.
  options.frameSize = engine::Size(2706.f, 1536.f);
  harness_ = std::make_unique<engine::TestHarness>(options);
  auto* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_FLOAT_EQ(view->getScaleX(), 2.f);
  ASSERT_FLOAT_EQ(view->getViewPortRect().origin.x, -10.f);
  // With scale 2 and origin -10, the second argument chooses how often the origin is added to 100
  // * 2: not at all for 1 (200), twice for 2 (180) and once for 0 (190).
  EXPECT_EQ(VoUtils::design2RuntimeX(100, 1), 200);
  EXPECT_EQ(VoUtils::design2RuntimeX(100, 2), 180);
  EXPECT_EQ(VoUtils::design2RuntimeX(100, 0), 190);
  // Lengths take the scale but no origin: 7 * 2 = 14, and on the way back 100 / 2 = 50.
  EXPECT_EQ(VoUtils::design2RuntimeW(7), 14);
  EXPECT_FLOAT_EQ(VoUtils::runtime2DesignH(100), 50.f);
  // The size answer is in pixels and is divided by the scale: 320 / 2 = 160 and 50 / 2 = 25. The
  // form without braces further down does not parse and gives a width of 0.
  JavaBridge::setAnswer(102, "{320,50}");
  engine::Size size = VoUtils::getAdsSize('S');
  EXPECT_FLOAT_EQ(size.width, 160.f);
  EXPECT_FLOAT_EQ(size.height, 25.f);
  JavaBridge::setAnswer(102, "320x50");
  EXPECT_EQ(VoUtils::getAdsSize('S').width, 0.f);
  EXPECT_EQ(sent(102), "S");
  VoUtils::start();
  // The x of -1 is a placement and passes as it is, while 20 becomes 40 and 30 becomes 60. The
  // offset is cut to whole units before scaling, so 5.7 gives 5 * 2 = 10 and not 11.
  VoUtils::showAds("u", 'B', -1, 20, 0, 30, 1, engine::Vec2(5.7f, 6.f));
  EXPECT_EQ(sent(12), "B,-1,40,0,60,u,10,12") << "own placements pass, the offset always converts";
  // A negative x passes unchanged even though an alignment is given. The other three numbers are
  // doubled.
  VoUtils::showMoreGameButton(-5, 10, 3, 4, "a", "l", 2, 'k');
  EXPECT_EQ(sent(19), "-5,20,6,8,k,a,l");
  // Rectangles are scaled without the origin, so an x of 10 becomes 20 and not 10. A null callback
  // is accepted.
  VoUtils::playVideo("v", nullptr, "i", engine::Rect(10, 10, 5, 5), engine::Rect());
  EXPECT_EQ(sent(90), "v|i|20,20,10,10|0,0,0,0");
}

TEST_F(PackedTextTest, ServicesCalledBeforeStartLogAndReturnWithoutEndingTheApp) {
  // Has to exist before the calls, since it receives only the lines logged during its life.
  bridge_test::LogCapture log;
  VoUtils::showAds("u", 'B', 1, 2, 3, 4, 0, engine::Vec2());
  VoUtils::updateMoreGameData("t", true, "app");
  EXPECT_EQ(JavaBridge::lastRequest(12), nullptr);
  EXPECT_EQ(JavaBridge::lastRequest(21), nullptr);
  EXPECT_TRUE(log.contains("showAds: please call ::start"));
  EXPECT_TRUE(log.contains("updateMoreGameData: please call ::start"));
  EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(PackedTextTest, MoreGameDataWithoutAppIdShowsAnErrorFirst) {
  VoUtils::start();
  // A null id does not stop the request: the error box goes out, and the data follows with an
  // empty last field.
  VoUtils::updateMoreGameData("t", false, nullptr);
  EXPECT_EQ(sent(7), "ERROR|please set APPID");
  EXPECT_EQ(sent(21), "t,0,");
  VoUtils::updateMoreGameData("t", false, "debug_appid");
  EXPECT_EQ(sent(21), "t,0,debug_appid");
}

TEST_F(PackedTextTest, DisabledAdsSendNothingButKeepTheLastY) {
  VoUtils::start();
  VoUtils::setAdsDisabled(true);
  VoUtils::showAds("u", 'B', 1, 77, 3, 4, 0, engine::Vec2());
  VoUtils::showChartboost(1);
  VoUtils::prepareAdsFullScreen("p");
  // The record has not been cleared since set-up, so this also shows that start() itself sends
  // nothing.
  EXPECT_TRUE(JavaBridge::requests().empty());
  // The position is stored ahead of the disabled check, so code that lays itself out by it reads
  // the same value with or without ads.
  EXPECT_EQ(VoUtils::getAdsLastPosY(), 77);
  EXPECT_FALSE(VoUtils::isInterstitialReady(0));
}

TEST_F(PackedTextTest, WrongAlignmentsOfTheNewMoreGameButtonSendNothing) {
  bridge_test::LogCapture log;
  // The third argument, 0, is the wrong one; the table above passes 1 there. start() was not
  // called, so the log text is what shows that the alignment check refused the call.
  VoUtils::showMoreGameButtonNew(1, 1, 0, 1, false);
  EXPECT_EQ(JavaBridge::lastRequest(19), nullptr);
  EXPECT_TRUE(log.contains("Wrong Alignment Parameter for showMoreGameButtonNew."));
}

TEST_F(PackedTextTest, FirstTimeRatingUsesItsOwnActionOnTheBigStores) {
  for (const char* channel : {"GOOGLE_PLAY", "CAFE_BAZAAR"}) {
    // A channel name that is already kept is not asked for again, so writing the static is enough
    // to choose the store.
    VoUtils::s_pomelChannel = channel;
    JavaBridge::clearRequests();
    VoUtils::firstTimeRating("a", nullptr, "l");
    // The null text keeps its place as an empty field. This action has three fields, without the
    // closing flag that action 22 carries.
    EXPECT_EQ(sent(124), "a,,l") << channel;
  }
}

TEST_F(PackedTextTest, PackageNamesTakeTheChannelSuffixOnce) {
  struct Case {
    const char* channel;
    const char* base;
    const char* expected;
  };
  // The second row already ends in ".mi" and must not become ".mi.mi". The suffix cannot be
  // derived from the channel name, as OPPO shows, and GOOGLE_PLAY adds none.
  const Case cases[] = {
      {"XIAOMI", "com.pomel.cook", "com.pomel.cook.mi"},
      {"XIAOMI", "com.pomel.cook.mi", "com.pomel.cook.mi"},
      {"GOOGLE_PLAY", "com.pomel.cook", "com.pomel.cook"},
      {"OPPO", "a", "a.nearme.gamecenter"},
      {"HUAWEI_GAME", "a", "a.game.huawei"},
      {"MMY", "a", "a.mmy"},
  };
  for (const Case& c : cases) {
    VoUtils::s_pomelChannel = c.channel;
    EXPECT_EQ(VoUtils::getFullPackageName(c.base), c.expected) << c.channel;
  }
}

TEST_F(PackedTextTest, InterstitialGateShowsWhenTheCountReachesEveryOrIsForced) {
  VoUtils::start();
  std::vector<int> shownAt;
  for (int call = 1; call <= 9; ++call) {
    // Without this, the request of call 3 would still be found after the later calls that show
    // nothing.
    JavaBridge::clearRequests();
    VoUtils::showChartboost(3, call == 4, false, 0);
    if (JavaBridge::lastRequest(31)) shownAt.push_back(call);
  }
  // Calls 1 and 2 only count; call 3 reaches three, shows and starts the count again. The forced
  // call 4 restarts it too, so the next show is call 7. If it did not, call 6 would already show.
  EXPECT_EQ(shownAt, (std::vector<int>{3, 4, 7}));
}

TEST_F(PackedTextTest, InterstitialGateStillShowsOnceTheCountHasPassedEvery) {
  // The count ran up under a larger `every`; a smaller one must not wait for a forced show.
  VoUtils::showChartboost(5, false, false, 0);
  VoUtils::showChartboost(5, false, false, 0);
  VoUtils::showChartboost(5, false, false, 0);
  JavaBridge::clearRequests();
  // The count stands at 3 and this call makes it 4, already past 2. A test for equality would not
  // match here or on later calls.
  VoUtils::showChartboost(2, false, false, 0);
  EXPECT_EQ(sent(31), "0");
}

TEST_F(PackedTextTest, FirstRunFlagsChangeOncePerStart) {
  auto* settings = engine::UserDefault::getInstance();
  EXPECT_TRUE(VoUtils::isInstallRun());
  VoUtils::start();
  // A second start() in the same process must not count as another run. The s_started flag guards
  // this, so clearing it further down acts as a restart that keeps the stored settings.
  VoUtils::start();
  EXPECT_FALSE(VoUtils::isInstallRun());
  EXPECT_TRUE(VoUtils::isFirstRunAfterInstall()) << "the first process after install";
  // The key is still absent, so the true just read is not a stored value. The next process's
  // start() is what turns it to false.
  EXPECT_FALSE(settings->hasKey("isFirstRunAfterInstall"));
  VoUtils::s_started = false;  // the next process
  VoUtils::start();
  EXPECT_FALSE(VoUtils::isFirstRunAfterInstall());
}

TEST_F(PackedTextTest, StartUpInterstitialWaitsForTheSecondProcess) {
  VoUtils::start();
  // Still the first process after install, so nothing is sent.
  VoUtils::showChartboostOnAppStartup(false, true, false, 1);
  EXPECT_EQ(JavaBridge::lastRequest(31), nullptr);
  VoUtils::s_started = false;
  VoUtils::start();
  // Differs from the sending call below in its two leading flags alone, so with both set nothing
  // goes out even in the second process.
  VoUtils::showChartboostOnAppStartup(true, true, false, 1);
  EXPECT_EQ(JavaBridge::lastRequest(31), nullptr);
  VoUtils::showChartboostOnAppStartup(false, false, false, 1);
  EXPECT_EQ(sent(31), "1");
  // Start-up sends "1" and resume sends "2", so the check cannot be met by the request left over
  // from the call above.
  VoUtils::showChartboostOnAppResume(false, false, 1);
  EXPECT_EQ(sent(31), "2");
}

TEST_F(PackedTextTest, PlayButtonNeverShowsOnTheFirstPressAndThrottlesPresses) {
  VoUtils::start();
  auto* settings = engine::UserDefault::getInstance();
  // The first press just clears the stored flag. It also starts the 3000 ms window that the next
  // press falls into.
  VoUtils::showChartboostOnPlayButton(false, false, false, 1);
  EXPECT_FALSE(settings->getBoolForKey("isFirstPlay", true));
  EXPECT_EQ(JavaBridge::lastRequest(31), nullptr);
  engine::Clock::advance(1.0);
  VoUtils::showChartboostOnPlayButton(false, false, false, 1);
  EXPECT_EQ(JavaBridge::lastRequest(31), nullptr) << "within 3000 ms nothing happens";
  // An ignored press must not move the count towards a show either.
  EXPECT_EQ(VoUtils::s_interstitialCounter, 0);
  // This makes 3.5 s since the first press but only 2.5 s since the ignored one. The show below
  // therefore proves that an ignored press does not restart the window.
  engine::Clock::advance(2.5);
  VoUtils::showChartboostOnPlayButton(false, false, false, 1);
  EXPECT_EQ(sent(31), "1");
}

TEST_F(PackedTextTest, PermissionListsRoundTripThroughText) {
  // A trailing comma ends the last number and opens no new one. An empty field in the middle reads
  // as 0, but an empty text gives an empty list and not one zero.
  EXPECT_EQ(VoUtils::str2Permission("1,2,"), (std::vector<int>{1, 2}));
  EXPECT_EQ(VoUtils::str2Permission("1,,2"), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(VoUtils::str2Permission(""), std::vector<int>());
  EXPECT_EQ(VoUtils::permission2Str({1, 2}), "1,2");
  EXPECT_EQ(VoUtils::permission2Str({}), "");
}

TEST_F(PackedTextTest, FolderListingsAskTheJavaLayerOutsidePrivateStorage) {
  // The names are parted by bars. The last piece, "tail", has no bar after it and does not appear
  // in the result.
  JavaBridge::setAnswer(28, "a.png|b.png|tail");
  std::vector<std::string> files{"z"};
  VoUtils::getFolderFiles("/sdcard/pics", files, ".png", 2);
  EXPECT_EQ(sent(28), "/sdcard/pics|.png");
  // The names are joined to the folder and put in front of the existing entries one by one, so
  // b.png ends up before a.png and "z" stays last.
  EXPECT_EQ(files, (std::vector<std::string>{"/sdcard/pics/b.png", "/sdcard/pics/a.png", "z"}));
}

TEST_F(PackedTextTest, PrivateFoldersAreReadDirectly) {
  std::vector<std::string> files{"z"};
  // A path under /data/data does not go to the Java layer, not even as a fallback when the folder
  // cannot be opened.
  VoUtils::getFolderFiles("/data/data/no.such.app", files, ".png", 1);
  EXPECT_EQ(files, std::vector<std::string>{"z"}) << "an unopenable folder leaves the list alone";
  EXPECT_EQ(JavaBridge::lastRequest(28), nullptr);
}
