#pragma once

#include <map>
#include <string>

#include "engine/base/Types.h"
#include "shell/GameNumber.h"
#include "shell/KuAudioControllerT.h"
#include "tables/SoundTemplate.h"

// The visible size over the design size, set once at launch; the standard buttons and bars are
// scaled by them. 1 until launch.
extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;

// Static helpers every scene shares; never instantiated: scene names, the playable area of the
// screen (a centred 1363 x 768 area on wide screens), advertisements and the common sounds.
class Common {
 public:
  Common() = delete;

  // Whether the window's long side over its short side exceeds the wide-screen threshold.
  static bool isWideScreenDevice();
  // The playable size: 1363 x 768 on a wide screen, else the director's visible size.
  static engine::Size getVisibleSize();
  // The playable area's origin: centred horizontally on a wide screen, else the director's.
  static engine::Vec2 getVisibleOrigin();

  // Sets TO_SCALE_WIDTH and TO_SCALE_HEIGHT from the playable size and the design size the
  // view reports after applying its policy.
  static void updateScaleFactors();

  // The banner's size in design units.
  static engine::Size getAdsSize();
  // The banner at the top or the bottom edge; without an argument where it was shown last.
  static void showAds(bool top);
  static void showAds();
  // An interstitial at a placement, behind the platform's every-call gate.
  static void showChartBoost(int location, bool force, bool force2);
  static void showChartBoostOnPlayButton();
  static void showHuaweiSignInButton();
  static void hideHuaweiSignInButton();
  // Registers every sound of the "Common" group; the sound files are released at every switch.
  static void loadCommonEffect();
  // Decodes the files of the "Common" group without registering any, so that loadCommonEffect
  // then only registers them; for the start-up, while the GL context is being made.
  static void decodeCommonEffectAhead();

  // The scene's name ("P054", "test"); a number without one gives "P" and three digits.
  static std::string getGameName(GameNumber number);
  // The first number, in ascending order, named exactly so; otherwise the integer read from the
  // text after its first character, as atoi reads it.
  static GameNumber getGameNumber(const std::string& name);
  // Filled on the first name look-up and kept for the process.
  static std::map<GameNumber, std::string> s_gameNamesMap;

  // The game's one sound controller: every sound of every scene is played through it.
  static KuAudioControllerT<SoundTemplate> sound;
};
