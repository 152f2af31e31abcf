/*
 * Turns calls for device features into numbered requests to the Java layer, with the arguments
 * packed into one text. callaction_void expects no answer, callaction_void_callback passes a tag
 * and a function along, and callaction_retstr returns a string straight away. Fields are joined by
 * '|', and lists inside a field by ','; their order is fixed, so a null text usually stays as an
 * empty field. Coordinate helpers scale design units with the view's current values. The only
 * state kept is the last permission request.
 */
#include "platform/VoDevice.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

namespace {

constexpr const char* kTag = "VoUtils";
constexpr const char* kPrivateStorage = "/data/data/";

const char* orEmpty(const char* text) { return text ? text : ""; }

const char* flagText(bool flag) { return flag ? "1" : "0"; }

// Scale and viewport origin of the view; a process without a view maps one to one.
struct ViewMapping {
  float scaleX = 1.f;
  float scaleY = 1.f;
  float originX = 0.f;
  float originY = 0.f;
};

// Read afresh for each conversion, so a changed view counts at once. Without a view the scale
// stays 1 and the origin 0.
ViewMapping viewMapping() {
  ViewMapping mapping;
  if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
    mapping.scaleX = view->getScaleX();
    mapping.scaleY = view->getScaleY();
    mapping.originX = view->getViewPortRect().origin.x;
    mapping.originY = view->getViewPortRect().origin.y;
  }
  return mapping;
}

// Scales first, then moves by the viewport origin. Value 100 with scale 2 and origin 30 comes to
// 230 before pixelCount; alignment 1 takes the origin off again for 200, and alignment 2 adds it a
// second time for 260.
int design2Runtime(int value, float scale, float origin, VoDevice::VoAlignment alignment) {
  float screen = scale * static_cast<float>(value) + origin;
  if (alignment == 1) return engine::pixelCount(screen - origin);
  if (alignment == 2) return engine::pixelCount(screen + origin);
  return engine::pixelCount(screen);
}

std::string joinWithBars(std::initializer_list<const char*> parts) {
  std::string data;
  // A flag and not a test for empty data: {null, "b"} must become "|b", so that "b" stays the
  // second field.
  bool first = true;
  for (const char* part : parts) {
    if (!first) data += '|';
    data += orEmpty(part);
    first = false;
  }
  return data;
}

// Only a null title drops the field and its bar; an empty title still gives "|text".
std::string titledText(const char* title, const char* text) {
  return title ? joinWithBars({title, text}) : std::string(orEmpty(text));
}

// Gives "x,y,w,h" in screen pixels. Positions ask for alignment 1, which leaves the viewport
// origin out, and the values become whole design units before they are scaled.
std::string rectText(const engine::Rect& rect) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d",
                VoUtils::design2RuntimeX(engine::pixelCount(rect.origin.x), 1),
                VoUtils::design2RuntimeY(engine::pixelCount(rect.origin.y), 1),
                VoUtils::design2RuntimeW(engine::pixelCount(rect.size.width)),
                VoUtils::design2RuntimeH(engine::pixelCount(rect.size.height)));
  return buffer;
}

std::string floatText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
  return buffer;
}

}  // namespace

std::vector<VoDevice::AndroidPermission> VoDevice::s_requestedPermissions;

// --- coordinates ---

int VoDevice::design2RuntimeX(int x, VoAlignment alignment) {
  ViewMapping m = viewMapping();
  return design2Runtime(x, m.scaleX, m.originX, alignment);
}

int VoDevice::design2RuntimeY(int y, VoAlignment alignment) {
  ViewMapping m = viewMapping();
  return design2Runtime(y, m.scaleY, m.originY, alignment);
}

int VoDevice::design2RuntimeW(int w) {
  return engine::pixelCount(viewMapping().scaleX * static_cast<float>(w));
}

int VoDevice::design2RuntimeH(int h) {
  return engine::pixelCount(viewMapping().scaleY * static_cast<float>(h));
}

float VoDevice::runtime2DesignW(int w) { return static_cast<float>(w) / viewMapping().scaleX; }

float VoDevice::runtime2DesignH(int h) { return static_cast<float>(h) / viewMapping().scaleY; }

// --- native dialogs ---

void VoDevice::showMessage(const char* text) {
  callaction_void_callback(7, -1, orEmpty(text), nullptr);
}

void VoDevice::showMessage(const char* title, const char* text) {
  callaction_void_callback(7, -1, titledText(title, text).c_str(), nullptr);
}

void VoDevice::showMessageYesNo(const char* text, int tag, const ActionCallback& callback) {
  callaction_void_callback(3, tag, orEmpty(text), callback);
}

void VoDevice::showMessageYesNo(const char* title, const char* text, int tag,
                               const ActionCallback& callback) {
  callaction_void_callback(3, tag, titledText(title, text).c_str(), callback);
}

void VoDevice::showMessage3Button(const char* text, int tag, const ActionCallback& callback) {
  callaction_void_callback(27, tag, orEmpty(text), callback);
}

void VoDevice::showMessage3Button(const char* title, const char* text, const char* button1,
                                 const char* button2, const char* button3, int tag,
                                 const ActionCallback& callback) {
  // The first three fields are always there, empty when null. Buttons 2 and 3 add a field only
  // when non-null: "T", "x" and a single button "OK" give "T|x|OK".
  std::string data = std::string(orEmpty(title)) + "|" + orEmpty(text) + "|" + orEmpty(button1);
  if (button2) data += std::string("|") + button2;
  if (button3) data += std::string("|") + button3;
  callaction_void_callback(27, tag, data.c_str(), callback);
}

void VoDevice::showAwardDialog(const char* a, const char* b) {
  callaction_void(29, joinWithBars({a, b}).c_str());
}

void VoDevice::showForParentDialog(const char* a, const char* b) {
  callaction_void(63, joinWithBars({a, b}).c_str());
}

void VoDevice::showVerificationDialog(int n) { callaction_void(108, std::to_string(n).c_str()); }

// --- links and sharing ---

void VoDevice::openURL(const char* link, bool flag) {
  std::string data = orEmpty(link);
  // The flag is the fourth field, behind two empty ones: "link|||1". Without it the link goes
  // alone.
  if (flag) data += "|||1";
  callaction_void(1, data.c_str());
}

void VoDevice::sendEMail(const char* a, const char* b, const char* c, const char* d) {
  callaction_void(2, joinWithBars({a, b, c, d}).c_str());
}

void VoDevice::facebookUploadPhoto(const char* photoPath, const char* text, const char* appId) {
  callaction_void(8, joinWithBars({appId, photoPath, text}).c_str());
}

void VoDevice::sharePhoto(const char* photoPath, const char* text, const char* appId) {
  facebookUploadPhoto(photoPath, text, appId);
}

void VoDevice::richSharePhoto(const char* photoPath, const char* text, const char*, const char*) {
  // The last two parameters are not used, and the null app id becomes an empty first field:
  // "|path|text".
  sharePhoto(photoPath, text, nullptr);
}

// --- analytics ---

void VoDevice::umengEvent(const char* name, ...) {
  // Further arguments must be const char* and end with a null pointer, since va_arg checks neither
  // type nor count. "buy", "a", "b", nullptr sends "buy,a,b".
  std::string data = orEmpty(name);
  va_list values;
  va_start(values, name);
  while (const char* value = va_arg(values, const char*)) {
    data += ',';
    data += value;
  }
  va_end(values);
  callaction_void(43, data.c_str());
}

void VoDevice::umengEvent0(const char* name) { callaction_void(43, orEmpty(name)); }

void VoDevice::umengEvent1(const char* name, const char* value) {
  std::string data = std::string(orEmpty(name)) + "," + orEmpty(value);
  callaction_void(43, data.c_str());
}

// --- local notifications ---

void VoDevice::clearAllLocalNotifications() { callaction_void(49, ""); }

void VoDevice::addLocalNotification(const char* text, float seconds, bool flag, const char* extra) {
  // Four fields in fixed order: "hi", 60, true and a null extra give "hi|60.000000|1|".
  std::string data = std::string(orEmpty(text)) + "|" + floatText(seconds) + "|" + flagText(flag) +
                     "|" + orEmpty(extra);
  callaction_void(50, data.c_str());
}

// --- video ---

void VoDevice::playVideo(const char* file, const ActionCallback& callback, const char* image,
                        const engine::Rect& rect1, const engine::Rect& rect2) {
  std::string data = std::string(orEmpty(file)) + "|" + orEmpty(image) + "|" + rectText(rect1) +
                     "|" + rectText(rect2);
  callaction_void_callback(90, 0, data.c_str(), callback);
}

// --- camera and photo album ---

void VoDevice::showARCamera(int tag, const char* text, bool b1, bool b2, bool b3, bool b4,
                           const ActionCallback& callback, bool b5, const char* extra) {
  // Seven fields: the text, five flags as 0 or 1 with b5 as the last of them, and the extra text.
  std::string data = orEmpty(text);
  for (bool flag : {b1, b2, b3, b4, b5}) {
    data += '|';
    data += flagText(flag);
  }
  data += '|';
  data += orEmpty(extra);
  callaction_void_callback(30, tag, data.c_str(), callback);
}

void VoDevice::selectPhotoFromDeviceAlbum(int tag, const ActionCallback& callback, bool flag) {
  // Uses the same request as the camera and differs from it only in the extra text: with the flag
  // set the data is "|0|0|0|0|0|OPEN_ALBUM,1".
  std::string extra = std::string("OPEN_ALBUM,") + flagText(flag);
  showARCamera(tag, "", false, false, false, false, callback, false, extra.c_str());
}

void VoDevice::selectPhotoFromDeviceCamera(int tag, const ActionCallback& callback, bool flag) {
  std::string extra = std::string("OPEN_CAMERA,") + flagText(flag);
  showARCamera(tag, "", false, false, false, false, callback, false, extra.c_str());
}

// --- voice recording ---

void VoDevice::talkingStartRecord(float a, float b, float c, bool flag, float d, int tag,
                                 const ActionCallback& callback) {
  // Four floats of up to 47 characters, one flag character, four commas and the end mark need 194
  // bytes at most.
  char data[200];
  std::snprintf(data, sizeof data, "%f,%f,%f,%c,%f", static_cast<double>(a),
                static_cast<double>(b), static_cast<double>(c), flag ? '1' : '0',
                static_cast<double>(d));
  callaction_void_callback(45, tag, data, callback);
}

void VoDevice::talkingStopRecord() { callaction_void(46, ""); }

void VoDevice::talkingStartPlayLast(float x, int tag, const ActionCallback& callback) {
  callaction_void_callback(47, tag, floatText(x).c_str(), callback);
}

void VoDevice::talkingStopPlaying(bool flag) { callaction_void(48, flagText(flag)); }

// --- folders ---

std::string VoDevice::getTemporaryFolderPath() { return callaction_retstr(40, ""); }

void VoDevice::getFolderFiles(const std::string& folder, std::vector<std::string>& files,
                             const std::string& suffix, int order) {
  // 11 is the length of kPrivateStorage and must change with it. Folders below that prefix are
  // read directly; others are listed by the Java layer.
  if (folder.compare(0, 11, kPrivateStorage) != 0) {
    std::string answer = callaction_retstr(28, (folder + "|" + suffix).c_str());
    size_t start = 0;
    // A name counts only when a bar closes it: "a.png|b.png|" gives two paths, and text behind the
    // last bar is dropped.
    for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', start)) {
      files.push_back(folder + "/" + answer.substr(start, bar - start));
      start = bar + 1;
    }
  } else {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name.empty() || name[0] == '.') continue;
      std::string path = folder + "/" + name;
      struct stat info {};
      // Only entries known to be folders are skipped; when stat fails, the entry still goes on to
      // the suffix test.
      if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
      if (VoUtils::endWith(name, suffix.c_str())) files.push_back(path);
    }
    closedir(dir);
  }
  // Covers paths the caller had put in before, too. The sort compares characters, so "10.png"
  // comes before "2.png"; order 2 only turns the present order round.
  if (order == 1) {
    std::sort(files.begin(), files.end());
  } else if (order == 2) {
    std::reverse(files.begin(), files.end());
  }
}

// --- haptics ---

void VoDevice::playVibrateEffect() { callaction_void(117, ""); }

void VoDevice::playUIImpactFeedback(int n) { callaction_void(133, std::to_string(n).c_str()); }

// --- permissions ---

std::string VoDevice::permission2Str(const std::vector<AndroidPermission>& permissions) {
  std::string text;
  for (size_t i = 0; i < permissions.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(permissions[i]);
  }
  return text;
}

std::vector<VoDevice::AndroidPermission> VoDevice::str2Permission(const std::string& text) {
  std::vector<AndroidPermission> permissions;
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    // The last number has no comma behind it, so the end of the text closes it and the loop stops.
    // A trailing comma adds no entry.
    if (comma == std::string::npos) comma = text.size();
    permissions.push_back(engine::parseIntSaturated(text.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
  return permissions;
}

bool VoDevice::hasAndroidPermission(const std::vector<AndroidPermission>& permissions) {
  // Only the exact answer "Y" counts as granted; an empty or different answer means no.
  return callaction_retstr(6000, permission2Str(permissions).c_str()) == "Y";
}

bool VoDevice::hasAndroidPermission(AndroidPermission permission) {
  // The vector type must be spelled out: a bare {permission} would match the int overload better
  // and call this function again without end.
  return hasAndroidPermission(std::vector<AndroidPermission>{permission});
}

void VoDevice::requestAndroidPermission(const std::vector<AndroidPermission>& permissions) {
  // Stored before the request goes out, so the list is in place when the answer is handled. A new
  // request replaces it.
  s_requestedPermissions = permissions;
  std::string text = permission2Str(permissions);
  callaction_void(6001, text.c_str());
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "VoUtils Request Android Permission : %s.",
                   text.c_str());
}

void VoDevice::requestAndroidPermission(AndroidPermission permission) {
  requestAndroidPermission(std::vector<AndroidPermission>{permission});
}
