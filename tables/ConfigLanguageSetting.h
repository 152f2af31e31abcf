#pragma once

#include <cstdint>
#include <string>

// The game's current language for the whole process: a code in the engine's language numbering
// and its name. The data tables rebuild when the name changes, and only the name "Chinese" selects
// Chinese texts. The choice is kept in the settings store under "LanguageType".
class ConfigLanguageSetting {
 public:
  // Returns the one instance; the first call creates it and reads the stored or device language.
  static ConfigLanguageSetting* instance();
  // Destroys the instance; the next instance() reads the language again.
  static void release();

  // Returns the name of a language code; codes without a name of their own give "Default".
  static std::string calcLanguageName(int32_t code);

  // Reads "LanguageType" from the settings store (the device language when it is absent or -1),
  // makes it current and returns it; writes nothing.
  int32_t queryUsedLanguage();
  // Stores the code under "LanguageType", flushes the store and makes the code current.
  void setCurLanguage(int32_t code);
  // Returns the current language code (1 is Chinese).
  int32_t getCurLanguage() const { return curLanguage; }
  // Returns the current language name, which the data tables compare.
  std::string getCurLanguageName() const { return curLanguageName; }

 private:
  ConfigLanguageSetting() = default;

  // The device's language in the same numbering, from the process locale.
  static int32_t deviceLanguage();

  std::string curLanguageName;
  int32_t curLanguage = 0;

  static ConfigLanguageSetting* s_pInstance;
};
