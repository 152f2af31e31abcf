#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "gameplay/SimpleHtmlParse.h"
#include "tests/gameplay/markup/MarkupTestSupport.h"

namespace markup_test {
namespace {

using engine::Color3B;

struct Piece {
  Color3B color;
  std::string text;
};

struct ParseCase {
  const char* name;
  std::string input;
  std::vector<Piece> expected;
};

const Color3B kWhite(255, 255, 255);

TEST(SimpleHtmlParseParse, CutsTextsIntoColouredPieces) {
  const std::vector<ParseCase> cases = {
      {"one span", "<color=ffa500>Normal Plate</color>", {{Color3B(255, 165, 0), "Normal Plate"}}},
      {"three spans and a space",
       "<color=ff0000>Lv1</color><color=00ff00>Lv2</color><color=0000ff>Lv3</color> ",
       {{Color3B(255, 0, 0), "Lv1"}, {Color3B(0, 255, 0), "Lv2"}, {Color3B(0, 0, 255), "Lv3"}, {kWhite, " "}}},
      {"plain text", "just words", {{kWhite, "just words"}}},
      {"empty text", "", {}},
      {"one letter before and after", "a<color=102030>b</color>c",
       {{kWhite, "a"}, {Color3B(16, 32, 48), "b"}, {kWhite, "c"}}},
      {"other tag loses its opener", "<b>bold</b> x", {{kWhite, "b>bold"}, {kWhite, "b> x"}}},
      {"unclosed span runs to the end", "<color=54b1ff>Special", {{Color3B(84, 177, 255), "Special"}}},
      {"stray closing tag shows as text", "a</color>b", {{kWhite, "a"}, {kWhite, "color>b"}}},
      {"only the lowest 24 bits", "<color=12ffa500>x</color>", {{Color3B(255, 165, 0), "x"}}},
      {"no hex digits gives black", "<color=zz>x</color>", {{Color3B(0, 0, 0), "x"}}},
      {"blank and 0x prefix", "<color= 0x0000ff>x</color>", {{Color3B(0, 0, 255), "x"}}},
      {"reading stops at a non-digit", "<color=ff00gg>x</color>", {{Color3B(0, 0xff, 0), "x"}}},
      {"nested tag is text in the outer colour", "<color=ff0000>a<color=00ff00>b</color>c</color>",
       {{Color3B(255, 0, 0), "a<color=00ff00>b"}, {kWhite, "c"}, {kWhite, "color>"}}},
      {"chinese text", "点<color=ff0000>红色</color>字", {{kWhite, "点"}, {Color3B(255, 0, 0), "红色"}, {kWhite, "字"}}},
      // Choices of ours: a "<" at the very end is dropped, an opening tag without ">" stays text,
      // a tag without "=" before its ">" is black.
      {"trailing opener", "abc<", {{kWhite, "abc"}}},
      {"opening tag without end", "ab<color=ff0000 cd", {{kWhite, "ab"}, {kWhite, "<color=ff0000 cd"}}},
      {"tag without equals", "<color>x</color>", {{Color3B(0, 0, 0), "x"}}},
      {"equals after the tag", "<color>x=ff</color>", {{Color3B(0, 0, 0), "x=ff"}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FormatString> got = SimpleHtmlParse::parseString(c.input);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.expected[i].text) << i;
      EXPECT_EQ(got[i].color, c.expected[i].color) << i;
    }
  }
}

TEST(SimpleHtmlParseParse, PacksColoursFromTheLow24Bits) {
  EXPECT_EQ(SimpleHtmlParse::int2ccc3(0x54b1ffu), Color3B(84, 177, 255));
  EXPECT_EQ(SimpleHtmlParse::int2ccc3(0xAB000000u), Color3B(0, 0, 0));
  EXPECT_EQ(SimpleHtmlParse::int2ccc3(0x010203u), Color3B(1, 2, 3));
}

class SimpleHtmlParseLabelTest : public MarkupTest {
 public:
  engine::Label* addLabel(const std::string& fontFile, float size = 24.f) {
    engine::Label* label = fontFile.empty() ? engine::Label::createWithSystemFont("", "", size)
                                            : engine::Label::createWithTTF("", fontFile, size);
    EXPECT_NE(label, nullptr);
    if (label) scene->addChild(label);
    return label;
  }

  // The colour of each letter with ink, by UTF-16 index ('-' where there is no letter sprite).
  static std::vector<std::string> letterColours(engine::Label* label) {
    std::vector<std::string> out;
    for (int i = 0; i < label->getStringLength(); ++i) {
      engine::Sprite* letter = label->getLetter(i);
      if (!letter) {
        out.push_back("-");
        continue;
      }
      const Color3B& c = letter->getColor();
      out.push_back(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    return out;
  }
};

TEST_F(SimpleHtmlParseLabelTest, ColoursTheLettersOfEachSpanAcrossLineBreaks) {
  engine::Label* label = addLabel(kFont);
  ASSERT_NE(label, nullptr);
  const size_t before = scene->getChildrenCount();
  SimpleHtmlParse::formatLabelWithColor(label, "x<color=ff0000>ab\ncd</color>e f");
  EXPECT_EQ(label->getString(), "x" "ab\ncd" "e f");
  EXPECT_EQ(scene->getChildrenCount(), before);  // the measuring labels are gone again
  const std::vector<std::string> expected = {"255,255,255", "255,0,0", "255,0,0", "-", "255,0,0", "255,0,0",
                                             "255,255,255", "-", "255,255,255"};
  EXPECT_EQ(letterColours(label), expected);

  // Formatting again replaces the text and every colour.
  SimpleHtmlParse::formatLabelWithColor(label, "<color=0000ff>ab</color>");
  EXPECT_EQ(label->getString(), "ab");
  EXPECT_EQ(letterColours(label), (std::vector<std::string>{"0,0,255", "0,0,255"}));
}

TEST_F(SimpleHtmlParseLabelTest, CountsChineseAndSurrogatePairsInUtf16Units) {
  engine::Label* label = addLabel("");
  ASSERT_NE(label, nullptr);
  // "\xF0\x9D\x90\x80" is one character outside the basic plane: two UTF-16 units.
  SimpleHtmlParse::formatLabelWithColor(label, "点<color=ff0000>红色</color>\xF0\x9D\x90\x80<color=00ff00>字</color>z");
  EXPECT_EQ(label->getString(), "点红色\xF0\x9D\x90\x80字z");
  ASSERT_EQ(label->getStringLength(), 7);
  const std::vector<std::string> colours = letterColours(label);
  EXPECT_EQ(colours[0], "255,255,255");
  EXPECT_EQ(colours[1], "255,0,0");
  EXPECT_EQ(colours[2], "255,0,0");
  EXPECT_EQ(colours[5], "0,255,0");
  EXPECT_EQ(colours[6], "255,255,255");
}

TEST_F(SimpleHtmlParseLabelTest, ShowsEachSpanInItsColourOnScreen) {
  // Full blocks fill their cells, so the middle of each letter is solid ink.
  engine::Label* label = addLabel(kFont, 48.f);
  ASSERT_NE(label, nullptr);
  label->setPosition(engine::Vec2(300, 300));
  SimpleHtmlParse::formatLabelWithColor(label, "<color=ff0000>\xE2\x96\x88</color>\xE2\x96\x88<color=00ff00>\xE2\x96\x88</color>");
  gfx.step();
  const std::vector<engine::Color4B> expected = {engine::Color4B(255, 0, 0, 255), engine::Color4B(255, 255, 255, 255),
                                                 engine::Color4B(0, 255, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    engine::Sprite* letter = label->getLetter(i);
    ASSERT_NE(letter, nullptr) << i;
    const engine::Vec2 centre = label->convertToWorldSpace(letter->getPosition());
    const engine::Color4B px = gfx.pixelAtDesign(centre);
    EXPECT_EQ(px.r, expected[i].r) << i;
    EXPECT_EQ(px.g, expected[i].g) << i;
    EXPECT_EQ(px.b, expected[i].b) << i;
  }
}

TEST_F(SimpleHtmlParseLabelTest, FormatsALabelWithoutParentAndIgnoresNull) {
  engine::Label* label = engine::Label::createWithTTF("", kFont, 24.f);
  ASSERT_NE(label, nullptr);
  SimpleHtmlParse::formatLabelWithColor(label, "<color=ff0000>ab</color>c");
  EXPECT_EQ(label->getString(), "abc");
  EXPECT_EQ(letterColours(label), (std::vector<std::string>{"255,0,0", "255,0,0", "255,255,255"}));
  EXPECT_TRUE(logged("no parent"));
  SimpleHtmlParse::formatLabelWithColor(nullptr, "<color=ff0000>ab</color>");
}

}  // namespace
}  // namespace markup_test
