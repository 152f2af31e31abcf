#pragma once

#include <string>

#include "engine/base/Types.h"
#include "platform/VoDevice.h"

// The platform services through the Java layer: start-up and first run, banners and
// interstitials, more games, rating, the store and channel, and the device's answers.
class VoServices : public VoDevice {
 public:
  // 0 general, 1 app start-up and the play button, 2 app resume.
  using VoChartboostLocation = int;

  // Starts the bridge once: the shared timer and the first-run flags.
  static void start();
  // True for as long as the first process after installation runs.
  static bool isFirstRunAfterInstall();
  // True only before the first start ever.
  static bool isInstallRun();
  // Hook for the application coming back to the foreground.
  static void onAppResume(bool resumed);

  // Shows the banner; non-negative positions and positive sizes are design units.
  static void showAds(const char* adUnitId, char sizeLetter, int x, int y, int w, int h,
                      VoAlignment alignment, const engine::Vec2& offset);
  // Hides the banner.
  static void hideAds();
  // The y of the latest showAds, in design units.
  static int getAdsLastPosY();
  // Whether the Java layer reports the banner as shown (asked, and really on screen).
  static bool isAdsVisible();
  static bool isAdsReallyVisible();
  // The banner's size for a size letter, in design units (0 by 0 when unknown).
  static engine::Size getAdsSize(char sizeLetter);
  // While disabled, banner, full-screen and interstitial requests are not sent.
  static void setAdsDisabled(bool disabled);
  static bool isAdsDisabled();
  // Loads and shows a full-screen advertisement.
  static void prepareAdsFullScreen(const char* text);
  static void showAdsFullScreen();

  // Shows an interstitial at the location unless ads are disabled.
  static void showChartboost(VoChartboostLocation location);
  // The interstitial gate: shows once `every` calls have counted up, or when forced.
  static void showChartboost(int every, bool force1, bool force2, VoChartboostLocation location);
  // The gate at start-up, never in the first process after installation or when skipped.
  static void showChartboostOnAppStartup(bool skip, bool force1, bool force2, int every);
  // The gate when the app comes back.
  static void showChartboostOnAppResume(bool force1, bool force2, int every);
  // The gate at a play button: never on the very first press, at most once in 3 s.
  static void showChartboostOnPlayButton(bool unused, bool force1, bool force2, int every);
  // Whether an interstitial is loaded (false while ads are disabled).
  static bool isInterstitialReady(VoChartboostLocation location);
  // Shows the maker's own cross-promotion interstitial.
  static void showPomelCrossInterstitial();
  // Shows and hides the list of offers at a rectangle.
  static void showFeedList(float x, float y, float w, float h);
  static void hideFeedList();
  // The offer wall: whether it is loaded, showing it and collecting its rewards at start-up.
  static bool isOfferwallReady();
  static void showOfferwall();
  static void checkOfferwallRewardOnStartup();
  // Puts the interstitials under parental control.
  static void setChartboostParentControlEnabled();

  // Asks the Java layer to report the more-games dialog as the event "kuMoreGameEvent".
  static void setMoreGameEventCallbackEnabled();
  // Shows the more-games button at a design rectangle.
  static void showMoreGameButton(int x, int y, int w, int h, const char* appId, const char* link,
                                 VoAlignment alignment, char kind);
  // Sends nothing (and logs) unless both alignments are 1 or 2.
  static void showMoreGameButtonNew(int w, int h, int hAlign, int vAlign, bool flag);
  static void hideMoreGameButton();
  // Refreshes the more-games offers (needs start; a missing app id is shown as an error first).
  static void updateMoreGameData(const char* text, bool flag, const char* appId);
  static void showMoreGameDialog(const char* a, const char* b);
  static void setMoreGameFolder(const char* folder);
  static void setMoreGameDialogClickCallbackEnabled(bool enabled);
  // False only when the Java layer turned the more-games offers off.
  static bool isMoreGameEnabled();
  // Opens the link, or the maker's own album page for a null link.
  static void openBrightmoor(const char* link);

  // Asks for a rating now (prompt) or lets the Java layer decide (no prompt).
  static void callRating(bool prompt, const char* a, const char* b, const char* link, bool flag);
  static void checkRatingOnStartup(const char* a, const char* b, const char* link, bool flag);
  // Asks now and counts the prompt as the analytics event "initiativeRate".
  static void promptForRating(const char* a, const char* b, const char* link, bool flag);
  // The first rating prompt, through the store's own dialog on the big stores.
  static void firstTimeRating(const char* a, const char* b, const char* link);
  static void setRateClickCallbackEnabled(bool enabled);

  // The store's name, asked once it is known.
  static std::string getPlatformStoreName();
  // The distribution channel ("GOOGLE_PLAY", "HUAWEI", ...), asked once it is known.
  static std::string getPomelChannel();
  // The base package name with the channel's suffix.
  static std::string getFullPackageName(const char* base);

  // Device queries: the type is asked once it is known; the iOS answers are fixed on Android.
  static std::string& getDeviceType();
  static bool isIPhone5();
  static bool isSmallScreen();
  static bool isLowPerformanceDevice();
  static bool isIosLowPerformanceDevice();
  static bool isIosLowPerformanceDeviceIPad2();
  static bool isIosLowPerformanceDeviceIPad2Mini1();
  static bool isIosRetina();
  static int getIOSDisplayScaleTimes();
  static int getDeviceOSVersion();
  static std::string getDeviceOSFullname();
  static std::string getDeviceOrientation();
  static std::string getStatusBarOrientation();
  static std::string getCompassBIStyleDeviceType();
  static std::string getSystemLanguage();
  // A text of the Java layer's own resources.
  static std::string getLocalizedString(const std::string& key);
  // Seconds since the device started (0 when unknown).
  static int getSystemUptime();
  static bool isNetworkAvailable();
  static bool isWifiNetworkAvailable();
  // Whether the Java layer took the back key itself.
  static bool backPressed();

  // State of the services (kept for the process).
  static bool s_started;
  static bool s_adsDisabled;
  static int s_adsLastPosY;
  static int s_interstitialCounter;
  static std::string s_platformStoreName;
  static std::string s_pomelChannel;
  static std::string s_deviceType;
  static int s_isIPhone5;                 // -2 not known yet
  static int s_isLowPerformanceDevice;    // -2 not known yet
  static int s_isIosLowPerformanceDevice; // -1 not known yet
};
