/*
 * Checks the dialogue lines and the app constants in English and Chinese. Dialogue keys consist of
 * a story, a phase and a line number, and readPhase walks the line numbers the way a reader would,
 * so that gaps show up as missing lines. The constants are mostly tested for their form rather
 * than their value, with small helpers that recognise ids and split fields. Both kinds of row are
 * looked up again after each language switch, because the text depends on the language at the time
 * of the lookup.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "tables/CommonTemplate.h"
#include "tables/StoryTemplate.h"

namespace {

// The reader's walk over one phase: lines 1, 2, 3 ... until the first missing one.
std::vector<const StoryTemplate*> readPhase(const std::string& phase) {
  StoryTemplate::InitData();
  std::vector<const StoryTemplate*> lines;
  for (int line = 1; line <= 99; ++line) {
    const StoryTemplate* row = ConfigDataTemplate<StoryTemplate>::Find(phase + ":" + std::to_string(line));
    if (!row) break;
    lines.push_back(row);
  }
  return lines;
}

std::string constant(const char* key) {
  const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Find(key);
  // The marker makes a missing key fail the caller's comparison or form check instead of
  // dereferencing null.
  return row ? row->value : "<none>";
}

// The UTF-8 bytes of the no-break space, written out because the character looks like an ordinary
// space in an editor.
const char* const kNoBreakSpace = "\xC2\xA0";

bool allOf(const std::string& text, int (*test)(int)) {
  // Empty text is rejected explicitly, since all_of is true for an empty range. The characters
  // pass as unsigned char because the ctype functions are undefined for negative values.
  return !text.empty() && std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

// Eight digits followed by four lower-case letters.
bool isAppId(const std::string& id) {
  // The length is tested first, so both parts are known to exist when they are cut out.
  return id.size() == 12 && allOf(id.substr(0, 8), isdigit) && allOf(id.substr(8), islower);
}

// A publisher number, a slash and a unit number.
bool isAdUnit(const std::string& unit) {
  const size_t slash = unit.find('/');
  // "12/34" passes. "12/" fails on the empty second part, and "1/2/3" fails because the rest after
  // the first slash contains another slash.
  return slash != std::string::npos && allOf(unit.substr(0, slash), isdigit) &&
         allOf(unit.substr(slash + 1), isdigit);
}

// Empty fields are kept, so "|a|b|" gives four fields, the first and last of them empty. Text
// without a bar comes back as one field.
std::vector<std::string> splitBars(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
    fields.push_back(text.substr(start, bar - start));
  }
  fields.push_back(text.substr(start));
  return fields;
}

}  // namespace

TEST_F(TablesTest, DialogueLinesInBothLanguages) {
  struct Case {
    const char* key;
    int speaker;
    const char* voice;
    const char* chinese;
    const char* english;
  };
  const Case cases[] = {
      {"44-1:4", 3, "Npc03:002", "那是因为我们是外星人！", "Actually, we're aliens!"},
      {"24-1:4", 2, "Npc02:002", "嗷嗷嗷嗷，嗷嗷嗷嗷！", "Huoh-huoh-huoh... "},
      {"24-3:1", 2, "", "。。。（似乎没话说）", "... (Have nothing to say)"},
      {"14-1:1", 1, "Npc01:001", "别人都称呼我为“美食猎人”！我敏锐的嗅觉告诉\n我，这里有很棒的美味！没错吧！",
       "People call me the \"food hunter\". My instincts\n told me something delicious could be found\n"
       " here. Am I right?"},
      {"64-1:3", 9, "Boy:006", "你们是。。人鱼吗！？真不敢相信我的眼睛！",
       "Are you...are you mermaids? Wow, I can't believe\n my eyes!"},
      {"74-1:1", 10, "Npc04:005", "也许，你们的菜谱还差最后一个，就完成收集了呢。",
       "Hey, you have to get the very last recipe to finish\n the collection."},
  };
  // Speaker and voice must be the same in both languages; only the text changes.
  for (int language : {1, 0}) {
    useLanguage(language);
    for (const Case& c : cases) {
      const StoryTemplate* row = ConfigDataTemplate<StoryTemplate>::Find(c.key);
      ASSERT_NE(row, nullptr) << c.key;
      EXPECT_EQ(row->speaker, c.speaker) << c.key;
      EXPECT_EQ(row->voice, c.voice) << c.key;
      EXPECT_EQ(row->text, language == 1 ? c.chinese : c.english) << c.key;
    }
  }
}

TEST_F(TablesTest, DialoguePhasesReadInSpeakingOrder) {
  struct Case {
    const char* phase;
    size_t lines;
  };
  // The last three phases have no first line, so reading them gives an empty list.
  const Case cases[] = {{"14-1", 2}, {"14-2", 3}, {"24-1", 4}, {"44-1", 10}, {"44-2", 6},
                        {"54-3", 3}, {"74-2", 5}, {"84-1", 0}, {"14-4", 0},  {"4-1", 0}};
  size_t total = 0;
  for (const Case& c : cases) EXPECT_EQ(readPhase(c.phase).size(), c.lines) << c.phase;
  // Seven stories, 14 to 74 in steps of ten, with three phases each.
  for (int story = 14; story <= 74; story += 10) {
    for (int phase = 1; phase <= 3; ++phase) {
      const auto lines = readPhase(std::to_string(story) + "-" + std::to_string(phase));
      // Calling back() on an empty list would be undefined, so the test stops here if a phase has
      // no lines.
      ASSERT_FALSE(lines.empty());
      total += lines.size();
      // Every story closes its third phase with the same line, spoken by speaker -1.
      if (phase == 3) {
        EXPECT_EQ(lines.back()->voice, "Mc:102") << story;
        EXPECT_EQ(lines.back()->speaker, -1) << story;
        EXPECT_EQ(lines.back()->text, "Yeah, we promise!") << story;
      }
    }
  }
  EXPECT_EQ(total, 74u);
  // The walk found as many lines as the table has rows, so no row lies behind a gap or outside
  // these phases.
  EXPECT_EQ(ConfigDataTemplate<StoryTemplate>::mapdata.size(), 74u);
}

TEST_F(TablesTest, ConstantsHaveTheirFormsInBothLanguages) {
  for (int language : {0, 1}) {
    useLanguage(language);
    CommonTemplate::InitData();
    EXPECT_EQ(ConfigDataTemplate<CommonTemplate>::mapdata.size(), 7u);
    EXPECT_TRUE(isAppId(constant("Google:THIS_APP_ID")));
    EXPECT_TRUE(constant("Google:THIS_APP_STORE_URL").starts_with("market://details?id="));
    EXPECT_TRUE(isAdUnit(constant("Google:GOOGLE_ADS_ID")));
    EXPECT_TRUE(isAdUnit(constant("Google:GOOGLE_ADS_ID_INTERSTITIAL")));

    const std::string feedback = constant("Google:EMAIL_FEEDBACK");
    const size_t bar = feedback.find('|');
    ASSERT_NE(bar, std::string::npos);
    EXPECT_NE(feedback.substr(0, bar).find('@'), std::string::npos);
    // English has a no-break space before the V, Chinese an ordinary one. The next check still
    // wants a no-break space in both, so the Chinese text has one elsewhere.
    EXPECT_TRUE(feedback.ends_with(language == 1 ? "(Android) V" : std::string("(Android)") + kNoBreakSpace + "V"));
    EXPECT_NE(feedback.find(kNoBreakSpace), std::string::npos);

    // Empty recipient, subject, body with the store link's place, closing bar.
    const std::vector<std::string> share = splitBars(constant("Google:EMAIL_SHARE"));
    // The fields are indexed below, so their number has to be right first.
    ASSERT_EQ(share.size(), 4u);
    EXPECT_EQ(share[0], "");
    EXPECT_TRUE(share[1].size() > 1 && share[1].ends_with("!")) << share[1];
    EXPECT_NE(share[2].find("%s"), std::string::npos) << share[2];
    EXPECT_EQ(share[3], "");
  }
  EXPECT_EQ(ConfigDataTemplate<CommonTemplate>::Find("Apple:THIS_APP_ID"), nullptr);
}

TEST_F(TablesTest, ChineseStoreLinkIsASentence) {
  const std::string english = constant("Google:THIS_APP_STORE_URL_LONG");
  // What remains after the scheme and query is the package id, which the long link must end with
  // as well.
  const std::string packageId = constant("Google:THIS_APP_STORE_URL").substr(std::string("market://details?id=").size());
  EXPECT_TRUE(english.starts_with("https://"));
  EXPECT_TRUE(english.ends_with("?id=" + packageId));
  useLanguage(1);
  const std::string chinese = constant("Google:THIS_APP_STORE_URL_LONG");
  EXPECT_EQ(chinese.find("://"), std::string::npos);
  EXPECT_TRUE(chinese.ends_with("。"));
}

TEST_F(TablesTest, FourConstantsAreTheSameInBothLanguages) {
  const char* const same[] = {"Google:THIS_APP_ID", "Google:THIS_APP_STORE_URL", "Google:GOOGLE_ADS_ID",
                              "Google:GOOGLE_ADS_ID_INTERSTITIAL"};
  const char* const differ[] = {"Google:THIS_APP_STORE_URL_LONG", "Google:EMAIL_FEEDBACK",
                                "Google:EMAIL_SHARE"};
  std::vector<std::string> english;
  // The English values are stored in one list, first those that stay the same and then those that
  // differ. The value for differ[0] is therefore at index 4. Together the two arrays name all
  // seven constants.
  for (const char* key : same) english.push_back(constant(key));
  for (const char* key : differ) english.push_back(constant(key));
  useLanguage(1);
  for (size_t i = 0; i < std::size(same); ++i) EXPECT_EQ(constant(same[i]), english[i]) << same[i];
  for (size_t i = 0; i < std::size(differ); ++i) {
    EXPECT_NE(constant(differ[i]), english[std::size(same) + i]) << differ[i];
  }
}
