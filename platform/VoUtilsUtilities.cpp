/*
 * Gathers small static helpers around dates, scene changes, click throttling, files, file names
 * and text. The file name builders rest on stringAddInt for padded numbers, and addFileSuffix
 * rests on removeFileSuffix, so a change to either shows in the names built from them. The
 * overloads that take a C string copy it, read null as empty and hand the work to their
 * std::string twins. The only state kept here between calls is the map of click times.
 */
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/base/SaturatingNumbers.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"

// For each name, the time of the last click that was let through; a refused click leaves it as it
// was.
std::map<std::string, int64_t> VoUtils::s_canClickLastTimeMap;

namespace {

// strftime returns 0 when the result doesn't fit, which gives an empty string here. The longest
// format used makes 14 characters, well within the 32 of the buffer.
std::string localTime(const char* format) {
  std::time_t now = static_cast<std::time_t>(engine::Clock::calendarSeconds());
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ----- dates, scenes, throttle -----

std::string VoUtils::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }

std::string VoUtils::getSystemYMD() { return localTime("%Y%m%d"); }

void VoUtils::showScene(engine::Scene* scene, float duration) {
  if (!scene) return;
  engine::Director* director = engine::Director::getInstance();
  // When no fade comes back, the swap still happens, only without the effect.
  if (duration != 0.f) {
    if (engine::Scene* fade = engine::TransitionFade::create(duration, scene)) {
      director->replaceScene(fade);
      return;
    }
  }
  director->replaceScene(scene);
}

void VoUtils::showScene(engine::Scene* transition) {
  if (transition) engine::Director::getInstance()->replaceScene(transition);
}

// The first click under a name always passes. Later ones pass only when more than `milliseconds`
// have gone by since the last one that passed: with 500, clicks at 1000, 1500 and 1501 give true,
// false (500 is not more than 500) and true.
bool VoUtils::canClick(const std::string& name, int64_t milliseconds) {
  const int64_t now = millisecond();
  auto it = s_canClickLastTimeMap.find(name);
  if (it == s_canClickLastTimeMap.end()) {
    s_canClickLastTimeMap.emplace(name, now);
    return true;
  }
  if (now - it->second <= milliseconds) return false;
  it->second = now;
  return true;
}

// ----- files and folders -----

bool VoUtils::fileExists(const char* path) {
  return path && *path && engine::FileUtils::getInstance()->isFileExist(path);
}

// 0 on success and -1 on any failure, a null path included.
int VoUtils::deleteFile(const char* path) {
  if (!path) return -1;
  return std::remove(path) == 0 ? 0 : -1;
}

bool VoUtils::copyFile(const char* from, const char* to) {
  if (!from || !to) return false;
  // The source is read whole before the target is opened: a missing source must not leave an
  // emptied target behind.
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "copyFile",
                     (std::string("cannot read ") + from).c_str());
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "copyFile",
                     (std::string("cannot write ") + to).c_str());
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Adds the folders of `sub` to the writable path one at a time, because mkdir makes only the last
// folder of a path. "a/b" becomes "a/b/", so "a/" is made first and "b/" inside it. With a
// non-empty `sub` the result ends with a slash, ready for a file name.
std::string VoUtils::getWritableFolderPath(const char* sub) {
  std::string result = engine::FileUtils::getInstance()->getWritablePath();
  if (!sub || !*sub) return result;
  std::string rest = sub;
  if (rest.back() != '/') rest += '/';
  size_t from = 0;
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/', from)) {
    result += rest.substr(from, slash + 1 - from);
    from = slash + 1;
    struct stat info {};
    if (stat(result.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) mkdir(result.c_str(), 0755);
  }
  return result;
}

std::string VoUtils::getCachesFolderPath(const char* sub) { return getWritableFolderPath(sub); }

// ----- file names -----

char** VoUtils::createFileList(const char* prefix, int count, int first, int digits) {
  // The null returned for an empty list is accepted by deleteFileList.
  if (count <= 0) return nullptr;
  // The caller owns the array and each name in it, and gives both back through deleteFileList with
  // the same count.
  char** list = new char*[count];
  for (int i = 0; i < count; ++i) {
    // Each buffer is as long as its name: no name is cut or overruns.
    const std::string name = createFileName(prefix, first + i, digits, ".png");
    list[i] = new char[name.size() + 1];
    std::memcpy(list[i], name.c_str(), name.size() + 1);
  }
  return list;
}

// The count must be the one the list was made with, since the array doesn't carry its own length.
void VoUtils::deleteFileList(char** list, int count) {
  if (!list) return;
  for (int i = 0; i < count; ++i) delete[] list[i];
  delete[] list;
}

// A null suffix means ".png", while an empty one adds nothing: prefix "a", number 7 and 2 digits
// with a null suffix give "a07.png".
std::string VoUtils::createFileName(const char* prefix, int number, int digits, const char* suffix) {
  std::string name = orEmpty(prefix);
  stringAddInt(name, number, digits);
  name += suffix ? suffix : ".png";
  return name;
}

// Prefix "a" with 1, 12 and 2 digits gives "a01-12.png".
std::string VoUtils::createFileNameSuffix(const char* prefix, int first, int second, int digits) {
  std::string name = orEmpty(prefix);
  stringAddInt(name, first, digits);
  name += '-';
  stringAddInt(name, second, digits);
  name += ".png";
  return name;
}

// Cuts from the last occurrence of the suffix up to the extension, so whatever stands between them
// goes too: "pic_hd2.png" without "_hd" is "pic.png".
std::string VoUtils::removeFileSuffix(const std::string& name, const std::string& suffix) {
  const size_t at = name.rfind(suffix);
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (at == std::string::npos || dot == std::string::npos) return name;
  // The last match begins in the folder part, not in the file name, so the name stays whole.
  if (slash != std::string::npos && slash >= at) return name;
  if (dot > at) return name.substr(0, at) + name.substr(dot);
  // The last dot comes before the suffix, so there is no extension to put back: "pic.png_hd"
  // becomes "pic.png".
  return name.substr(0, at);
}

// Removing the old suffix first makes repeated calls replace it instead of piling up:
// "pic_hd2.png" with "_hd" and "3" goes through "pic.png" to "pic_hd3.png". A name without a dot
// comes back unchanged.
std::string VoUtils::addFileSuffix(const std::string& name, const std::string& suffix,
                                   const std::string& tail) {
  std::string base = removeFileSuffix(name, suffix);
  const size_t dot = base.rfind('.');
  if (dot == std::string::npos) return base;
  return base.substr(0, dot) + suffix + tail + base.substr(dot);
}

std::string VoUtils::addFileSuffix(const std::string& name, const std::string& suffix, int number) {
  return addFileSuffix(name, suffix, std::to_string(number));
}

// The slash stays with the folder, so getFilePath and getFileName of one path join back into that
// path.
std::string VoUtils::getFilePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string VoUtils::getFileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The number is read between the last slash and the last dot: "a/12.png" gives 12. A path lacking
// either one gives -1, and one whose last dot belongs to a folder gives 0.
int VoUtils::getFileNameNo(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos) return -1;
  if (dot <= slash) return 0;
  return engine::parseIntSaturated(path.substr(slash + 1, dot - slash - 1).c_str());
}

// ----- strings -----

bool VoUtils::replace(std::string& text, const std::string& from, const std::string& to) {
  // find() reports an empty text at position 0, so without this test `to` would be inserted in
  // front and counted as a replacement.
  if (from.empty()) return false;
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

std::string VoUtils::replace(const char* text, const std::string& from, const std::string& to) {
  std::string copy = orEmpty(text);
  replace(copy, from, to);
  return copy;
}

// Searching again from the start after every replacement, as the game expects ("aaa" with "aa"
// by "a" gives "a"), ends only because every replacement shortens the text. Any other
// replacement may rebuild what it removed from what surrounds it ("aab" with "ab" by "bbaa"),
// so then the search goes on after each inserted text and never into it; an empty searched text
// replaces nothing.
bool VoUtils::replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return true;
  if (to.size() < from.size()) {
    while (replace(text, from, to)) {
    }
    return true;
  }
  // "aab" with "ab" by "bbaa" matches at 1 and becomes "abbaa"; the search resumes at 1 + 4 = 5,
  // the end. From the start it would meet the new "ab" at 0 and never finish.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return true;
}

std::string VoUtils::replaceAll(const char* text, const std::string& from, const std::string& to) {
  std::string copy = orEmpty(text);
  replaceAll(copy, from, to);
  return copy;
}

bool VoUtils::startWith(const std::string& text, const char* prefix) {
  if (!prefix) return true;
  // compare() shortens its range to the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.compare(0, std::strlen(prefix), prefix) == 0 && text.size() >= std::strlen(prefix);
}

bool VoUtils::startWith(const char* text, const char* prefix) {
  return startWith(std::string(orEmpty(text)), prefix);
}

bool VoUtils::endWith(const std::string& text, const char* suffix) {
  if (!suffix || !*suffix) return true;
  const size_t length = std::strlen(suffix);
  // The last occurrence is the one that counts: in "aba" the suffix "a" is found at 2, and 2 + 1
  // is the length.
  const size_t at = text.rfind(suffix);
  return at != std::string::npos && at + length == text.size();
}

bool VoUtils::endWith(const char* text, const char* suffix) {
  return endWith(std::string(orEmpty(text)), suffix);
}

// A null `other` equals an empty text.
bool VoUtils::equals(const std::string& text, const char* other) { return text == orEmpty(other); }

bool VoUtils::equals(const char* text, const char* other) {
  return std::strcmp(orEmpty(text), orEmpty(other)) == 0;
}

// Pieces are added to what `parts` already holds. A run of delimiters makes one cut, a leading run
// gives an empty first piece and a trailing run gives none: ",a,,b," cut at "," yields "", "a" and
// "b".
void VoUtils::split(const std::string& text, const char* delimiters, std::vector<std::string>& parts) {
  const std::string set = orEmpty(delimiters);
  if (set.empty()) {
    parts.push_back(text);
    return;
  }
  size_t position = 0;
  while (true) {
    const size_t at = text.find_first_of(set, position);
    if (at == std::string::npos) {
      parts.push_back(text.substr(position));
      return;
    }
    parts.push_back(text.substr(position, at - position));
    position = text.find_first_not_of(set, at);
    if (position == std::string::npos) return;
  }
}

// ----- parsers -----

void VoUtils::parsePositionCString(const char* text, float& x, float& y) {
  if (!text) return;
  parsePositionString(std::string(text), x, y);
}

void VoUtils::parsePositionString(const std::string& text, float& x, float& y) {
  const size_t comma = text.find(',');
  // Without a comma both outputs keep the values they came with, so callers can set defaults
  // beforehand.
  if (comma == std::string::npos) return;
  // The braces are skipped unread: whatever the first and the last characters are.
  x = static_cast<float>(std::atof(comma > 1 ? text.substr(1, comma - 1).c_str() : ""));
  // In "{12,34}" the comma is at 3 and the end at 6, so x reads two characters from 1 and y two
  // from 4. The comma found above proves the text isn't empty, so this subtraction can't wrap. A
  // missing number reads as 0.
  const size_t end = text.size() - 1;
  y = static_cast<float>(std::atof(end > comma + 1 ? text.substr(comma + 1, end - comma - 1).c_str() : ""));
}

engine::Color3B VoUtils::parseColorString(const std::string& text) {
  const size_t first = text.find('|');
  const size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
  // Fewer than two bars means there are not three fields, and the answer is black.
  if (second == std::string::npos) return engine::Color3B::BLACK;
  const int r = engine::parseIntSaturated(text.substr(0, first).c_str());
  const int g = engine::parseIntSaturated(text.substr(first + 1, second - first - 1).c_str());
  const int b = engine::parseIntSaturated(text.substr(second + 1).c_str());
  // Only the low eight bits count, so values wrap instead of clamping: 256 becomes 0 and 300
  // becomes 44.
  return engine::Color3B(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF),
                         static_cast<uint8_t>(b & 0xFF));
}

// Values are added after those already in the vector. A trailing comma adds none: in "1,2," the
// start reaches the text's end after 2 and the loop stops.
void VoUtils::parseIntString(const std::string& text, std::vector<int>& values) {
  if (text.empty()) return;
  size_t start = 0;
  while (start < text.size()) {
    // Every field holds at least one character, so its ending comma is searched from its second.
    const size_t comma = text.find(',', start + 1);
    if (comma == std::string::npos) {
      values.push_back(engine::parseIntSaturated(text.substr(start).c_str()));
      return;
    }
    values.push_back(engine::parseIntSaturated(text.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
}
