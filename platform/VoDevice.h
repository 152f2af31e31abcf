#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "platform/VoBridge.h"

// Device features through the Java layer: design units to screen pixels, native message boxes
// and dialogs, links, sharing, analytics, notifications, video, camera, recording, folders,
// haptics and permissions.
class VoDevice : public VoBridge {
 public:
  // 1 measures from the left or bottom edge of the screen, 2 from the right or top, others plainly.
  using VoAlignment = int;
  // A permission as the Java layer numbers it.
  using AndroidPermission = int;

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
};
