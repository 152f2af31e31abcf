#include "platform/VoBridge.h"

#include <string>
#include <utility>

#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "platform/VoUtilsTimer.h"

// The Java layer answers on the main thread, so the bridge's state takes no lock.
namespace {

constexpr const char* kVoidSignature = "(ILjava/lang/String;)V";
constexpr const char* kCallbackSignature = "(IILjava/lang/String;)V";
constexpr const char* kStringSignature = "(ILjava/lang/String;)Ljava/lang/String;";

constexpr int kCodePurgeTextures = 15;
constexpr int kActionRaiseEvent = 56;
constexpr float kEventDelay = 0.1f;

VoBridge::ActionCallback g_pendingCallback;
int g_lastCode = 0;
int g_lastAction = 0;
std::string g_lastText;
int g_lastCallbackAction = -1;
// The answer that the pending callback is run with: its own copy, so that a consumed answer
// arriving before the run can neither change it nor leave it pointing at released text.
int g_callbackCode = 0;
std::string g_callbackText;

// Listeners of these events read a plain zero-terminated text; all others read an engine value.
bool eventCarriesPlainText(const std::string& eventName) { return eventName == "kuMoreGameEvent"; }

engine::EventDispatcher* dispatcher() {
  return engine::Director::getInstance()->getEventDispatcher();
}

// Dispatches an event with the text as the user-data type its listeners read.
void dispatchWithText(const std::string& eventName, const std::string& text) {
  if (eventCarriesPlainText(eventName)) {
    std::string copy = text;
    dispatcher()->dispatchCustomEvent(eventName, copy.data());
  } else {
    engine::Value value(text);
    dispatcher()->dispatchCustomEvent(eventName, &value);
  }
}

void postEvent(const std::string& eventName, const std::string& text) {
  VoUtils::delayExecute(kEventDelay,
                        [eventName, text](float) { dispatchWithText(eventName, text); });
}

// The answers that only pass an event on: a fixed text, or (null) the answer's own text.
struct PostedAnswer {
  int action;
  const char* event;
  const char* fixedText;
};
constexpr PostedAnswer kPostedAnswers[] = {
    {68, "kuMoreGameEvent", "show"},           {69, "kuMoreGameEvent", "close"},
    {70, "kuMoreGameEvent", "selected"},       {121, "kuInterstitialFailNotif", nullptr},
    {122, "kuAdsClick", nullptr},              {141, "kuFeedListShowNotif", nullptr},
    {142, "kuFeedListHideNotif", nullptr},
};

void raiseEventFromText(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return;
  dispatchWithText(text.substr(0, comma), text.substr(comma + 1));
}

}  // namespace

void VoBridge::callaction_void(int action, const char* data) {
  if (!JavaBridge::hasStaticMethod(JavaBridge::CLASS_NAME, "cpp_actionvoid", kVoidSignature)) {
    return;
  }
  JavaBridge::cppActionVoid(action, data ? data : "");
}

void VoBridge::callaction_void_callback(int action, int tag, const char* data,
                                       const ActionCallback& callback) {
  g_lastCallbackAction = action;
  g_pendingCallback = callback;
  if (!JavaBridge::hasStaticMethod(JavaBridge::CLASS_NAME, "cpp_actionvoid_callback",
                                   kCallbackSignature)) {
    return;
  }
  JavaBridge::cppActionVoidCallback(action, tag, data ? data : "");
}

std::string VoBridge::callaction_retstr(int action, const char* data) {
  if (!JavaBridge::hasStaticMethod(JavaBridge::CLASS_NAME, "cpp_action_retstring",
                                   kStringSignature)) {
    return "";
  }
  return JavaBridge::cppActionRetString(action, data ? data : "").value_or("");
}

bool VoBridge::handleActionCallback() {
  const std::string& text = g_lastText;
  for (const PostedAnswer& answer : kPostedAnswers) {
    if (answer.action != g_lastAction) continue;
    postEvent(answer.event, answer.fixedText ? std::string(answer.fixedText) : text);
    return true;
  }
  switch (g_lastAction) {
    case 16:
      engine::Director::getInstance()->end();
      return true;
    case 76:
    case 95:
      VoUtils::resumeGameSound();
      return true;
    case 91:
      // The code is read when the event goes out: two answers within the delay both carry the
      // later one's code.
      VoUtils::delayExecute(kEventDelay, [](float) {
        engine::Value value(g_lastCode);
        dispatcher()->dispatchCustomEvent("kuOfferwallNotifi", &value);
      });
      return true;
    case 94:
      VoUtils::pauseGameSound();
      return true;
    case 119:
      VoUtils::pauseGameSound();
      VoUtils::delayExecute(kEventDelay, [text = text](float) {
        dispatcher()->dispatchCustomEvent("kuAdStartedTouchEnd", nullptr);
        dispatchWithText("kuInterstitialStartedNotif", text);
      });
      engine::Director::getInstance()->stopAnimation();
      return true;
    case 120:
      engine::Director::getInstance()->startAnimation();
      VoUtils::resumeGameSound();
      postEvent("kuInterstitialClosedNotif", text);
      return true;
    case 6002:
      postEvent("kuAndroidPermissionNotif",
                text == "Y" ? VoUtils::permission2Str(VoUtils::s_requestedPermissions) : std::string());
      return true;
    default:
      return false;
  }
}

void VoBridge::clearActionCallback() { g_pendingCallback = nullptr; }

int VoBridge::getLastActionCallbackType() { return g_lastCallbackAction; }

void VoBridge::runPendingCallback() {
  // The callback may make a new request that replaces itself: run a copy.
  ActionCallback callback = g_pendingCallback;
  std::string text = std::move(g_callbackText);
  g_callbackText.clear();
  if (callback) callback(g_callbackCode, text.c_str());
}

extern "C" void Java_vo_utils_VoUtils_cppcallback(int code, const char* data, int action) {
  std::string text = data ? data : "";
  if (code == kCodePurgeTextures) {
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return;
  }
  if (action == kActionRaiseEvent) {
    raiseEventFromText(text);
    return;
  }
  g_lastCode = code;
  g_lastAction = action;
  g_lastText = std::move(text);
  if (VoUtils::handleActionCallback()) return;
  g_callbackCode = code;
  g_callbackText = g_lastText;
  if (g_pendingCallback) VoUtilsTimer::shared()->start();
}
