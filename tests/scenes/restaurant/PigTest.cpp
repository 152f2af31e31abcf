/*
 * Checks the pig widget: its number panel, its press effect, showing and hiding, its growth stages
 * and its behaviour with parts missing. A tap slides the panel in and starts a wait that sends it
 * out again, while a second tap or hide() ends that wait early. Tests read positions straight from
 * the document's nodes and advance the clock in steps, so the outcome depends on how the taps and
 * waits are spaced.
 */
#include "scenes/restaurant/Pig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "framework/VoSprite.h"
#include "MissingDocument.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::OnMissingDocument;
using engine::Vec2;
using test_support::GameHarness;
using test_support::LogCapture;

// The panel's y in the document: out of view above, and in.
constexpr float kPanelOut = 320.f;
constexpr float kPanelIn = 180.f;

class PigTest : public ::testing::Test {
 protected:
  Pig* addPig() {
    Pig* pig = Pig::create();
    EXPECT_NE(pig, nullptr);
    if (!pig) return nullptr;
    pig->setPosition(900.f, 700.f);
    game.runningScene()->addChild(pig);
    pig->show();
    // Lets the entrance started by show() finish, so that tests begin with the icons at rest.
    game.stepSeconds(0.6f);
    return pig;
  }
  // The y is relative to the panel's parent, so it does not depend on where addPig places the pig.
  static float panelY(Pig* pig) { return pig->getDocument()->getSubNode("numLayer")->getPositionY(); }
  Vec2 pigPoint(Pig* pig) const { return GameHarness::worldPoint(pig->getDocument()->getSubNode("pigLayer")); }

  GameHarness game;
};

TEST_F(PigTest, ATapBringsTheNumbersInForThreeSecondsAndASecondTapSendsThemOutCancellingTheWait) {
  Pig* pig = addPig();
  ASSERT_NE(pig, nullptr);
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut);
  game.clearAsked();
  game.tapAt(pigPoint(pig));
  game.step();
  EXPECT_TRUE(pig->isNumShown());
  EXPECT_TRUE(game.wasSoundAsked("Common:024"));
  EXPECT_EQ(pig->getDocument()->getSubLabel("have")->getString(), "0");
  EXPECT_EQ(pig->getDocument()->getSubLabel("need")->getString(), "0");
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(panelY(pig), kPanelIn);
  // By now about 3.5 s have passed since the tap, which covers both the wait and the move out.
  game.stepSeconds(3.f);
  EXPECT_FALSE(pig->isNumShown()) << "gone by itself";
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut);

  // In, out at once by a second tap, in again: the first wait must not cut the third short.
  game.tapAt(pigPoint(pig));
  // Taps fall at about 0 s, 1 s and 1.5 s. The check 2 s after the third comes at about 3.5 s,
  // when a wait left from the first tap would already have sent the panel out.
  game.stepSeconds(1.f);
  game.tapAt(pigPoint(pig));
  game.step();
  EXPECT_FALSE(pig->isNumShown());
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut);
  game.tapAt(pigPoint(pig));
  game.stepSeconds(2.f);
  EXPECT_TRUE(pig->isNumShown());
  EXPECT_FLOAT_EQ(panelY(pig), kPanelIn);
  game.stepSeconds(1.5f);
  EXPECT_FALSE(pig->isNumShown());
}

// The press enlarges the pig; the finger then slides 200 points aside before it lifts, so no tap
// is counted and the scale returns to 1.
TEST_F(PigTest, APressReleasedOffThePigOnlySpringsItBack) {
  Pig* pig = addPig();
  ASSERT_NE(pig, nullptr);
  engine::Node* touch = pig->getDocument()->getSubNode("pigLayer");
  game.clearAsked();
  const Vec2 from = pigPoint(pig);
  game.touchBegin(0, from);
  game.stepSeconds(0.3f);
  EXPECT_GT(touch->getScale(), 1.05f);
  game.touchMove(0, from + Vec2(200.f, 0.f));
  game.step();
  game.touchEnd(0, from + Vec2(200.f, 0.f));
  game.stepSeconds(1.f);
  EXPECT_FALSE(game.wasSoundAsked("Common:024"));
  EXPECT_FALSE(pig->isNumShown());
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut);
  EXPECT_NEAR(touch->getScale(), 1.f, 0.01f);
}

TEST_F(PigTest, HidingPutsThePanelAtItsEntrancesFirstFramePausedAndCancelsItsWait) {
  Pig* pig = addPig();
  ASSERT_NE(pig, nullptr);
  game.tapAt(pigPoint(pig));
  game.stepSeconds(0.5f);
  ASSERT_FLOAT_EQ(panelY(pig), kPanelIn);
  engine::Node* icons = pig->getDocument()->getSubNode("iconLayer");
  // The resting height, taken before hiding; hide() must leave the icons 300 points above it.
  const float shownY = icons->getPositionY();
  pig->hide();
  game.step();
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut);
  // Longer than the panel's three-second wait, so a wait that was not cancelled would show up.
  game.stepSeconds(4.f);
  EXPECT_FLOAT_EQ(panelY(pig), kPanelOut) << "paused there: neither the entrance nor a move-out plays on";
  EXPECT_FLOAT_EQ(icons->getPositionY(), shownY + 300.f);
  EXPECT_TRUE(pig->isVisible());

  // Shown again: slides down from 300 points above.
  pig->show();
  // Read with no step in between: show() must start from the raised position, without a jump from
  // elsewhere.
  EXPECT_FLOAT_EQ(icons->getPositionY(), shownY + 300.f);
  game.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(icons->getPositionY(), shownY);
}

TEST_F(PigTest, TheFirstStageShowsAloneAndMarksWhereThePigStands) {
  Pig* pig = addPig();
  ASSERT_NE(pig, nullptr);
  EXPECT_EQ(pig->getLevel(), 1);
  EXPECT_EQ(pig->getCount(), 1) << "nothing to count in this game yet";
  for (int stage = 1; stage <= Pig::kStages; ++stage) {
    engine::Node* picture = pig->getDocument()->getSubNode(("pig_0" + std::to_string(stage)).c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->isVisible(), stage == 1) << stage;
  }
  VoSprite* first = pig->getCurrentPig();
  ASSERT_NE(first, nullptr);
  // A node's position is in its parent's space, so the parent does the conversion. The centre is
  // then expected 37 points left of that point and 47 below it.
  const Vec2 world = first->getParent()->convertToWorldSpace(first->getPosition());
  EXPECT_EQ(pig->getPigCenterPositionInWorld(), world - Vec2(37.f, 47.f));
  EXPECT_FALSE(pig->getDocument()->getSubNode("bar_02")->isVisible()) << "drawn by its progress bar";
}

// First no document at all, where create() gives null, then a document lacking four nodes, where
// the pig is still built. The edit comes before Pig::create(), which is when the missing names are
// logged.
TEST_F(PigTest, AMissingDocumentIsReportedAndMissingNodesAreNamedAndSkipped) {
  {
    LogCapture log;
    EXPECT_EQ(OnMissingDocument<Pig>::create(), nullptr);
    EXPECT_GE(log.count("no_such_document.json"), 1);
  }
  ASSERT_TRUE(game.useEditedDocument(Pig::kDocument, [](nlohmann::json& document) {
    for (const char* name : {"bar_02", "pig_01", "have", "pigLayer"}) GameHarness::removeDocumentNode(document, name);
  }));
  LogCapture log;
  Pig* pig = Pig::create();
  ASSERT_NE(pig, nullptr);
  for (const char* name : {"\"bar_02\"", "\"pig_01\"", "\"have\"", "\"pigLayer\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  game.runningScene()->addChild(pig);
  // Runs each action with the label, bar, first stage and touch layer absent; they must pass over
  // the gaps without a crash.
  pig->show();
  pig->playAddAction();
  pig->changeNum();
  pig->hide();
  game.stepSeconds(1.f);
  EXPECT_NE(pig->getCurrentPig(), nullptr) << "the stages that are there";
}

}  // namespace
