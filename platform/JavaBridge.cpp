/*
 * Plays the Java side of the bridge from memory. The three action methods first record the
 * request; a query then takes its answer from a scripted function if there is one, else from the
 * settings table, else it gets an empty string. The table is filled from the answers file by the
 * first unscripted query, unless loadSettings has run before. Everything lives in one shared
 * State, so what one caller scripts stays in force for later callers until it is cleared or reset.
 */
#include "platform/JavaBridge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "engine/base/SaturatingNumbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

constexpr const char* kTag = "JavaSide";

// The answers file names its values; each answers one or more queries.
struct NamedAnswer {
  const char* name;
  // 0 marks an unused slot, which loadSettings skips; bannerVisible uses both slots, so its one
  // value answers queries 36 and 57.
  int actions[2];
};
constexpr NamedAnswer kNamedAnswers[] = {
    {"storeName", {78, 0}},
    {"channel", {126, 0}},
    {"deviceType", {33, 0}},
    {"temporaryFolder", {40, 0}},
    {"albumFolder", {5, 0}},
    {"networkAvailable", {64, 0}},
    {"wifiAvailable", {104, 0}},
    {"bannerSize", {102, 0}},
    {"bannerVisible", {36, 57}},
    {"moreGamesEnabled", {79, 0}},
    {"interstitialReady", {118, 0}},
    {"offerwallReady", {93, 0}},
    {"permissionsGranted", {6000, 0}},
    {"backKeyTaken", {32, 0}},
    {"osFullname", {106, 0}},
    {"deviceStyle", {107, 0}},
    {"systemUptime", {80, 0}},
    {"feedbackText", {18, 0}},
};

constexpr int kTemporaryFolderQuery = 40;
// The platform's exit action: the back key of the restaurant and the story, and the menu key. The
// Java layer may answer it with the same action, which ends the game; on a desktop, closing is what
// the key is for, so the stand-in always does.
constexpr int kExitAction = 16;

using AnswerFunction = std::function<std::optional<std::string>(const std::string&)>;

// Scripted answers win over settings for the same action. The logging switch is the one field that
// reset() leaves as it is.
struct State {
  std::vector<JavaBridge::Request> requests;
  std::map<int, AnswerFunction> scripted;
  std::map<int, std::string> settings;
  std::set<std::string> missing;
  bool logging = true;
  bool settingsRead = false;
};

// The state is built on the first call, so it does not depend on the order in which other globals
// are initialised.
State& state() {
  static State s;
  return s;
}

// Cutting '\r' as well lets files with Windows line ends be read: " channel \r" becomes "channel".
// Text of blanks alone gives an empty string.
std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

void readDefaultSettings() {
  State& s = state();
  if (s.settingsRead) return;
  // Set before the search, so the files are looked for once even when neither exists. A file in
  // the writable folder replaces the packaged one as a whole; the two are not merged.
  s.settingsRead = true;
  auto* files = engine::FileUtils::getInstance();
  std::string writable = files->getWritablePath() + JavaBridge::SETTINGS_FILE;
  if (files->isFileExist(writable)) {
    JavaBridge::loadSettings(writable);
  } else if (!files->fullPathForFilename(JavaBridge::SETTINGS_FILE).empty()) {
    JavaBridge::loadSettings(JavaBridge::SETTINGS_FILE);
  }
}

// The temporary folder must exist and end with '/', whatever the settings say.
std::string temporaryFolder(std::string folder) {
  auto* files = engine::FileUtils::getInstance();
  // This also guarantees at least one character for the back() call below. A folder given as
  // "/data/t" becomes "/data/t/".
  if (folder.empty()) folder = files->getWritablePath() + "tmp/";
  if (folder.back() != '/') folder += '/';
  if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
  return folder;
}

void record(JavaBridge::Method method, int action, int tag, const std::string& data) {
  State& s = state();
  s.requests.push_back({method, action, tag, data});
  if (s.logging) {
    // Indexed by the value of Method, so the names must keep the order of its enumerators.
    static const char* kNames[] = {"cpp_actionvoid", "cpp_actionvoid_callback",
                                   "cpp_action_retstring"};
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s %d (tag %d): %s",
                     kNames[static_cast<int>(method)], action, tag, data.c_str());
  }
}

}  // namespace

bool JavaBridge::hasStaticMethod(const char* className, const char* name, const char* signature) {
  struct Known {
    const char* name;
    const char* signature;
  };
  static constexpr Known kMethods[] = {
      {"cpp_actionvoid", "(ILjava/lang/String;)V"},
      {"cpp_actionvoid_callback", "(IILjava/lang/String;)V"},
      {"cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;"},
  };
  if (!className || !name || !signature || std::strcmp(className, CLASS_NAME) != 0) return false;
  // A method taken away by removeMethod is reported missing whatever the signature. Only this
  // lookup changes: calling the C++ function directly still works.
  if (state().missing.count(name)) return false;
  return std::any_of(std::begin(kMethods), std::end(kMethods), [&](const Known& known) {
    return std::strcmp(known.name, name) == 0 && std::strcmp(known.signature, signature) == 0;
  });
}

void JavaBridge::cppActionVoid(int action, const std::string& data) {
  record(Method::VOID, action, 0, data);
  // The answer comes back inside this call, after the request has been recorded, so the callback
  // already finds it in requests().
  if (action == kExitAction) Java_vo_utils_VoUtils_cppcallback(0, "", kExitAction);
}

void JavaBridge::cppActionVoidCallback(int action, int tag, const std::string& data) {
  record(Method::VOID_CALLBACK, action, tag, data);
}

std::optional<std::string> JavaBridge::cppActionRetString(int action, const std::string& data) {
  record(Method::RETURN_STRING, action, 0, data);
  State& s = state();
  std::optional<std::string> answer;
  // A scripted answer is returned untouched: a null stays null, and a scripted temporary folder is
  // neither created nor given its closing '/'.
  if (auto it = s.scripted.find(action); it != s.scripted.end()) {
    answer = it->second(data);
  } else {
    readDefaultSettings();
    auto found = s.settings.find(action);
    // An action without a setting answers with an empty string, not with null; null has to be
    // scripted.
    answer = found != s.settings.end() ? found->second : std::string();
    if (action == kTemporaryFolderQuery) answer = temporaryFolder(*answer);
  }
  return answer;
}

void JavaBridge::reset() {
  State& s = state();
  s.requests.clear();
  s.scripted.clear();
  s.settings.clear();
  s.missing.clear();
  // Makes the next unscripted query read the answers file again, since the table was emptied
  // above.
  s.settingsRead = false;
}

const std::vector<JavaBridge::Request>& JavaBridge::requests() { return state().requests; }

void JavaBridge::clearRequests() { state().requests.clear(); }

// Searches from the newest request back. The pointer goes into the request list, so it holds only
// until the next request is recorded or the list is cleared.
const JavaBridge::Request* JavaBridge::lastRequest(int action) {
  const auto& all = state().requests;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->action == action) return &*it;
  }
  return nullptr;
}

void JavaBridge::setAnswer(int action, const std::string& text) {
  state().scripted[action] = [text](const std::string&) { return std::optional<std::string>(text); };
}

void JavaBridge::setAnswer(int action, AnswerFunction fn) {
  state().scripted[action] = std::move(fn);
}

void JavaBridge::setNullAnswer(int action) {
  state().scripted[action] = [](const std::string&) { return std::optional<std::string>(); };
}

void JavaBridge::clearAnswer(int action) { state().scripted.erase(action); }

void JavaBridge::removeMethod(const std::string& name) { state().missing.insert(name); }

bool JavaBridge::loadSettings(const std::string& file) {
  State& s = state();
  // Set even when the load fails, so a later query does not read the default file over what was
  // loaded here. Entries are added to the table without emptying it, and for a repeated action the
  // last line wins.
  s.settingsRead = true;
  std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
  if (text.empty()) {
    engine::logPrint(engine::LogPriority::WARN, kTag, "no answers file %s", file.c_str());
    return false;
  }
  size_t lineStart = 0;
  int lineNumber = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = trim(text.substr(lineStart, lineEnd - lineStart));
    // For a last line without '\n', lineEnd is the text's size, so this goes past the end and
    // stops the loop.
    lineStart = lineEnd + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      engine::logPrint(engine::LogPriority::WARN, kTag, "%s:%d: no '=' in \"%s\"", file.c_str(),
                       lineNumber, line.c_str());
      continue;
    }
    // The split is at the first '=', so a value may contain more of them: "channel = a=b" stores
    // "a=b" for action 126.
    std::string name = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    bool known = false;
    for (const NamedAnswer& named : kNamedAnswers) {
      if (name != named.name) continue;
      known = true;
      for (int action : named.actions) {
        if (action != 0) s.settings[action] = value;
      }
    }
    // all_of is true for an empty range, so the empty name needs its own test. A line "33 = x"
    // ends here and sets action 33 directly.
    if (!known && !name.empty() &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      s.settings[engine::parseIntSaturated(name.c_str())] = value;
      known = true;
    }
    if (!known) {
      engine::logPrint(engine::LogPriority::WARN, kTag, "%s:%d: unknown answer \"%s\"",
                       file.c_str(), lineNumber, name.c_str());
    }
  }
  return true;
}

void JavaBridge::setLogging(bool enabled) { state().logging = enabled; }
