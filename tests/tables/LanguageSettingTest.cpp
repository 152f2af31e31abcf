/*
 * Checks how the current language is settled and which message texts follow from it: a stored
 * number comes first, then the locale variables, and the resulting name picks the text. A
 * ConfigLanguageSetting instance keeps its answer, so cases that write LanguageType or the locale
 * directly call release before asking again. The environment and the store are shared by the whole
 * process, which is why the locale is put back after use.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include "TablesFixture.h"
#include "tables/MessageTemplate.h"

namespace {

// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleOverride {
 public:
  explicit LocaleOverride(const char* locale) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // Copied into a string before unsetenv, since the pointer from getenv need not stay valid
      // once the environment changes.
      if (old) saved[i] = old;
      unsetenv(kNames[i]);
    }
    // Set only after all three variables are cleared, as LC_ALL and LC_MESSAGES conventionally
    // outrank LANG. A null locale leaves none of them set.
    if (locale) setenv("LANG", locale, 1);
  }
  ~LocaleOverride() {
    for (int i = 0; i < 3; ++i) {
      // An empty optional means the variable did not exist, which differs from one that was set to
      // an empty string.
      if (saved[i]) setenv(kNames[i], saved[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved[3];
};

std::string englishOrChineseOf(const char* key) {
  const MessageTemplate* record = ConfigDataTemplate<MessageTemplate>::Find(key);
  // The placeholder turns a missing record into a readable mismatch instead of a null dereference.
  return record ? record->text : "<none>";
}

}  // namespace

TEST_F(TablesTest, LanguageCodesHaveTheirNames) {
  struct Case {
    int code;
    const char* name;
  };
  // Code 6 and the codes outside 0 to 12 share the name Default, so a name cannot be turned back
  // into its code.
  const Case cases[] = {{0, "English"},  {1, "Chinese"},    {2, "French"},     {3, "Italian"},
                        {4, "German"},   {5, "Spanish"},    {6, "Default"},    {7, "Russian"},
                        {8, "Korean"},   {9, "Japanese"},   {10, "Hungarian"}, {11, "Portuguese"},
                        {12, "Arabic"},  {13, "Default"},   {-1, "Default"},   {-2, "Default"},
                        {1000, "Default"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(c.code), c.name) << c.code;
  }
}

TEST_F(TablesTest, StoredLanguageWinsOverTheDevice) {
  // French is 2 and the stored code is 4, so the answer shows which source won.
  LocaleOverride locale("fr_FR.UTF-8");
  engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", 4);
  ConfigLanguageSetting::release();
  EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 4);
  EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "German");
}

TEST_F(TablesTest, WithoutAStoredLanguageTheDeviceDecides) {
  struct Case {
    const char* locale;  // null: no locale variable at all
    int code;
  };
  // The language part decides: "de" is enough without a country, while "zhx" does not count as
  // Chinese. An unlisted language is not always treated alike, as nl_NL gives 6 but sv_SE gives 0.
  const Case cases[] = {{"fr_FR.UTF-8", 2}, {"zh_CN.UTF-8", 1}, {"de", 4},     {"nl_NL", 6},
                        {"pt_BR.UTF-8", 11}, {"C", 0},          {"POSIX", 0}, {"sv_SE", 0},
                        {"zhx", 0},          {nullptr, 0}};
  for (const Case& c : cases) {
    // Lives for one round of the loop, so each locale starts from the restored environment.
    LocaleOverride locale(c.locale);
    const char* shown = c.locale ? c.locale : "(none)";
    engine::UserDefault::getInstance()->deleteValueForKey("LanguageType");
    ConfigLanguageSetting::release();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), c.code) << shown;
    // A stored -1 means the same as no stored language.
    engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", -1);
    ConfigLanguageSetting::release();
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), c.code) << shown;
    // Asking never writes the device language into the store.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -5), -1) << shown;
  }
}

TEST_F(TablesTest, UnknownCodesKeepTheirNumberAndGiveEnglishTexts) {
  for (int code : {6, 13, -2}) {
    engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", code);
    ConfigLanguageSetting::release();
    // The number is kept as stored: -2 does not fall back to the device as -1 does.
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), code);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Default");
    EXPECT_EQ(englishOrChineseOf("common:perfect"), "Perfect!") << code;
  }
}

TEST_F(TablesTest, SettingTheLanguageStoresAndFlushesIt) {
  ConfigLanguageSetting::instance()->setCurLanguage(1);
  EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -1), 1);

  // A reopened store still holds it.
  engine::UserDefault::setStoreFile(storePath);
  // Without the flush the reopened file would lack the key and the fallback of -1 would come back.
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -1), 1);

  // The instance does not read the store again within the run.
  engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", 4);
  EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguage(), 1);
  EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "Chinese");
}

TEST_F(TablesTest, OnlyTheNameChineseSelectsChineseTexts) {
  struct Case {
    int code;
    const char* text;
  };
  // Code 1 comes twice with other codes between, so the way back to Chinese is covered as well.
  // The leading space belongs to the expected text.
  const Case cases[] = {{1, " 非常好！"}, {0, "Perfect!"}, {2, "Perfect!"}, {6, "Perfect!"},
                        {1, " 非常好！"}, {9, "Perfect!"}};
  for (const Case& c : cases) {
    useLanguage(c.code);
    EXPECT_EQ(englishOrChineseOf("common:perfect"), c.text) << c.code;
  }
}
