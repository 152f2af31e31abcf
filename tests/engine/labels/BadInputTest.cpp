/*
 * Gives damaged, missing or unsupported font and map files to the label and tile-map factories,
 * and checks that each returns null and logs a text pointing at the cause. The cases sit in a
 * table of small functions that one loop runs. After the loop, labels that already exist are given
 * unreadable fonts, to check that the setters report failure by returning false and what state
 * they leave behind.
 */
#include <functional>

#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/testing/TestHarness.h"

using namespace engine;
using labeltest::fixture;

TEST(BadInput, MissingOrCorruptFontsAndMapsGiveNullWithALogLine) {
  TestHarness harness;
  const struct {
    const char* what;
    // Reduces the factory's pointer to whether it made anything, so labels and maps fit the same
    // table.
    std::function<bool()> madeSomething;
    // A fragment to look for in the log, not the whole line: the file's name or a phrase about
    // what is wrong with it.
    const char* logged;
  } cases[] = {
      {"missing font", [] { return Label::createWithTTF("a", fixture("absent.ttf"), 20) != nullptr; }, "absent.ttf"},
      {"not a font", [] { return Label::createWithTTF("a", fixture("tiles.png"), 20) != nullptr; }, "tiles.png"},
      {"empty font name", [] { return Label::createWithTTF("a", "", 20) != nullptr; }, "font file"},
      {"missing fnt", [] { return Label::createWithBMFont(fixture("absent.fnt"), "a") != nullptr; }, "absent.fnt"},
      {"corrupt fnt", [] { return Label::createWithBMFont(fixture("corrupt.fnt"), "a") != nullptr; }, "corrupt.fnt"},
      {"truncated binary fnt", [] { return Label::createWithBMFont(fixture("truncated_binary.fnt"), "a") != nullptr; },
       "truncated_binary.fnt"},
      {"second page missing", [] { return Label::createWithBMFont(fixture("second_page_missing.fnt"), "+") != nullptr; },
       "absent_page.png"},
      {"second page unnamed", [] { return Label::createWithBMFont(fixture("second_page_unnamed.fnt"), "+") != nullptr; },
       "no image for page 1"},
      {"no page image", [] { return Label::createWithBMFont(fixture("nopage.fnt"), "a") != nullptr; }, "absent.png"},
      {"missing map", [] { return TMXTiledMap::create(fixture("absent.tmx")) != nullptr; }, "absent.tmx"},
      {"inflated layer too short", [] { return TMXTiledMap::create(fixture("map_zlib_short.tmx")) != nullptr; },
       "inflates to less than width x height x 4"},
      {"inflated layer too long", [] { return TMXTiledMap::create(fixture("map_zlib_long.tmx")) != nullptr; },
       "inflates past width x height x 4"},
      {"damaged gzip layer", [] { return TMXTiledMap::create(fixture("map_gzip_damaged.tmx")) != nullptr; },
       "damaged"},
      {"unknown compression", [] { return TMXTiledMap::create(fixture("map_zstd.tmx")) != nullptr; },
       "unknown compression"},
      {"isometric map", [] { return TMXTiledMap::create(fixture("isometric.tmx")) != nullptr; }, "orthogonal"},
      {"short layer", [] { return TMXTiledMap::create(fixture("short.tmx")) != nullptr; }, "does not fill"},
      {"not a map", [] { return TMXTiledMap::create(fixture("tiny.fnt")) != nullptr; }, "XML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps a line logged by an earlier one from satisfying this one.
    // It has to exist before the factory runs.
    labeltest::LogCapture log;
    // EXPECT rather than ASSERT lets the remaining cases run after a failure.
    EXPECT_FALSE(c.madeSomething());
    EXPECT_TRUE(log.contains(c.logged));
  }
  // A label keeps its font when a new TrueType font cannot be read.
  Label* label = Label::createWithBMFont(fixture("tiny.fnt"), "+");
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->setTTFConfig(TTFConfig(fixture("absent.ttf"), 20)));
  EXPECT_EQ(label->getLabelType(), Label::Type::BMFONT);
  // The size still comes from tiny.fnt: '+' ends at offset 2 + width 20 = 22, and the line is 40
  // high.
  EXPECT_EQ(label->getContentSize(), Size(22, 40));
  // A document's bitmap-font label whose font cannot be read shows nothing, not the system font.
  Label* fromDocument = Label::create();
  EXPECT_FALSE(fromDocument->setBMFontFilePath(fixture("corrupt.fnt")));
  // The text arrives after the failed font, so laying it out must not bring in another font.
  fromDocument->setString("+1");
  EXPECT_EQ(fromDocument->getFontAtlas(), nullptr);
  EXPECT_EQ(fromDocument->getContentSize(), Size(0, 0));
  EXPECT_EQ(fromDocument->getLetter(0), nullptr);
  // The length counts the string's characters and needs no font, unlike the size and the letters
  // above.
  EXPECT_EQ(fromDocument->getStringLength(), 2);
}
