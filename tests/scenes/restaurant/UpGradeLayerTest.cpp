/*
 * Checks the pop-up that presents newly won clothes and cooking tools. Its input is two lists in
 * the save data: once up, it turns them into pictures in one of two groups, equips the new tools
 * for the chosen chef and empties the lists. Confirming sends the pictures flying, and the end of
 * the last flight closes the pop-up. Tests therefore fill the lists first, then add and show the
 * pop-up, then step time. Save data and settings outlive a single pop-up, so the lists are cleared
 * after each test.
 */
#include "scenes/restaurant/UpGradeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "shell/Common.h"
#include "shell/GameSaveData.h"
#include "MissingDocument.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::OnMissingDocument;
using test_support::GameHarness;
using test_support::LogCapture;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
GameSaveData* save() { return GameSaveData::getInstance(); }

class UpGradeLayerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The save data is a singleton, so a list left filled here would turn up as new items in the
    // next test.
    save()->setGotCloths({});
    save()->setGotCookTools({});
  }
  // Creates, adds and shows the pop-up in this order and steps one frame, so callers find it
  // filled. The scene owns it; a test that watches it past its removal takes its own reference.
  UpGradeLayer* addPopup() {
    UpGradeLayer* popup = UpGradeLayer::create();
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    game.runningScene()->addChild(popup, 99999);
    popup->show();
    game.step();
    return popup;
  }
  static engine::Node* named(UpGradeLayer* popup, const char* name) {
    return popup->getLayout()->getSubNode(name);
  }
  static bool shown(UpGradeLayer* popup, const char* name) {
    engine::Node* node = named(popup, name);
    // A node missing from the document counts as not shown.
    return node && node->isVisible();
  }

  GameHarness game;
};

TEST_F(UpGradeLayerTest, TheNewItemsPickTheirGroupByCountAndEveryNewToolIsEquipped) {
  struct Item {
    const char* picture;
    float scale;
  };
  struct Case {
    const char* what;
    GameSaveData::IntList cloths;
    GameSaveData::IntList tools;
    const char* group;  // null: no group
    std::vector<Item> items;
    std::vector<std::pair<int, int>> equipped;  // kind, grade
  };
  // Clothes rows 3, 4, 5 are the hat, suit and shoes of the second outfit; tool row r is kind
  // r / 3 + 1 at grade r % 3 + 1.
  const std::vector<Case> cases{
      {"a cloth and a tool", {3}, {3}, "type01",
       {{"game/p031_information/cloth/hat/01.png", 0.85f}, {"game/p031_information/cooker/item02_1.png", 0.7f}},
       {{2, 1}}},
      {"three", {4, 5}, {4}, "type02",
       {{"game/p031_information/cloth/suit/01.png", 0.75f},
        {"game/p031_information/cloth/shoes/01.png", 1.f},
        {"game/p031_information/cooker/item02_2.png", 0.7f}},
       {{2, 2}}},
      {"clothes only", {3, 4}, {}, "type01",
       {{"game/p031_information/cloth/hat/01.png", 0.85f}, {"game/p031_information/cloth/suit/01.png", 0.75f}},
       {}},
      {"tools only", {}, {1, 7, 13}, "type02",
       {{"game/p031_information/cooker/item01_2.png", 0.7f},
        {"game/p031_information/cooker/item03_2.png", 0.7f},
        {"game/p031_information/cooker/item05_2.png", 0.7f}},
       {{1, 2}, {3, 2}, {5, 2}}},
      {"one tool", {}, {8}, nullptr, {}, {{3, 3}}},
      {"four", {3}, {2, 5, 11}, nullptr, {}, {{1, 3}, {2, 3}, {4, 3}}},
  };
  // Tool row 7 is kind 7 / 3 + 1 = 3 at grade 7 % 3 + 1 = 2, hence item03_2.png and a 2 under
  // boyEquiped03. Two items go to type01 and three to type02, clothes before tools. One or four
  // items show no group and no pictures, yet their tools are still equipped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings()->setIntegerForKey("npcSelected", 1);
    // Puts each kind back to grade 1, so a higher grade left by an earlier case cannot satisfy a
    // later check.
    for (int kind = 1; kind <= 6; ++kind) settings()->setIntegerForKey(("boyEquiped0" + std::to_string(kind)).c_str(), 1);
    save()->setGotCloths(c.cloths);
    save()->setGotCookTools(c.tools);
    UpGradeLayer* popup = addPopup();
    ASSERT_NE(popup, nullptr);
    // The lists are spent once the pop-up is up, so the next one does not present the same items
    // again.
    EXPECT_TRUE(save()->getGotCloths().empty());
    EXPECT_TRUE(save()->getGotCookTools().empty());
    for (const char* group : {"type01", "type02"}) {
      // The null check has to come first, because a std::string cannot be built from a null
      // pointer.
      EXPECT_EQ(shown(popup, group), c.group && std::string(c.group) == group) << group;
    }
    const std::vector<VoSprite*>& items = popup->getItems();
    // Asserted and not just expected, because the loop below indexes both lists with one counter.
    ASSERT_EQ(items.size(), c.items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(std::string(items[i]->getSpriteFileName()), c.items[i].picture);
      EXPECT_FLOAT_EQ(items[i]->getScale(), c.items[i].scale);
      EXPECT_EQ(items[i]->getName(), "item0" + std::to_string(i + 1));
      EXPECT_EQ(items[i]->getParent(), named(popup, c.group));
    }
    for (const auto& [kind, grade] : c.equipped) {
      EXPECT_EQ(game.savedInt("boyEquiped0" + std::to_string(kind)), grade) << "kind " << kind;
    }
    popup->removeFromParent();
  }
}

TEST_F(UpGradeLayerTest, TheChefShownIsTheChosenOneWithItsLevelAndWithoutNewItemsNothingIsSpent) {
  settings()->setIntegerForKey("npcSelected", 2);
  settings()->setIntegerForKey("girlLevel", 7);
  settings()->setIntegerForKey("girlEquiped02", 1);
  // Row 4 is kind 4 / 3 + 1 = 2 at grade 4 % 3 + 1 = 2, so the girl's own key girlEquiped02 goes
  // from 1 to 2 and the boy's keys play no part.
  save()->setGotCookTools({4});
  UpGradeLayer* popup = addPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(shown(popup, "frame_girl"));
  EXPECT_FALSE(shown(popup, "frame_boy"));
  EXPECT_EQ(std::string(dynamic_cast<VoSprite*>(named(popup, "head"))->getSpriteFileName()),
            "game/p059_choose/Z_girl.png");
  auto* level = dynamic_cast<engine::Label*>(named(popup, "text_lv"));
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level->getString().find('7'), std::string::npos);
  // A leftover %d would mean that the level was never put into the label's format text.
  EXPECT_EQ(level->getString().find("%d"), std::string::npos);
  EXPECT_EQ(game.savedInt("girlEquiped02"), 2);
  popup->removeFromParent();

  // Both lists empty: the portrait alone, and the save data as it was.
  settings()->setIntegerForKey("npcSelected", 1);
  // Nothing clears the tool list in between: the first pop-up has already emptied it.
  popup = addPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(shown(popup, "frame_boy"));
  EXPECT_TRUE(popup->getItems().empty());
  EXPECT_FALSE(shown(popup, "type01"));
  EXPECT_FALSE(shown(popup, "type02"));
}

TEST_F(UpGradeLayerTest, ConfirmingFliesThePicturesOneAfterAnotherAndTheLastFlightClosesThePopUp) {
  save()->setGotCloths({3});
  save()->setGotCookTools({3, 4});
  engine::RefPtr<UpGradeLayer> popup(addPopup());
  ASSERT_NE(popup.get(), nullptr);
  engine::Scene* scene = game.runningScene();
  // A copy of the list plus an extra reference on each picture keeps them readable after their
  // flights have taken them off the scene. The references are given back at the end.
  const std::vector<VoSprite*> items = popup->getItems();
  ASSERT_EQ(items.size(), 3u);
  for (VoSprite* item : items) item->retain();
  ASSERT_TRUE(game.tapNode("ok"));
  game.step();
  // After one frame the pictures hang on the scene itself, the first at a z-order one above the
  // pop-up's 99999, so it is drawn over it.
  for (VoSprite* item : items) EXPECT_EQ(item->getParent(), scene);
  EXPECT_EQ(items[0]->getLocalZOrder(), 100000);
  // Read after the move to the scene, since a position is relative to the parent and an earlier
  // one would not compare.
  const engine::Vec2 firstFrom = items[0]->getPosition();
  const engine::Vec2 lastFrom = items[2]->getPosition();
  // A second close (the back key during the flight) changes nothing.
  game.pressBack();
  game.stepSeconds(0.3f);
  EXPECT_NE(items[0]->getPosition(), firstFrom) << "the first leaves at once";
  EXPECT_EQ(items[2]->getPosition(), lastFrom) << "the third waits 0.4 s";
  // Now about 1.3 s have passed. The first picture has landed and is gone, while the third, with
  // its 0.4 s wait and 1 s of flight, still holds the pop-up open; the next 0.2 s carry it past
  // its end.
  game.stepSeconds(1.f);
  EXPECT_TRUE(popup->getContentNode()->isVisible()) << "the last flight ends at 1.4 s";
  EXPECT_EQ(items[0]->getParent(), nullptr);
  game.stepSeconds(0.2f);
  EXPECT_FALSE(popup->getContentNode()->isVisible());
  EXPECT_EQ(items[2]->getParent(), nullptr);
  const engine::Vec2 origin = Common::getVisibleOrigin();
  // The landing x, 84 inside the right edge, is where the display's head and gift item stand when
  // shown.
  EXPECT_NEAR(items[2]->getPositionX(), origin.x + Common::getVisibleSize().width - 84.f, 0.5f);
  EXPECT_NEAR(items[2]->getPositionY(), 686.f, 0.5f);
  EXPECT_TRUE(game.stepUntil([&] { return popup->getParent() == nullptr; }, 2.f)) << "removed once closed";
  for (VoSprite* item : items) item->release();
}

TEST_F(UpGradeLayerTest, WithoutPicturesThePopUpClosesAtTheEndOfItsExit) {
  // There are two ways to have no pictures: nothing new at all, or a single tool, which belongs to
  // no group. With no flight to wait for, the close depends on the exit alone.
  for (const GameSaveData::IntList& tools : {GameSaveData::IntList{}, GameSaveData::IntList{5}}) {
    SCOPED_TRACE(tools.size());
    save()->setGotCookTools(tools);
    engine::RefPtr<UpGradeLayer> popup(addPopup());
    ASSERT_NE(popup.get(), nullptr);
    game.stepSeconds(0.5f);
    popup->onOkBtnClicked(named(popup.get(), "ok"), nullptr);
    game.step();
    // One frame after the confirmation the content is still there, because the exit has to play
    // out before it is hidden and the pop-up leaves the scene.
    EXPECT_TRUE(popup->getContentNode()->isVisible());
    ASSERT_TRUE(game.stepUntil([&] { return !popup->getContentNode()->isVisible(); }, 1.f));
    EXPECT_TRUE(game.stepUntil([&] { return popup->getParent() == nullptr; }, 2.f));
  }
}

TEST_F(UpGradeLayerTest, AMissingDocumentIsReportedAndTheListsAreKept) {
  save()->setGotCookTools({4});
  LogCapture log;
  // The build fails before the lists are spent, so tool row 4 is still there for a later pop-up to
  // present and equip.
  EXPECT_EQ(OnMissingDocument<UpGradeLayer>::create(), nullptr);
  EXPECT_GE(log.count("no_such_document.json"), 1);
  EXPECT_EQ(save()->getGotCookTools(), GameSaveData::IntList{4});
}

}  // namespace
