/*
 * Gives scenes their shared services: names for scene numbers, the playable area, scale factors,
 * advertisement calls and the common sounds. The area is worked out from the director's window on
 * each request, and the two global scale factors are derived from it, so they keep their old
 * values until they are updated again. Name look-ups in both directions share one map that is
 * filled on first use. The sound functions walk the "Common" table group, either to decode files
 * ahead or to register them.
 */
#include "shell/Common.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "platform/VoUtils.h"
#include "tables/CommonTemplate.h"
#include "tables/ConfigDataTemplate.h"

namespace {
// Compared in single precision, strictly greater.
constexpr float kWideScreenRatio = 1.8277777f;
constexpr float kPlayableWidth = 1363.f;
constexpr float kPlayableHeight = 768.f;
constexpr char kBannerSizeLetter = '5';
constexpr int kBannerX = -2;
constexpr int kBannerTop = -1;
constexpr int kBannerBottom = -2;
constexpr int kActionShowSignIn = 115;
constexpr int kActionHideSignIn = 116;

// The position is the scene number, counted from 1: "P001" is 1, "P002_01" is 2 and "P101" is 49.
// A name inserted or removed in the middle shifts all the numbers after it, so the order must
// match GameNumber.
constexpr const char* kGameNames[] = {
    "P001",    "P002_01", "P002_02", "P002_03", "P003_01", "P003_02", "P003_03", "P004_01",
    "P004_02", "P005_01", "P005_02", "P005_03", "P005_04", "P006_01", "P006_02", "P006_03",
    "P007_01", "P007_02", "P007_03", "P007_04", "P008_01", "P008_02", "P008_03", "P008_04",
    "P009_01", "P009_02", "P009_03", "P009_04", "P010_01", "P010_02", "P010_03", "P010_04",
    "P011",    "P012",    "P013",    "P020",    "P021",    "P022",    "main",    "P031",
    "P032",    "P033",    "P034",    "P035",    "P051",    "P053",    "P054",    "test",
    "P101",
};

void fillGameNames() {
  if (!Common::s_gameNamesMap.empty()) {
    return;
  }
  int number = 1;
  for (const char* name : kGameNames) {
    Common::s_gameNamesMap.emplace(static_cast<GameNumber>(number++), name);
  }
}
}  // namespace

float TO_SCALE_WIDTH = 1.f;
float TO_SCALE_HEIGHT = 1.f;

KuAudioControllerT<SoundTemplate> Common::sound;
std::map<GameNumber, std::string> Common::s_gameNamesMap;

std::string Common::getGameName(GameNumber number) {
  fillGameNames();
  const auto found = s_gameNamesMap.find(number);
  if (found != s_gameNamesMap.end()) {
    return found->second;
  }
  return VoUtils::stringAddInt("P", number, 3);
}

GameNumber Common::getGameNumber(const std::string& name) {
  fillGameNames();
  for (const auto& [number, text] : s_gameNamesMap) {
    if (text == name) {
      return number;
    }
  }
  // An empty name has no first character to skip, and reading from the second would run past its
  // terminator.
  if (name.empty()) {
    return GAME_NONE;
  }
  // A name outside the map, such as "P060", skips its letter and parses "060" to 60.
  return static_cast<GameNumber>(engine::parseIntSaturated(name.c_str() + 1));
}

bool Common::isWideScreenDevice() {
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  // A window without a size is not wide, which also keeps the division below from a zero side.
  if (win.width <= 0.f || win.height <= 0.f) {
    return false;
  }
  // The long side is divided by the short one in either orientation: 2340 x 1080 gives 2.17 and is
  // wide, 1920 x 1080 gives 1.78 and is not.
  if (win.width > win.height) {
    return win.width / win.height > kWideScreenRatio;
  }
  return win.height / win.width > kWideScreenRatio;
}

engine::Size Common::getVisibleSize() {
  if (isWideScreenDevice()) {
    return engine::Size(kPlayableWidth, kPlayableHeight);
  }
  return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 Common::getVisibleOrigin() {
  if (isWideScreenDevice()) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A window 1664 wide leaves 301 beside the playable width, so the area starts at x 150.5.
    return engine::Vec2((win.width - kPlayableWidth) * 0.5f, 0.f);
  }
  return engine::Director::getInstance()->getVisibleOrigin();
}

void Common::updateScaleFactors() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (!view) {
    return;
  }
  const engine::Size design = view->getDesignResolutionSize();
  // The factors stay as they were when there is no view or no design size to divide by.
  if (design.width <= 0.f || design.height <= 0.f) {
    return;
  }
  const engine::Size visible = getVisibleSize();
  // A playable size of 1363 x 768 over a design size of 1024 x 768 gives about 1.33 for the width
  // and 1 for the height.
  TO_SCALE_WIDTH = visible.width / design.width;
  TO_SCALE_HEIGHT = visible.height / design.height;
}

engine::Size Common::getAdsSize() { return VoUtils::getAdsSize(kBannerSizeLetter); }

void Common::showAds(bool top) {
  const CommonTemplate* unit = ConfigDataTemplate<CommonTemplate>::Find("Google:GOOGLE_ADS_ID");
  VoUtils::showAds(unit ? unit->value.c_str() : "", kBannerSizeLetter, kBannerX, top ? kBannerTop : kBannerBottom,
                   0, 0, 0, engine::Vec2(0.f, 0.f));
}

// Any last position other than the top one counts as the bottom.
void Common::showAds() { showAds(VoUtils::getAdsLastPosY() == kBannerTop); }

void Common::showChartBoost(int location, bool force, bool force2) { VoUtils::showChartboost(1, force, force2, location); }

void Common::showChartBoostOnPlayButton() { VoUtils::showChartboostOnPlayButton(true, true, true, 1); }

void Common::showHuaweiSignInButton() { VoUtils::callaction_void(kActionShowSignIn, ""); }

void Common::hideHuaweiSignInButton() { VoUtils::callaction_void(kActionHideSignIn, ""); }

void Common::decodeCommonEffectAhead() {
  // The keys are copied out first, so a table look-up made during decoding cannot disturb the list
  // being walked.
  std::vector<std::string> keys;
  for (const SoundTemplate* row : ConfigDataTemplate<SoundTemplate>::Lis("Common")) keys.push_back(row->key);
  for (const std::string& key : keys) sound.decodeAhead(key);
}

void Common::loadCommonEffect() {
  // Lis hands out a shared list that the next call refills: take the rows first.
  const std::vector<SoundTemplate*> rows = ConfigDataTemplate<SoundTemplate>::Lis("Common");
  for (const SoundTemplate* row : rows) {
    sound.preloadOne(row->key);
    // Every switch clears the effects and registers these again: their decoded data stays,
    // so they are read from their files once for the process.
    size_t start = 0;
    // The files are separated by colons: "a:b" yields "a" from 0 to 1, then "b" from 2 to the end
    // at 3, and start becomes 4, which ends the loop. Empty parts, as in "a::b", are skipped.
    while (start <= row->files.size()) {
      const size_t colon = std::min(row->files.find(':', start), row->files.size());
      if (colon > start) VoUtils::keepEffectDecoded(row->files.substr(start, colon - start));
      start = colon + 1;
    }
  }
}
