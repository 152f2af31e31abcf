#include "tables/ConfigLanguageSetting.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/platform/UserDefault.h"

namespace {

const char* const kLanguageKey = "LanguageType";

// Names by code; code 6 has no name of its own.
const char* const kLanguageNames[] = {"English", "Chinese",   "French",     "Italian", "German",
                                      "Spanish", "Default",   "Russian",    "Korean",  "Japanese",
                                      "Hungarian", "Portuguese", "Arabic"};

// Two-letter language codes of the locale, indexed by the engine's numbering (6 is Dutch).
const char* const kLocaleCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl",
                                    "ru", "ko", "ja", "hu", "pt", "ar"};

}  // namespace

ConfigLanguageSetting* ConfigLanguageSetting::s_pInstance = nullptr;

ConfigLanguageSetting* ConfigLanguageSetting::instance() {
  if (!s_pInstance) {
    s_pInstance = new ConfigLanguageSetting();
    s_pInstance->queryUsedLanguage();
  }
  return s_pInstance;
}

void ConfigLanguageSetting::release() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

std::string ConfigLanguageSetting::calcLanguageName(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(std::size(kLanguageNames))) return "Default";
  return kLanguageNames[code];
}

int32_t ConfigLanguageSetting::queryUsedLanguage() {
  int32_t code = engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, -1);
  if (code == -1) code = deviceLanguage();
  curLanguage = code;
  curLanguageName = calcLanguageName(code);
  return code;
}

void ConfigLanguageSetting::setCurLanguage(int32_t code) {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  store->setIntegerForKey(kLanguageKey, code);
  store->flush();
  curLanguage = code;
  curLanguageName = calcLanguageName(code);
}

int32_t ConfigLanguageSetting::deviceLanguage() {
  // The locale variables in the order the C library honours them for messages.
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (!locale || std::strlen(locale) < 2) return 0;
  for (size_t i = 0; i < std::size(kLocaleCodes); ++i) {
    if (std::strncmp(locale, kLocaleCodes[i], 2) == 0 && (locale[2] == '\0' || locale[2] == '_' ||
                                                          locale[2] == '.' || locale[2] == '@')) {
      return static_cast<int32_t>(i);
    }
  }
  // "C", "POSIX" and languages the game has no number for count as English.
  return 0;
}
