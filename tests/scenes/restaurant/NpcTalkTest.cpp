/*
 * Plays dialogues from the entrance of the first line to the end callback, with taps and frame
 * lengths chosen by the tests. A talk's kind leads to a passage of the story table; its lines come
 * in one after another, are typed out character by character and then wait for a tap. Taps are
 * therefore only sent once waitForLine() has seen the line ready, except where a tap that comes
 * too early is the point.
 */
#include "scenes/restaurant/NpcTalk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "scenes/restaurant/Chef.h"
#include "support/LogCapture.h"
#include "tables/StoryTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;
using restaurant_test::RestaurantTest;

// Story 14, phase 1: the food hunter (guest speaker 1) and the chefs' answer.
constexpr eTalkType kFoodHunterArrives = static_cast<eTalkType>(141);

// Counts with the same function that does the typing, so a line break counts as one character. The
// loop ends because the function moves forward for as long as the offset lies inside the text.
size_t characterCount(const std::string& text) {
  size_t n = 0;
  for (size_t at = 0; at < text.size(); at = NpcTalk::nextCharacterEnd(text, at)) ++n;
  return n;
}

class NpcTalkTest : public RestaurantTest {
 protected:
  NpcTalk* addTalk(eTalkType kind) {
    NpcTalk* talk = NpcTalk::create(kind);
    EXPECT_NE(talk, nullptr);
    if (!talk) return nullptr;
    // Counts instead of setting a flag, so that an end reported twice is noticed.
    talk->setEndCallback([this] { ++ends; });
    owner->addChild(talk, 50);
    return talk;
  }

  void waitForLine(NpcTalk* talk, float dt = 1.f / 60.f) {
    ASSERT_TRUE(game.stepUntil([talk] { return talk->canGoOn(); }, 5.f, dt));
  }

  // The middle of the 1363 by 768 screen.
  void tap() { game.tapAt(Vec2(681.f, 384.f)); }

  int ends = 0;
};

// The last digit of a kind is the phase and the digits before it are the story: 743 becomes
// "74-3". Kinds below 10 have no story part and give an empty prefix.
TEST_F(NpcTalkTest, PassagesAndCharactersAreReadAsTheTableAndUtf8WriteThem) {
  struct Prefix {
    int kind;
    const char* prefix;
  };
  for (const Prefix& row : {Prefix{141, "14-1"}, Prefix{743, "74-3"}, Prefix{0, ""}, Prefix{7, ""}}) {
    EXPECT_EQ(NpcTalk::talkPrefix(static_cast<eTalkType>(row.kind)), row.prefix) << row.kind;
  }
  struct Step {
    const char* text;
    size_t from;
    size_t end;
  };
  // Offsets are bytes, so the second Chinese character runs from 3 to 6. An offset at or past the
  // end gives the text's length, and stray continuation bytes are passed over together, here up to
  // the "z" at 2.
  for (const Step& row : {Step{"abc", 0, 1}, Step{"a\nb", 1, 2}, Step{"中文", 0, 3}, Step{"中文", 3, 6},
                          Step{"é!", 0, 2}, Step{"\xF0\x9F\x8D\xB0x", 0, 4}, Step{"ab", 2, 2}, Step{"ab", 9, 2},
                          Step{"\x80\x80z", 0, 2}}) {
    EXPECT_EQ(NpcTalk::nextCharacterEnd(row.text, row.from), row.end) << row.text << " from " << row.from;
  }
}

// Runs at 60 frames a second and at two slower rates; even a frame of 0.2 seconds may add no more
// than one character.
TEST_F(NpcTalkTest, ALineIsTypedOneWholeCharacterAtATimeAndAtMostOnePerFrame) {
  for (float dt : {1.f / 60.f, 0.05f, 0.2f}) {
    SCOPED_TRACE(dt);
    NpcTalk* talk = addTalk(kFoodHunterArrives);
    ASSERT_NE(talk, nullptr);
    waitForLine(talk, dt);
    const std::string full = talk->getFullText();
    ASSERT_GT(full.size(), characterCount(full));  // Chinese with a line break: multi-byte
    ASSERT_NE(full.find('\n'), std::string::npos);
    size_t shown = 0;
    int frames = 0;
    while (!talk->isWaitingForTap() && frames < 2000) {
      game.step(1, dt);
      ++frames;
      const std::string text = talk->getShownText();
      // A single space stands for a line of which nothing has been typed yet, so it counts as
      // zero.
      const size_t now = text == " " ? 0 : characterCount(text);
      ASSERT_TRUE(text == " " || full.compare(0, text.size(), text) == 0) << text;
      ASSERT_LE(now, shown + 1) << "frame " << frames;
      shown = now;
    }
    EXPECT_EQ(talk->getShownText(), full);
    EXPECT_TRUE(talk->getNextMarker()->isVisible());
    const size_t n = characterCount(full);
    EXPECT_GE(static_cast<float>(frames) * dt, static_cast<float>(n) * NpcTalk::kStepSeconds - 0.01f);
    // When a frame lasts at least one typing step, each frame brings exactly one character, so the
    // frame count equals the length.
    if (dt >= NpcTalk::kStepSeconds) {
      EXPECT_EQ(static_cast<size_t>(frames), n);
    }
    talk->removeFromParent();
  }
}

TEST_F(NpcTalkTest, TapsFinishALineThenLeadOnAndAreIgnoredWhileALineComesInOrTheTalkLeaves) {
  NpcTalk* talk = addTalk(kFoodHunterArrives);
  ASSERT_NE(talk, nullptr);
  ASSERT_EQ(talk->getLineCount(), 2);
  EXPECT_FALSE(talk->getNextMarker()->isVisible());

  // While "logIn" plays.
  game.step();
  tap();
  EXPECT_FALSE(game.wasSoundAsked("Common:000"));
  waitForLine(talk);
  EXPECT_TRUE(game.wasSoundAsked("Npc01:001"));
  // Kept by reference, because the hunter leaves the tree when the chefs' line begins and its
  // parent is checked after that.
  engine::RefPtr<Model> hunter(dynamic_cast<Model*>(talk->getSpeaker()));
  ASSERT_NE(hunter, nullptr);
  EXPECT_EQ(hunter->getModelNO(), 0);
  EXPECT_FLOAT_EQ(hunter->getScaleX(), -1.f);
  EXPECT_EQ(hunter->getPosition(), talk->getDocument()->getSubNode("npc_01")->getPosition());

  // While typing: the whole line at once, the voice goes on.
  game.step(3);
  tap();
  EXPECT_TRUE(game.wasSoundAsked("Common:000"));
  EXPECT_EQ(talk->getShownText(), talk->getFullText());
  EXPECT_TRUE(talk->getNextMarker()->isVisible());
  EXPECT_EQ(talk->getLineIndex(), 0);

  // On to the chefs' line, spoken by the girl in her voice group.
  tap();
  EXPECT_EQ(talk->getLineIndex(), 1);
  auto* chef = dynamic_cast<Chef*>(talk->getSpeaker());
  ASSERT_NE(chef, nullptr);
  EXPECT_EQ(chef->getModelNO(), Model::kGirlChef);
  EXPECT_FLOAT_EQ(chef->getScale(), 0.5f);
  EXPECT_EQ(hunter->getParent(), nullptr);
  EXPECT_EQ(talk->getVoiceKey(), "Girl:100");
  game.clearAsked();
  tap();
  EXPECT_FALSE(game.wasSoundAsked("Common:000"));
  waitForLine(talk);
  EXPECT_TRUE(game.wasSoundAsked("Girl:100"));
  ASSERT_TRUE(game.stepUntil([talk] { return talk->isWaitingForTap(); }, 10.f));

  // The last tap leaves; taps meanwhile do nothing; the end comes once and the layer goes.
  engine::RefPtr<NpcTalk> hold(talk);
  // The second line is the last, so this tap starts the departure instead of a third line.
  tap();
  game.clearAsked();
  game.step();
  tap();
  EXPECT_FALSE(game.wasSoundAsked("Common:000"));
  ASSERT_TRUE(game.stepUntil([this] { return ends > 0; }, 5.f));
  EXPECT_EQ(talk->getParent(), nullptr);
  game.stepSeconds(1.f);
  EXPECT_EQ(ends, 1);
}

// Kind 991 has no rows in the table. The talk must still come in, wait and end, or the caller
// would never get its end callback.
TEST_F(NpcTalkTest, APassageWithoutLinesShowsTheMarkerAfterItsEntranceAndEndsAtTheFirstTap) {
  NpcTalk* talk = addTalk(static_cast<eTalkType>(991));
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(talk->getLineCount(), 0);
  EXPECT_EQ(talk->getSpeaker(), nullptr);
  waitForLine(talk);
  game.step();
  EXPECT_TRUE(talk->isWaitingForTap());
  tap();
  ASSERT_TRUE(game.stepUntil([this] { return ends > 0; }, 5.f));
  EXPECT_EQ(ends, 1);
}

// The layer beneath fills the screen and would take both taps. One finishes the typing and the
// other leads on, so neither use of a tap may let it through.
TEST_F(NpcTalkTest, TheDialogueTakesEveryTouchWhileItShows) {
  VoLayer* beneath = VoLayer::create();
  beneath->setContentSize(engine::Size(1363.f, 768.f));
  int beneathTaps = 0;
  beneath->setOnClick([&](Node*, VoTouchEvent*) { ++beneathTaps; });
  owner->addChild(beneath, 1);
  NpcTalk* talk = addTalk(kFoodHunterArrives);
  ASSERT_NE(talk, nullptr);
  waitForLine(talk);
  tap();
  tap();
  EXPECT_EQ(beneathTaps, 0);
}

TEST_F(NpcTalkTest, AMissingMarkerIsLoggedAndTheTalkStillGoesOn) {
  test_support::LogCapture log;
  // The edited document has to be in place before the talk is created, since the marker is looked
  // up while it is built.
  ASSERT_TRUE(game.useEditedDocument(NpcTalk::kDocument, [](nlohmann::json& document) {
    EXPECT_EQ(test_support::GameHarness::removeDocumentNode(document, "next"), 1);
  }));
  NpcTalk* talk = addTalk(kFoodHunterArrives);
  ASSERT_NE(talk, nullptr);
  EXPECT_GE(log.count("next"), 1);
  waitForLine(talk);
  tap();  // the whole line
  tap();  // the next
  EXPECT_EQ(talk->getLineIndex(), 1);
}

}  // namespace
