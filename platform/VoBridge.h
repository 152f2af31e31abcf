#pragma once

#include <functional>
#include <string>

// The road to the app's Java layer: numbered actions with packed texts, their answers and the
// one pending callback.
class VoBridge {
 public:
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

 private:
  friend class VoUtilsTimer;
  // Runs the pending callback with the answer it waits for, then drops that answer.
  static void runPendingCallback();
};
