/*
 * Checks the message table in English and Chinese: exact wording, equal key sets, keys built from
 * number patterns, and texts with a placeholder. The helpers look a text up at the moment of the
 * call, so the result follows the language set just before. Lookups of missing keys come back as a
 * marker string, which then fails the comparison. Many texts contain colour tags, and some tests
 * check that these tags pair up.
 */
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "TablesFixture.h"
#include "tables/MessageTemplate.h"

namespace {

using Messages = ConfigDataTemplate<MessageTemplate>;

std::string text(const std::string& key) {
  const MessageTemplate* record = Messages::Find(key);
  return record ? record->text : "<none>";
}

// Replaces the one printf placeholder of a text.
template <typename Arg>
std::string fill(const std::string& key, Arg arg) {
  // The text itself is the format string, so the argument must fit its placeholder: an int for a
  // number, a const char* for a string. Results longer than 511 bytes are cut off.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, text(key).c_str(), arg);
  return buffer;
}

// Copies the texts out of the table, so that the English set can still be compared after the
// Chinese one is loaded.
std::map<std::string, std::string> snapshot() {
  MessageTemplate::InitData();
  std::map<std::string, std::string> rows;
  for (const auto& [key, record] : Messages::mapdata) rows[key] = record->text;
  return rows;
}

}  // namespace

TEST_F(TablesTest, TextsComeInTheLanguageOfTheName) {
  struct Case {
    const char* key;
    const char* chinese;
    const char* english;
  };
  // The comparison is exact, including the leading spaces of some texts, the line breaks and the
  // space after the closing tag of pop:leave.
  const Case cases[] = {
      {"common:perfect", " 非常好！", "Perfect!"},
      {"common:great", " 真棒！", "Great!"},
      {"common:girl", "珍妮", "Dazer"},
      {"info:rate_us", "为我们点赞", "Rate For Us"},
      {"p021:level", "等级", "lv."},
      {"p022:food04", "法式烩鸡", "Sautéed\nChicken"},
      {"p031:unlock", " 解锁！", "Unlock Now!"},
      {"p031:name_lock", "？？？", "? ? ?"},
      {"p031:cook02_3_name", "<color=800080>皇家至尊\n锅铲</color>",
       "<color=800080>Top Notch Spatula</color>"},
      {"p031:cook01_1_intro",
       "<color=4d4d4d>常见的小盘子，挺好看的。一\n般的配菜就靠它来盛放了。用\n完了记得要洗干净哦。</color>",
       "<color=4d4d4d>A good looking plate you can see anywhere. Remember to wash it after use.</color>"},
      {"pop:leave", "<color=ffa500>您确定要放弃这个客人吗？</color>",
       "<color=ffa500>Are you sure you wanna stop serving this customer?</color> "},
      {"p055:congrats", "恭喜！\n您已拥有了最顶级的餐厅！",
       "Congratulations!\nYou've got the most amazing restaurant in the world!"},
      {"p053:food01_intro", "沙拉是一道常见的副菜，大多以蔬菜\n配上各种食物块或片，并混上沙拉酱\n搅拌而成。",
       "A salad is a common side dish consisting of small pieces of food, which may be mixed with a "
       "sauce or salad dressing. "},
      {"p053:food01_s05", "尼斯沙拉", "Salad Nicoise"},
  };
  useLanguage(1);
  for (const Case& c : cases) EXPECT_EQ(text(c.key), c.chinese) << c.key;
  useLanguage(0);
  for (const Case& c : cases) EXPECT_EQ(text(c.key), c.english) << c.key;
}

TEST_F(TablesTest, TextTableHoldsTheSameKeysInBothLanguages) {
  const std::map<std::string, std::string> english = snapshot();
  useLanguage(1);
  const std::map<std::string, std::string> chinese = snapshot();
  // Both sizes are asserted before the maps are walked side by side, because the loop tests only
  // the English iterator for its end.
  ASSERT_EQ(english.size(), 155u);
  ASSERT_EQ(chinese.size(), 155u);
  std::map<std::string, int> groups;
  for (auto e = english.begin(), c = chinese.begin(); e != english.end(); ++e, ++c) {
    EXPECT_EQ(e->first, c->first);
    EXPECT_FALSE(e->second.empty()) << e->first;
    EXPECT_FALSE(c->second.empty()) << c->first;
    ++groups[e->first.substr(0, e->first.find(':'))];
  }
  // The counts add up to the 155 rows, so a new text needs a change here as well as in the totals.
  const std::map<std::string, int> expected = {
      {"common", 6}, {"info", 3}, {"snapshot", 5}, {"p021", 1}, {"p022", 17}, {"p031", 53},
      {"pop", 2},    {"p058", 2}, {"p055", 3},     {"p059", 1}, {"p053", 62}};
  EXPECT_EQ(groups, expected);
}

TEST_F(TablesTest, TextKeysBuiltFromPatternsAllExist) {
  for (int language : {0, 1}) {
    useLanguage(language);
    for (int dish = 1; dish <= 10; ++dish) {
      char key[32];
      // Numbers are padded to two digits, so dish 1 looks for "p022:food01" and dish 10 for
      // "p022:food10".
      std::snprintf(key, sizeof key, "p022:food%02d", dish);
      EXPECT_NE(Messages::Find(key), nullptr) << key;
      std::snprintf(key, sizeof key, "p053:food%02d_intro", dish);
      EXPECT_NE(Messages::Find(key), nullptr) << key;
      for (int variant = 1; variant <= 5; ++variant) {
        std::snprintf(key, sizeof key, "p053:food%02d_s%02d", dish, variant);
        EXPECT_NE(Messages::Find(key), nullptr) << key;
      }
    }
    for (int kind = 1; kind <= 6; ++kind) {
      char key[40];
      std::snprintf(key, sizeof key, "p031:cook%02d_intro_lock", kind);
      EXPECT_NE(Messages::Find(key), nullptr) << key;
      for (int grade = 1; grade <= 3; ++grade) {
        // The colour follows the grade and not the kind of tool: grade 1 uses the first entry,
        // grade 3 the last.
        static const char* const colours[] = {"ffa500", "54b1ff", "800080"};
        std::snprintf(key, sizeof key, "p031:cook%02d_%d_name", kind, grade);
        EXPECT_EQ(text(key).rfind(std::string("<color=") + colours[grade - 1] + ">", 0), 0u) << key;
        std::snprintf(key, sizeof key, "p031:cook%02d_%d_intro", kind, grade);
        const std::string intro = text(key);
        EXPECT_EQ(intro.rfind("<color=4d4d4d>", 0), 0u) << key;
        EXPECT_TRUE(intro.ends_with("</color>")) << key;
        // Starting at index 1 skips the opening tag, so any hit would be a second span inside the
        // text.
        EXPECT_EQ(intro.find("<color=", 1), std::string::npos) << key;
      }
    }
  }
}

TEST_F(TablesTest, PlaceholdersTakeTheirValues) {
  EXPECT_EQ(fill("p022:step", 3), "step.3");
  EXPECT_EQ(fill("p031:level", 12), "lv. 12");
  // The grade text opens the span that the lock explanation closes.
  EXPECT_EQ(fill("p031:cook01_intro_lock", text("p031:level02").c_str()),
            "<color=54b1ff>Special Plate</color>");
  EXPECT_EQ(fill("p031:cook06_intro_lock", text("p031:level03").c_str()),
            "<color=800080>Mysterious Knife</color>");
  EXPECT_EQ(fill("pop:level", 5),
            "<color=ffa500>Level up your character to</color><color=a52a2a> level 5 </color>"
            "<color=ffa500>to unlock it.</color> ");
  useLanguage(1);
  EXPECT_EQ(fill("p022:step", 3), "第 3 步");
  EXPECT_EQ(fill("p031:cook03_intro_lock", text("p031:level02").c_str()),
            "<color=54b1ff>特别的\n调料瓶</color>");
  // The number stands in the middle of three coloured spans, so the tags around it have to survive
  // the formatting unchanged.
  EXPECT_EQ(fill("p031:talk_lock", 7),
            "<color=7f7f7f>需要将角色升级到</color><color=a52a2a> 第7级 </color><color=7f7f7f>\n"
            "来解锁此厨具。</color>");
}

TEST_F(TablesTest, GiftAndHeartMessagesAreTheSame) {
  for (int language : {0, 1}) {
    useLanguage(language);
    // The two keys share one wording in each language, so a change to one has to be made to the
    // other.
    EXPECT_EQ(text("p055:gift"), text("p055:heart"));
  }
}

TEST_F(TablesTest, UnknownTextKeysGiveNoRecord) {
  MessageTemplate::InitData();
  // The keys lie just outside what exists: a bare group, a capital letter, dish 11, tool kind 7
  // and variant 6. Grade texts exist for levels 02 and 03, but not for 01.
  for (const char* key : {"", "common", "Common:perfect", "p053:food11_intro", "p031:cook07_1_name",
                          "p031:level01", "p053:food01_s06"}) {
    EXPECT_EQ(Messages::Find(key), nullptr) << key;
  }
  // Failed lookups must leave the table at its size.
  EXPECT_EQ(Messages::mapdata.size(), 155u);
}
