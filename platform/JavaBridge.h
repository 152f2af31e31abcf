#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The app's Java layer as the game library sees it. A desktop build has none, so this stand-in
// plays the class "vo/utils/VoUtils": it records and logs every numbered action with its packed
// text, answers queries with plain values from a settings file of its own, answers the exit action
// (16) by ending the game, and never shows anything. Tests script it (answers, missing methods) and read what was sent; they answer as the
// Java layer would through Java_vo_utils_VoUtils_cppcallback. Main thread only.
class JavaBridge {
 public:
  static constexpr const char* CLASS_NAME = "vo/utils/VoUtils";
  // The answers file, looked up in the writable folder first and then through the search paths.
  static constexpr const char* SETTINGS_FILE = "bridge/java_side.properties";

  enum class Method { VOID, VOID_CALLBACK, RETURN_STRING };

  // One request as the Java side received it.
  struct Request {
    Method method;
    int action;
    int tag;  // 0 unless sent with a callback
    std::string data;
  };

  // Whether the class has a static method of that name and JNI signature.
  static bool hasStaticMethod(const char* className, const char* name, const char* signature);
  // The three static methods of the class.
  static void cppActionVoid(int action, const std::string& data);
  static void cppActionVoidCallback(int action, int tag, const std::string& data);
  // The answer of a query; no value stands for a null Java string.
  static std::optional<std::string> cppActionRetString(int action, const std::string& data);

  // --- scripting ---
  // Forgets requests, scripted answers and missing methods, and reads the settings file again.
  static void reset();
  // Every request received since the last reset or clear, in order.
  static const std::vector<Request>& requests();
  static void clearRequests();
  // The latest request of an action, or null.
  static const Request* lastRequest(int action);
  // Answers every later query of the action with the text (overrides the settings file).
  static void setAnswer(int action, const std::string& text);
  // Answers every later query of the action with a function of the query's data.
  static void setAnswer(int action, std::function<std::optional<std::string>(const std::string&)> fn);
  // Answers every later query of the action with a null string.
  static void setNullAnswer(int action);
  static void clearAnswer(int action);
  // Takes a static method away from the class (as an older Java layer would lack it).
  static void removeMethod(const std::string& name);
  // Reads answers from a key=value file ("name = value" lines, '#' comments): the names of the
  // settings file (storeName, channel, ...) or plain action numbers.
  static bool loadSettings(const std::string& file);
  // Whether requests are logged (on by default).
  static void setLogging(bool enabled);
};

// The exported entry through which the Java layer answers: a code, a text and the action it
// answers. Called on the engine's main thread.
extern "C" void Java_vo_utils_VoUtils_cppcallback(int code, const char* data, int action);
