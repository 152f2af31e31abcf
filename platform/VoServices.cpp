/*
 * Turns requests for advertisements, more games, ratings and device facts into numbered bridge
 * calls, with the arguments packed into one string and the answers read back as text. start() must
 * run before showAds and updateMoreGameData, which otherwise only log; it also moves on the stored
 * first-run flags that the start-up interstitial consults. The interstitial triggers share one
 * counter, and a single flag holds back banners, full-screen ads and interstitials. Store, channel
 * and device type are kept after the first non-empty answer, and the package name, rating route
 * and device checks build on them.
 */
#include "platform/VoServices.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/VoUtils.h"
#include "platform/VoUtilsTimer.h"

namespace {

constexpr const char* kTag = "VoUtils";
// These keys live in the player's saved settings and a missing one is read as true, so renaming a
// key makes an existing install look new again.
constexpr const char* kFirstRunKey = "isFirstRunAfterInstall";
constexpr const char* kInstallRunKey = "isFirstRunAfterInstall2";
constexpr const char* kFirstPlayKey = "isFirstPlay";
// Opened when openBrightmoor is given no link: the maker's own page in the store.
constexpr const char* kMakerAlbumLink = "https://play.google.com/store/apps/developer?id=Brightmoor";

// Appending a null pointer to a std::string or printing it with %s is undefined, so null texts
// become empty fields.
const char* orEmpty(const char* text) { return text ? text : ""; }

const char* flagText(bool flag) { return flag ? "1" : "0"; }

void logLine(const char* function, const char* message) {
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s", function, message);
}

// Services that need the bridge started refuse politely instead of ending the app.
bool startedOrLog(const char* function) {
  if (VoUtils::s_started) return true;
  logLine(function, "please call ::start");
  return false;
}

// The whole answer must match, so an empty one is false. The expected text differs by query: "Y"
// for the network checks, "1" for interstitial readiness.
bool answerIs(int query, const char* expected) {
  return VoUtils::callaction_retstr(query, "") == expected;
}

// An empty answer is not kept, so the next call asks again; the first non-empty one stays for the
// rest of the process.
std::string& keptAnswer(std::string& kept, int query) {
  if (kept.empty()) kept = VoUtils::callaction_retstr(query, "");
  return kept;
}

}  // namespace

bool VoServices::s_started = false;
bool VoServices::s_adsDisabled = false;
// Stays -1 until showAds first passes its start check.
int VoServices::s_adsLastPosY = -1;
int VoServices::s_interstitialCounter = 0;
std::string VoServices::s_platformStoreName;
std::string VoServices::s_pomelChannel;
std::string VoServices::s_deviceType;
// -2 marks a check not made yet, after which the value is 0 or 1. The last of the three uses -1
// for the same purpose, so each check must test its own marker.
int VoServices::s_isIPhone5 = -2;
int VoServices::s_isLowPerformanceDevice = -2;
int VoServices::s_isIosLowPerformanceDevice = -1;

// --- start-up ---

void VoServices::start() {
  // Without this, a second call in the first session would take the else branch below and end the
  // first run early.
  if (s_started) return;
  s_started = true;
  VoUtilsTimer::makeShared();
  auto* settings = engine::UserDefault::getInstance();
  // First launch: the install key is missing, so it is stored as false and the first-run key stays
  // missing, which reads as true all session. Second launch: the install key is false, so the
  // first-run key becomes false too.
  if (settings->getBoolForKey(kInstallRunKey, true)) {
    settings->setBoolForKey(kInstallRunKey, false);
  } else {
    settings->setBoolForKey(kFirstRunKey, false);
  }
  settings->flush();
}

// Stays true for the whole first session, also after start().
bool VoServices::isFirstRunAfterInstall() {
  return engine::UserDefault::getInstance()->getBoolForKey(kFirstRunKey, true);
}

// True only until start() has run once on this install; ask before start() to learn anything from
// it.
bool VoServices::isInstallRun() {
  return engine::UserDefault::getInstance()->getBoolForKey(kInstallRunKey, true);
}

void VoServices::onAppResume(bool) {}

// --- banner and full-screen advertisements ---

void VoServices::showAds(const char* adUnitId, char sizeLetter, int x, int y, int w, int h,
                      VoAlignment alignment, const engine::Vec2& offset) {
  if (!startedOrLog("showAds")) return;
  // Remembered in design units, before the conversion below, and even when ads are disabled.
  s_adsLastPosY = y;
  if (s_adsDisabled) return;
  // Negative positions go through unconverted, as do sizes of zero or less; the offsets are
  // converted whatever their sign.
  if (x >= 0) x = design2RuntimeX(x, alignment);
  if (y >= 0) y = design2RuntimeY(y, alignment);
  if (w > 0) w = design2RuntimeW(w);
  if (h > 0) h = design2RuntimeH(h);
  int offsetX = design2RuntimeW(engine::pixelCount(offset.x));
  int offsetY = design2RuntimeH(engine::pixelCount(offset.y));
  std::string unit = orEmpty(adUnitId);
  // 80 spare bytes cover everything but the unit: six ints of up to 11 characters, seven commas,
  // the letter and the closing zero make 75.
  std::string data(unit.size() + 80, '\0');
  int length = std::snprintf(data.data(), data.size(), "%c,%d,%d,%d,%d,%s,%d,%d", sizeLetter, x,
                             y, w, h, unit.c_str(), offsetX, offsetY);
  // Cuts the unused zero bytes off, leaving just the text that was written.
  data.resize(static_cast<size_t>(length));
  callaction_void(12, data.c_str());
}

// Does not look at the disabled flag, so a banner shown earlier can still be taken down after ads
// are switched off.
void VoServices::hideAds() { callaction_void(13, ""); }

int VoServices::getAdsLastPosY() { return s_adsLastPosY; }

bool VoServices::isAdsVisible() { return answerIs(36, "Y"); }

bool VoServices::isAdsReallyVisible() { return answerIs(57, "Y"); }

engine::Size VoServices::getAdsSize(char sizeLetter) {
  const char letter[2] = {sizeLetter, '\0'};
  std::string answer = callaction_retstr(102, letter);
  // An answer without a comma, the empty one included, holds no pair to parse and gives a zero
  // size.
  if (answer.find(',') == std::string::npos) return engine::Size(0.f, 0.f);
  float width = 0.f;
  float height = 0.f;
  VoUtils::parsePositionCString(answer.c_str(), width, height);
  // The answer is in runtime units and callers work in design units. A plain cast of a float
  // beyond int's range would be undefined, hence the saturating one.
  return engine::Size(runtime2DesignW(engine::saturatingCast<int>(static_cast<double>(width))),
                      runtime2DesignH(engine::saturatingCast<int>(static_cast<double>(height))));
}

// Only sets the flag and sends nothing over the bridge; to remove a banner as well, call
// hideAds().
void VoServices::setAdsDisabled(bool disabled) { s_adsDisabled = disabled; }

bool VoServices::isAdsDisabled() { return s_adsDisabled; }

void VoServices::prepareAdsFullScreen(const char* text) {
  if (!s_adsDisabled) callaction_void(41, text);
}

void VoServices::showAdsFullScreen() {
  if (!s_adsDisabled) callaction_void(42, "");
}

// --- interstitials and cross-promotion ---

void VoServices::showChartboost(VoChartboostLocation location) {
  if (s_adsDisabled) return;
  callaction_void(31, std::to_string(location).c_str());
}

// With every = 3 the first two calls only count, and the third shows and starts again from 0. A
// forced call resets the count too. Counting goes on while ads are disabled, though the other
// overload then shows nothing.
void VoServices::showChartboost(int every, bool force1, bool force2, VoChartboostLocation location) {
  ++s_interstitialCounter;
  // "At least": a counter that has run past `every` (the count changed between calls) still shows.
  if (s_interstitialCounter >= every || force1 || force2) {
    showChartboost(location);
    s_interstitialCounter = 0;
  }
}

// A skipped start or a first session returns before the counter moves, so neither brings the next
// interstitial closer.
void VoServices::showChartboostOnAppStartup(bool skip, bool force1, bool force2, int every) {
  if (skip || isFirstRunAfterInstall()) return;
  showChartboost(every, force1, force2, 1);
}

// Adds to the same counter as start-up and the play button: with every = 3, one call from each is
// enough to show.
void VoServices::showChartboostOnAppResume(bool force1, bool force2, int every) {
  showChartboost(every, force1, force2, 2);
}

void VoServices::showChartboostOnPlayButton(bool, bool force1, bool force2, int every) {
  // A press refused here neither counts towards an interstitial nor uses up the first play.
  if (!VoUtils::canClick("playClick", 3000)) return;
  auto* settings = engine::UserDefault::getInstance();
  // The first accepted press on an install shows no interstitial and is not counted; it only
  // clears the stored flag.
  if (!settings->getBoolForKey(kFirstPlayKey, true)) {
    showChartboost(every, force1, force2, 1);
    return;
  }
  settings->setBoolForKey(kFirstPlayKey, false);
  settings->flush();
}

bool VoServices::isInterstitialReady(VoChartboostLocation) {
  // Answered here without asking the bridge, so callers do not wait for an interstitial that
  // showChartboost would hold back.
  if (s_adsDisabled) return false;
  return answerIs(118, "1");
}

void VoServices::showPomelCrossInterstitial() {
  logLine("showPomelCrossInterstitial", "VoUtils::showPomelCrossInterstitial Play Ads");
  callaction_void(135, "");
}

void VoServices::showFeedList(float x, float y, float w, float h) {
  // Large enough for any finite values: a float prints as at most 43 characters with two decimals,
  // so four of them, three separators and the closing zero make 182.
  char data[200];
  std::snprintf(data, sizeof data, "%.2f|||%.2f|||%.2f|||%.2f", x, y, w, h);
  callaction_void(139, data);
}

void VoServices::hideFeedList() { callaction_void(140, ""); }

bool VoServices::isOfferwallReady() { return answerIs(93, "1"); }

void VoServices::showOfferwall() { callaction_void(92, ""); }

void VoServices::checkOfferwallRewardOnStartup() { callaction_void(96, ""); }

void VoServices::setChartboostParentControlEnabled() { callaction_void(97, ""); }

// --- more games ---

void VoServices::setMoreGameEventCallbackEnabled() { callaction_void(89, ""); }

void VoServices::showMoreGameButton(int x, int y, int w, int h, const char* appId, const char* link,
                                 VoAlignment alignment, char kind) {
  if (x >= 0) x = design2RuntimeX(x, alignment);
  if (y >= 0) y = design2RuntimeY(y, alignment);
  w = design2RuntimeW(w);
  h = design2RuntimeH(h);
  // Only the numbers and the kind go through the fixed buffer; the id and link can be of any
  // length and are appended as strings.
  char head[80];
  std::snprintf(head, sizeof head, "%d,%d,%d,%d,%c", x, y, w, h, kind);
  std::string data = std::string(head) + "," + orEmpty(appId) + "," + orEmpty(link);
  callaction_void(19, data.c_str());
}

void VoServices::showMoreGameButtonNew(int w, int h, int hAlign, int vAlign, bool flag) {
  // Each alignment must be 1 or 2; with another value nothing is sent.
  bool alignmentsValid = (hAlign == 1 || hAlign == 2) && (vAlign == 1 || vAlign == 2);
  if (!alignmentsValid) {
    logLine("showMoreGameButtonNew", "Wrong Alignment Parameter for showMoreGameButtonNew.");
    return;
  }
  char data[80];
  std::snprintf(data, sizeof data, "%d,%d,%d,%d,%d", design2RuntimeW(w), design2RuntimeH(h),
                hAlign, vAlign, flag ? 1 : 0);
  // The same action number as showMoreGameButton, but with five fields instead of seven, so the
  // two layouts must stay distinct.
  callaction_void(19, data);
}

void VoServices::hideMoreGameButton() { callaction_void(20, ""); }

void VoServices::updateMoreGameData(const char* text, bool flag, const char* appId) {
  std::string id = orEmpty(appId);
  // The message does not end the call: once the bridge is started, the data is sent with the id as
  // given.
  if (id.empty() || id == "debug_appid") showMessage("ERROR", "please set APPID");
  if (!startedOrLog("updateMoreGameData")) return;
  std::string data = std::string(orEmpty(text)) + "," + flagText(flag) + "," + id;
  callaction_void(21, data.c_str());
}

void VoServices::showMoreGameDialog(const char* a, const char* b) {
  std::string data = std::string(orEmpty(a)) + "," + orEmpty(b);
  callaction_void(25, data.c_str());
}

void VoServices::setMoreGameFolder(const char* folder) { callaction_void(24, folder); }

void VoServices::setMoreGameDialogClickCallbackEnabled(bool enabled) {
  callaction_void(83, flagText(enabled));
}

// Only an explicit "0" turns this off; an empty or unknown answer counts as enabled.
bool VoServices::isMoreGameEnabled() { return !answerIs(79, "0"); }

// Only a null link is replaced; an empty string is passed on as it is.
void VoServices::openBrightmoor(const char* link) { openURL(link ? link : kMakerAlbumLink, false); }

// --- rating ---

void VoServices::callRating(bool prompt, const char* a, const char* b, const char* link, bool flag) {
  std::string data = std::string(orEmpty(a)) + "," + orEmpty(b) + "," + orEmpty(link) + "," +
                     flagText(flag);
  // The same four fields go to either action; the prompt flag alone picks 23 or 22.
  callaction_void(prompt ? 23 : 22, data.c_str());
}

void VoServices::checkRatingOnStartup(const char* a, const char* b, const char* link, bool flag) {
  callRating(false, a, b, link, flag);
}

void VoServices::promptForRating(const char* a, const char* b, const char* link, bool flag) {
  callRating(true, a, b, link, flag);
  umengEvent0("initiativeRate");
}

void VoServices::firstTimeRating(const char* a, const char* b, const char* link) {
  std::string channel = getPomelChannel();
  // These two channels get their own action with three fields. Every other channel, an unknown or
  // empty one included, takes the start-up rating call with its flag off.
  if (channel == "GOOGLE_PLAY" || channel == "CAFE_BAZAAR") {
    std::string data = std::string(orEmpty(a)) + "," + orEmpty(b) + "," + orEmpty(link);
    callaction_void(124, data.c_str());
  } else {
    callRating(false, a, b, link, false);
  }
}

void VoServices::setRateClickCallbackEnabled(bool enabled) { callaction_void(86, flagText(enabled)); }

// --- store and channel ---

std::string VoServices::getPlatformStoreName() { return keptAnswer(s_platformStoreName, 78); }

std::string VoServices::getPomelChannel() { return keptAnswer(s_pomelChannel, 126); }

// On channel XIAOMI, "com.game" becomes "com.game.mi". A name that already ends in the suffix is
// left alone, so applying this twice is harmless, and a channel not in the table returns the base
// unchanged.
std::string VoServices::getFullPackageName(const char* base) {
  struct ChannelSuffix {
    const char* channel;
    const char* suffix;
  };
  static constexpr ChannelSuffix kSuffixes[] = {
      {"MEIZU", ".mz"},         {"HUAWEI", ".huawei"},
      {"HUAWEI_GAME", ".game.huawei"}, {"HIAPP", ".huawei.hiapp"},
      {"M4399", ".m4399"},      {"XIAOMI", ".mi"},
      {"ALI", ".uc"},           {"WANDOUJIA", ".wdj"},
      {"OPPO", ".nearme.gamecenter"}, {"VIVO", ".vivo"},
      {"TOUTIAO", ".toutiao"},  {"CAFE_BAZAAR", ".ir"},
      {"XYX233", ".xyx233"},    {"SHUNWAN", ".sw"},
      {"ZHUOYI", ".zy"},        {"MEITU", ".meitu"},
      {"ZS2345", ".zs2345"},    {"CHONGCHONG", ".cc"},
      {"XQ2345", ".xq2345"},    {"CHUANYIN", ".aha"},
      {"MMY", ".mmy"},
  };
  std::string name = orEmpty(base);
  std::string channel = getPomelChannel();
  for (const ChannelSuffix& entry : kSuffixes) {
    if (channel != entry.channel) continue;
    if (!VoUtils::endWith(name, entry.suffix)) name += entry.suffix;
    break;
  }
  return name;
}

// --- device and network ---

std::string& VoServices::getDeviceType() { return keptAnswer(s_deviceType, 33); }

// Decided at the first call and then fixed: if the device type is still empty at that moment, the
// answer stays false for the rest of the process.
bool VoServices::isIPhone5() {
  if (s_isIPhone5 == -2) s_isIPhone5 = getDeviceType() == "iPhone5" ? 1 : 0;
  return s_isIPhone5 == 1;
}

bool VoServices::isSmallScreen() { return VoUtils::startWith(getDeviceType(), "iPhone"); }

bool VoServices::isLowPerformanceDevice() {
  if (s_isLowPerformanceDevice == -2) {
    const std::string& type = getDeviceType();
    // The conditional covers the whole "or". "iPhone" must match exactly, so "iPhone5" is not
    // included, while any type beginning with "Android" is.
    s_isLowPerformanceDevice = type == "iPhone" || VoUtils::startWith(type, "Android") ? 1 : 0;
  }
  return s_isLowPerformanceDevice == 1;
}

bool VoServices::isIosLowPerformanceDevice() {
  // The unset marker here is -1, matching this field's initial value.
  if (s_isIosLowPerformanceDevice == -1) {
    const std::string& type = getDeviceType();
    s_isIosLowPerformanceDevice = type == "iPad1" || type == "iPhone" ? 1 : 0;
  }
  return s_isIosLowPerformanceDevice == 1;
}

// Compares afresh on each call, so unlike the checks above it follows a device type that becomes
// known later.
bool VoServices::isIosLowPerformanceDeviceIPad2() {
  const std::string& type = getDeviceType();
  return type == "iPhone" || type == "iPad1" || type == "iPad2";
}

bool VoServices::isIosLowPerformanceDeviceIPad2Mini1() {
  return isIosLowPerformanceDeviceIPad2() || getDeviceType() == "iPadMini1";
}

bool VoServices::isIosRetina() { return true; }

int VoServices::getIOSDisplayScaleTimes() { return 1; }

int VoServices::getDeviceOSVersion() { return 0; }

std::string VoServices::getDeviceOSFullname() { return callaction_retstr(106, ""); }

std::string VoServices::getDeviceOrientation() { return "0"; }

std::string VoServices::getStatusBarOrientation() { return "0"; }

std::string VoServices::getCompassBIStyleDeviceType() { return callaction_retstr(107, ""); }

std::string VoServices::getSystemLanguage() { return "EN"; }

std::string VoServices::getLocalizedString(const std::string& key) {
  return callaction_retstr(114, key.c_str());
}

int VoServices::getSystemUptime() {
  std::string answer = callaction_retstr(80, "");
  return engine::parseIntSaturated(answer.c_str());
}

bool VoServices::isNetworkAvailable() { return answerIs(64, "Y"); }

bool VoServices::isWifiNetworkAvailable() { return answerIs(104, "Y"); }

bool VoServices::backPressed() {
  std::string answer = callaction_retstr(32, "");
  // Only the first character decides, so "1" and "1,x" both count as true; the empty check has to
  // come before reading it.
  return !answer.empty() && answer[0] == '1';
}
