#pragma once

// The framework's static helpers and its road to the Android side. The class is large by nature:
// each group of members below is implemented in its own source file (VoUtils*.cpp).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Image;
class ParticleSystemQuad;
class Scene;
class FiniteTimeAction;
class RenderTexture;
class Texture2D;
}  // namespace engine

class VoUtils {
 public:
  // ===== clock, random numbers, node queries, utilities, geometry (framework core) =====

  // --- clock, random numbers, node queries ---
  // The engine clock in milliseconds: the time base of taps, drags, throttles and game steps.
  static int64_t millisecond();
  // Seeds the one random source with the current time in seconds.
  static void randomize();
  // A draw from 0 to n - 1 for a positive n; 0 when n is 0.
  static int randomInt(int n);
  // Appends the number padded to `digits` (0-9: zeros, 10 and more: spaces) to the text.
  static void stringAddInt(std::string& text, int number, int digits);
  // A copy of the text followed by the padded number.
  static std::string stringAddInt(const char* text, int number, int digits);
  // Whether the node and every ancestor are visible; true for a null node.
  static bool isVisibleInParent(engine::Node* node);
  // The products of the x scales and of the y scales of the node and its ancestors.
  static engine::Vec2 getNodeToWorldScale(engine::Node* node);
  // The sum of the rotations (x rotation skews, degrees) of the node and its ancestors.
  static float getNodeToWorldRotation(engine::Node* node);
  // The sums of the x and of the y rotation skews of the node and its ancestors.
  static engine::Vec2 getNodeToWorldRotationXY(engine::Node* node);

  // --- dates, scenes and the click throttle ---
  // Local date and time as "YYYYMMDDhhmmss".
  static std::string getSystemYMDHMS();
  // Local date as "YYYYMMDD".
  static std::string getSystemYMD();
  // Replaces the running scene; a non-zero duration fades through black for that many seconds.
  static void showScene(engine::Scene* scene, float duration);
  // Replaces the running scene with a ready-made transition scene.
  static void showScene(engine::Scene* transition);
  // True when more than `milliseconds` passed since the last accepted call with this name.
  static bool canClick(const std::string& name, int64_t milliseconds);
  static std::map<std::string, int64_t> s_canClickLastTimeMap;

  // --- files and folders ---
  // Whether the engine's file lookup finds the file through its search paths.
  static bool fileExists(const char* path);
  // Removes a file: 0 on success, -1 on failure.
  static int deleteFile(const char* path);
  // Copies a file's bytes over another; false (target untouched) when the source cannot be read.
  static bool copyFile(const char* from, const char* to);
  // The writable folder, or that folder plus `sub` and '/', creating every level of it.
  static std::string getWritableFolderPath(const char* sub);
  static std::string getCachesFolderPath(const char* sub);

  // --- file names ---
  // `count` names prefix + padded (first + i) + ".png"; free with deleteFileList.
  static char** createFileList(const char* prefix, int count, int first, int digits);
  static void deleteFileList(char** list, int count);
  // prefix + padded number + suffix (".png" when the suffix is null).
  static std::string createFileName(const char* prefix, int number, int digits,
                                    const char* suffix = nullptr);
  // prefix + padded first + '-' + padded second + ".png".
  static std::string createFileNameSuffix(const char* prefix, int first, int second, int digits);
  // The name without its last `suffix` part (up to the extension, or to the end).
  static std::string removeFileSuffix(const std::string& name, const std::string& suffix);
  // The name with suffix + tail inserted before its extension, any old suffix part cut first.
  static std::string addFileSuffix(const std::string& name, const std::string& suffix,
                                   const std::string& tail);
  static std::string addFileSuffix(const std::string& name, const std::string& suffix, int number);
  // Up to and including the last '/', or "".
  static std::string getFilePath(const std::string& path);
  // After the last '/', or the whole path.
  static std::string getFileName(const std::string& path);
  // The number of a numbered file ("a/12.png" gives 12); -1 without a '/' or a '.'.
  static int getFileNameNo(const std::string& path);

  // --- strings ---
  // Replaces the first occurrence in place; whether there was one.
  static bool replace(std::string& text, const std::string& from, const std::string& to);
  static std::string replace(const char* text, const std::string& from, const std::string& to);
  // Replaces every occurrence, scanning on after each replacement; returns true.
  static bool replaceAll(std::string& text, const std::string& from, const std::string& to);
  static std::string replaceAll(const char* text, const std::string& from, const std::string& to);
  // Whether the text starts with the prefix (an empty or null prefix always matches).
  static bool startWith(const std::string& text, const char* prefix);
  static bool startWith(const char* text, const char* prefix);
  // Whether the last occurrence of the suffix ends the text (an empty suffix always matches).
  static bool endWith(const std::string& text, const char* suffix);
  static bool endWith(const char* text, const char* suffix);
  static bool equals(const std::string& text, const char* other);
  static bool equals(const char* text, const char* other);
  // Appends the pieces of the text cut at any of the delimiter characters.
  static void split(const std::string& text, const char* delimiters,
                    std::vector<std::string>& parts);

  // --- parsers of "{x,y}", "r|g|b" and "1,2,3" ---
  static void parsePositionCString(const char* text, float& x, float& y);
  static void parsePositionString(const std::string& text, float& x, float& y);
  static engine::Color3B parseColorString(const std::string& text);
  static void parseIntString(const std::string& text, std::vector<int>& values);

  // --- angles ---
  static float radianToDegree(float radians);
  static float degreeToRadian(float degrees);
  // The slope angle from p2 to p1, in (-pi/2, pi/2].
  static float twoPointRadian(const engine::Vec2& p1, const engine::Vec2& p2);
  // The direction from p2 to p1, counter-clockwise from +x, in [0, 2 pi).
  static float twoPointRadianNormal(const engine::Vec2& p1, const engine::Vec2& p2);
  static float twoPointDegreeNormal(const engine::Vec2& p1, const engine::Vec2& p2);
  // a - b folded into 0..180 the way the pens compare stroke directions.
  static float subDegree(float a, float b);

  // --- rectangles, bounding boxes and nodes ---
  // Scales the rectangle about its centre.
  static void zoomRect(engine::Rect& rect, float factor);
  // The node's bounding box in world space.
  static engine::Rect calculateAABBInWorld(engine::Node* node);
  // The union of the rectangle and the node's world bounding box.
  static engine::Rect combineAABBInWorld(const engine::Rect& rect, engine::Node* node);
  // The union of the world boxes of the nodes given, ended by a null.
  static engine::Rect combineAABBInWorld(engine::Node* node, ...);
  // Sets the anchor and moves the node by the anchor's change times content size and scale.
  static void setNodeAnchorPoint(engine::Node* node, const engine::Vec2& anchor);
  // Sets the anchor so that the node stays in place on screen, under rotation and skew too.
  static void setNodeAnchorPoint2(engine::Node* node, const engine::Vec2& anchor);
  // A direct child with the tag, else the first found deeper, child by child; or null.
  static engine::Node* findChildByTag(engine::Node* node, int tag);
  // A direct child whose name starts with the prefix, else the first found deeper; or null.
  static engine::Node* findChildByNameStartWith(engine::Node* node, const char* prefix);
  // Starts a particle effect from a particle property list on the parent (at its centre, or at
  // the position), named after the file; null when the parent is null or the file does not load.
  static engine::ParticleSystemQuad* playParticle(const char* file, engine::Node* parent,
                                                  int zOrder = 0, bool autoRemove = true,
                                                  bool atCentre = false,
                                                  const engine::Vec2& position = engine::Vec2::ZERO,
                                                  float scale = 1.f, float rotation = 0.f);
  // Where playParticle puts an effect asked at a node's centre. The framework, which knows its
  // nodes' content rectangles, installs its own; the default is half the content size.
  using ContentCentreFinder = engine::Vec2 (*)(engine::Node* node);
  static void setContentCentreFinder(ContentCentreFinder finder);

  // --- point lists (the list owns its points) ---
  static std::vector<engine::Vec2*>* cloneCcpArray(const std::vector<engine::Vec2*>* list);
  static void clearCcpArray(std::vector<engine::Vec2*>* list);
  static void releaseCcpArray(std::vector<engine::Vec2*>* list);

  // --- screen capture state read by clipped layers ---
  // A capture is rendering right now.
  static bool s_isCaptureScreen;
  // The capture renders at frame-buffer size, not at design size.
  static bool s_isCaptureScreenFrameSize;
  // Where the captured node stands within the capture.
  static engine::Vec2 s_isCaptureScreenOffset;

  // ===== end of framework core =====

  // ===== delayed calls, Java bridge, platform services, device features, sound =====

  // --- delayed calls ---
  // Runs the function once, `seconds` from now, from the frame loop (never inside this call).
  static void delayExecute(float seconds, const std::function<void(float)>& fn);
  // The same, tied to a node: it waits while the node is off stage and is dropped when the node is
  // cleaned up or destroyed, so it never runs into a node that no longer exists.
  static void delayExecute(float seconds, const std::function<void(float)>& fn, engine::Node* owner);

  // --- Java bridge: numbered actions to the app's Java layer ---
  // An answer of the Java layer: its code and text.
  using ActionCallback = std::function<void(int code, const char* data)>;
  // Sends a request that gets no answer; `data` is the packed text.
  static void callaction_void(int action, const char* data);
  // Makes the callback the one pending callback (an empty one empties the slot), then sends.
  static void callaction_void_callback(int action, int tag, const char* data,
                                       const ActionCallback& callback);
  // Sends a query and returns the Java layer's answer ("" when there is none).
  static std::string callaction_retstr(int action, const char* data);
  // The bridge's own reaction to the answer stored last; true when that answer was consumed.
  static bool handleActionCallback();
  // Empties the pending-callback slot.
  static void clearActionCallback();
  // The action of the latest request made with a callback (-1 before the first).
  static int getLastActionCallbackType();

  // --- platform services ---
  // 1 measures from the left or bottom edge of the screen, 2 from the right or top, others plainly.
  using VoAlignment = int;
  // 0 general, 1 app start-up and the play button, 2 app resume.
  using VoChartboostLocation = int;
  // A permission as the Java layer numbers it.
  using AndroidPermission = int;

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

  // --- coordinates, dialogs, sharing and device features ---
  // Design units to the screen pixels in which the Java layer places its views.
  static int design2RuntimeX(int x, VoAlignment alignment);
  static int design2RuntimeY(int y, VoAlignment alignment);
  static int design2RuntimeW(int w);
  static int design2RuntimeH(int h);
  static float runtime2DesignW(int w);
  static float runtime2DesignH(int h);

  // Native message boxes; the plain ones empty the pending callback.
  static void showMessage(const char* text);
  static void showMessage(const char* title, const char* text);
  // Message boxes with buttons; the callback gets the Java layer's answer in a later frame.
  static void showMessageYesNo(const char* text, int tag, const ActionCallback& callback);
  static void showMessageYesNo(const char* title, const char* text, int tag,
                               const ActionCallback& callback);
  static void showMessage3Button(const char* text, int tag, const ActionCallback& callback);
  static void showMessage3Button(const char* title, const char* text, const char* button1,
                                 const char* button2, const char* button3, int tag,
                                 const ActionCallback& callback);
  // Native dialogs without answer.
  static void showAwardDialog(const char* a, const char* b);
  static void showForParentDialog(const char* a, const char* b);
  static void showVerificationDialog(int n);

  // Opens a link (the flag asks the Java layer for its alternative handling).
  static void openURL(const char* link, bool flag);
  // Opens a mail of four texts.
  static void sendEMail(const char* a, const char* b, const char* c, const char* d);
  // Shares a photo with a text.
  static void facebookUploadPhoto(const char* photoPath, const char* text, const char* appId);
  static void sharePhoto(const char* photoPath, const char* text, const char* appId);
  static void richSharePhoto(const char* photoPath, const char* text, const char* a, const char* b);

  // An analytics event: the name and then further texts, ended by a null.
  static void umengEvent(const char* name, ...);
  static void umengEvent0(const char* name);
  static void umengEvent1(const char* name, const char* value);

  // Local notifications: drop all, or add one `seconds` from now.
  static void clearAllLocalNotifications();
  static void addLocalNotification(const char* text, float seconds, bool flag, const char* extra);

  // Plays a video; the rectangles are in design units.
  static void playVideo(const char* file, const ActionCallback& callback, const char* image,
                        const engine::Rect& rect1, const engine::Rect& rect2);

  // The camera and the photo album; the callback gets the picture's answer.
  static void showARCamera(int tag, const char* text, bool b1, bool b2, bool b3, bool b4,
                           const ActionCallback& callback, bool b5, const char* extra);
  static void selectPhotoFromDeviceAlbum(int tag, const ActionCallback& callback, bool flag);
  static void selectPhotoFromDeviceCamera(int tag, const ActionCallback& callback, bool flag);

  // Voice recording and playing back the last recording.
  static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag,
                                 const ActionCallback& callback);
  static void talkingStopRecord();
  static void talkingStartPlayLast(float x, int tag, const ActionCallback& callback);
  static void talkingStopPlaying(bool flag);

  // The app's temporary folder as the Java layer knows it (ends with '/').
  static std::string getTemporaryFolderPath();
  // Appends the paths of the folder's files whose names end with the suffix; order 1 sorts the
  // whole list, 2 reverses it.
  static void getFolderFiles(const std::string& folder, std::vector<std::string>& files,
                             const std::string& suffix, int order);

  // Haptic feedback.
  static void playVibrateEffect();
  static void playUIImpactFeedback(int n);

  // "1,2,3" from a list of permissions, and back.
  static std::string permission2Str(const std::vector<AndroidPermission>& permissions);
  static std::vector<AndroidPermission> str2Permission(const std::string& text);
  // Whether every permission of the list is granted.
  static bool hasAndroidPermission(const std::vector<AndroidPermission>& permissions);
  static bool hasAndroidPermission(AndroidPermission permission);
  // Asks for the permissions; the answer comes as the event "kuAndroidPermissionNotif".
  static void requestAndroidPermission(const std::vector<AndroidPermission>& permissions);
  static void requestAndroidPermission(AndroidPermission permission);
  // The list of the latest request.
  static std::vector<AndroidPermission> s_requestedPermissions;

  // --- sound effects and music ---
  // Registers a sound file under a key and preloads it; a missing file is logged, not registered.
  static void addEffect(const std::string& key, const std::string& file);
  static void addEffect(const std::string& file);
  // Registers the file only when its key is not registered yet.
  static void addEffectOnce(const std::string& file);
  // Keeps the file's decoded sound through later clearing of the registered effects (their
  // plays still stop), so a sound every scene uses is read from its file once.
  static void keepEffectDecoded(const std::string& file);
  // The registry key of a file path: its base name without the last extension.
  static std::string getEffectKeyByFileName(const std::string& file);
  // The position of the first entry with the key, or -1.
  static int getEffectIndexByKey(const std::string& key);
  static std::string getEffectFileNameByKey(const std::string& key);
  // Frees the decoded data of the file; it stays registered.
  static void releaseEffect(const std::string& file);
  static void releaseEffectByKey(const std::string& key);
  // Unregisters and frees every registered file not in the list.
  static void clearAllEffectExcept(const std::vector<std::string>& files);
  // The same with the files as arguments, ended by a null.
  static void clearAllEffectExcept(const char* file, ...);
  // Unregisters and frees every file.
  static void clearEffect();
  static void clearAllEffect();

  // Plays the effect registered under the key; -1 for an unknown key. Muted effects start silent.
  static int playEffect(const std::string& key, bool loop = false, float volume = 1.f);
  // Plays without the mute check.
  static int playEffectForce(const std::string& key, bool loop = false, float volume = 1.f);
  // The same by position in the registry; -1 outside it.
  static int playEffectByIndex(int index, bool loop = false, float volume = 1.f);
  static int playEffectForceByIndex(int index, bool loop = false, float volume = 1.f);
  // Stop, pause and resume one id.
  static void stopEffect(int id);
  static void pauseEffect(int id);
  static void resumeEffect(int id);
  // Stops, pauses or resumes every effect (the music is left alone).
  static void stopAllEffect();
  static void pauseAllEffect();
  static void resumeAllEffect();
  // Stops every effect but the ids given and the music.
  static void stopAllEffectExcept(const std::vector<int>& ids);
  // The same with the ids as arguments, ended by a 0 (the first is always an id).
  static void stopAllEffectExcept(int id, ...);
  // What an id is doing.
  static bool isEffectPlaying(int id);
  static bool isEffectPaused(int id);
  static bool isEffectPlayingOrPaused(int id);
  // Pauses and resumes every sound, the music included (background and foreground).
  static void pauseSound3x();
  static void resumeSound();

  // Starts a looping music and returns its id; the music already playing is kept as it is.
  static int playBackgroundMusic(const std::string& file, float volume = 1.f);
  // Stops the music and forgets its file.
  static void stopBackgroundMusic();
  static void pauseBackgroundMusic();
  static void resumeBackgroundMusic();
  // Stores the music volume and sounds it unless the music is muted.
  static void setBackgroundMusicVolume(float volume);
  static float getBackgroundMusicVolume();
  // The music's audio id, -1 without music.
  static int getBackgroundMusicId();

  // The mute settings "isEffectMute" and "isBGMusicMute", written and flushed on a change.
  static bool getIsEffectMute();
  static bool getIsBGMusicMute();
  static void setIsEffectMute(bool mute);
  static void setIsBGMusicMute(bool mute);
  // Stores a switch that nothing reads yet.
  static void setVolume0ToMute(bool flag);
  // Silences the whole game while everything keeps running, and brings it back.
  static void pauseGameSound();
  static void resumeGameSound();

  // Fades an id to a volume after a delay and returns the fade's key; the callback runs once at
  // the end.
  static std::string setEffectVolumeFadeTo(int id, float duration, float volume, float delay,
                                           bool stopAtEnd, const std::function<void()>& callback);
  // Fades an id out and stops it (the music through stopBackgroundMusic).
  static std::string stopEffectFadeOut(int id, float duration, float delay,
                                       const std::function<void()>& callback);
  // Ends a fade where it is: nothing is stopped and its callback is not called.
  static void breakEffectVolumeFade(const std::string& key);

  // The registry (keys and files side by side), the mute caches and the music's state.
  static std::vector<std::string> s_effectKeyVector;
  static std::vector<std::string> s_effectVector;
  static int s_effectMute;    // -1 not read yet, 0 sound on, 1 muted
  static int s_bgMusicMute;   // the same for the music
  static int s_bgMusicEffectId;
  static std::string s_currentBGMusic;
  static float s_bgMusicVolume;
  static bool s_bgMusicIsPlaying;
  static bool s_volume0Mute;

  // ===== end of bridge and services =====

  // ===== screen capture, pixel graphics, bezier path lists =====

  // --- screen capture: the one last screenshot of the process ---
  // Renders the node's rectangle (a zero width: the visible area) into a picture at once and keeps
  // it as the last screenshot; with frameSize the picture has screen pixels instead of design
  // units. The node is put back as it was. Returns the picture's texture, cached as "_K_VO_SC".
  static engine::Texture2D* captureScreen(engine::Node* node, const engine::Rect& rect,
                                          bool frameSize);
  // The whole visible area of the node.
  static engine::Texture2D* captureScreen(engine::Node* node, bool frameSize);
  // Keeps the render texture's picture (upright) as the last screenshot; returns its texture.
  static engine::Texture2D* captureScreenFromRender(engine::RenderTexture* renderTexture);
  // Makes an image file the last screenshot; returns its cached texture (null when it does not load).
  static engine::Texture2D* captureScreenFromFile(const std::string& file);
  // The last screenshot's texture (loaded again when the cache dropped a file's texture), or null.
  static engine::Texture2D* getLastScreenShotTexture();
  // The kept picture of a capture or render texture; null otherwise (also for a file).
  static engine::Image* getLastScreenShotImage();
  // Forgets the last screenshot and drops its texture from the cache.
  static void releaseLastScreenShot();
  // Writes the last screenshot to the path as given (format by extension; toRGB drops alpha,
  // unpremultiply undoes premultiplied alpha of the kept picture in place); whether the file was
  // written: false when there is none or the write fails (a log line says which path).
  static bool saveLastScreenShot(const std::string& path, bool toRGB, bool unpremultiply);
  // Saves to the temporary folder as "screenshot.jpg" (no alpha) or "screenshot.png"; returns
  // that path, or "" when there is no last screenshot or it could not be written.
  static std::string saveLastScreenShot(bool jpg, bool unpremultiply);
  // Saves into the photo album folder the Java layer names, as album name (without '/') plus
  // local date and time, then hands the file to the Java layer (nothing is handed over when
  // it could not be written).
  static void saveLastScreenShotToSystemAlbum(const char* album, bool jpg, bool unpremultiply);

  // --- bezier path lists ---
  // One path point of a bezier list: the anchor on the path and its two control handles.
  struct BezierPoint {
    engine::Vec2 anchor;     // on the path
    engine::Vec2 toPrevious; // control handle towards the previous point
    engine::Vec2 toNext;     // control handle towards the next point
  };
  // The path points of every curve of a bezier property list, in curve order; empty (with a log
  // line) for a missing or malformed file.
  static std::vector<std::vector<BezierPoint>> preReadBezierPlist(const std::string& file);
  // Every curve of the list as points about `spacing` apart along the path (`samples` steps
  // estimate each segment's length); a curve of fewer than two points gives an empty list.
  static std::vector<std::vector<engine::Vec2>> readBezierPonitsFromPlist(const std::string& file,
                                                                          float spacing,
                                                                          int samples);
  // Appends the points of one cubic bezier (start p0, controls p1 and p2, end p3) about `spacing`
  // apart, the end point left out.
  static void getPointVector(std::vector<engine::Vec2>& points, const engine::Vec2& p0,
                             const engine::Vec2& p1, const engine::Vec2& p2,
                             const engine::Vec2& p3, float spacing, int samples);
  // Every curve of the list as a place action followed by bezier moves of `duration` each (closed:
  // the last one returns to the first point of the list). The caller owns one reference of each.
  static std::vector<std::vector<engine::FiniteTimeAction*>> readBezierActionPlist(
      const std::string& file, float duration, bool closed);

  // ===== end of screen capture, pixel graphics, bezier path lists =====
};
