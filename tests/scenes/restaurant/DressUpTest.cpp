/*
 * Taps and drags the items of a wardrobe built over a panel layout and reads the result from the
 * saved item numbers, the marks in the lists and the panel's child count. Set 0 is the girl's and
 * set 1 the boy's, and parts 0, 1 and 2 are hat, cloth and shoes. A test adds a chef, hands it to
 * setDressUpModel() and then finds sprites by their item number with item(). The wardrobe is owned
 * by the fixture while the panel hangs in the node tree, so either side's lifetime can be tested
 * apart.
 */
#include "scenes/restaurant/DressUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec2;
using restaurant_test::RestaurantTest;
using test_support::GameHarness;

constexpr const char* kPanel = "game/json/dressup_panel.json";
constexpr const char* kCancel = "game/dressup/icon_cancel.png";

class DressUpTest : public RestaurantTest {
 protected:
  void SetUp() override {
    RestaurantTest::SetUp();
    panel = VoLayerJson::create(kPanel);
    ASSERT_NE(panel, nullptr);
    owner->addChild(panel);
    // The unique_ptr takes the wardrobe over, as it is not added to the node tree. Resetting it
    // therefore leaves the panel and its items in place.
    dressUp.reset(DressUp::create(panel));
    ASSERT_NE(dressUp, nullptr);
  }

  Chef* addChef(int modelNO) {
    Chef* chef = Chef::create(modelNO);
    // The drags that should dress the chef end at this same point, while a drop at (700, 700)
    // counts as beside it.
    chef->setPosition(900.f, 380.f);
    owner->addChild(chef, 10);
    return chef;
  }

  VoSprite* item(int set, int part, int number) const {
    for (VoScrollItem* entry : dressUp->getList(set, part)->getItems()) {
      // A list entry only wraps its content. Entries holding something other than a VoSprite are
      // passed over, and a number that is not in the list gives null.
      auto* sprite = dynamic_cast<VoSprite*>(entry->getContentNode());
      if (sprite && sprite->getTag() == number) return sprite;
    }
    return nullptr;
  }

  // The item numbers of the list marked as worn.
  std::vector<int> marked(int set, int part) const {
    std::vector<int> numbers;
    for (VoScrollItem* entry : dressUp->getList(set, part)->getItems()) {
      auto* sprite = dynamic_cast<VoSprite*>(entry->getContentNode());
      // User tag 1 is the mark of a worn item. Such an item must show the cancel picture and any
      // other one the picture named in its user string, so each call also checks the pictures of
      // the whole list.
      if (sprite && sprite->getUserTag() == 1) {
        EXPECT_STREQ(sprite->getSpriteFileName(), kCancel);
        numbers.push_back(sprite->getTag());
      } else if (sprite) {
        EXPECT_EQ(sprite->getSpriteFileName(), sprite->getUserString());
      }
    }
    return numbers;
  }

  // A drag that leaves the list to the right and ends at the point.
  void pullOut(VoSprite* from, const Vec2& to) {
    const Vec2 start = GameHarness::worldPoint(from);
    // The first two moves go purely sideways, to 15 and then 40 points, so the item has left the
    // list before the path turns towards the target. A drag along the list would scroll it
    // instead.
    game.drag({start, start + Vec2(15.f, 0.f), start + Vec2(40.f, 0.f), to}, 0.4f);
  }

  VoLayerJson* panel = nullptr;
  std::unique_ptr<DressUp> dressUp;
};

TEST_F(DressUpTest, ItemsAreNumberedByTheirPicturesAndTheChefsWornItemsAreMarked) {
  struct Row {
    const char* file;
    int number;
  };
  for (const Row& row : {Row{"game/dressup/girl_hat_05.png", 5}, Row{"x13.png", 13}, Row{"00.png", 0},
                         Row{"game/a.png", -1}, Row{"hat_1.png", -1}, Row{"hat_05.jpg", -1}, Row{"", -1},
                         Row{"5.png", -1}}) {
    // The number is the two digits right before .png. 00.png gives a real 0, which must stay
    // distinct from the -1 for one digit, another file ending, an empty name or a name too short
    // to hold two digits.
    EXPECT_EQ(DressUp::itemNumberOf(row.file), row.number) << row.file;
  }
  // A list's tag is its part number, whichever set it belongs to.
  EXPECT_EQ(dressUp->getList(0, 0)->getTag(), 0);
  EXPECT_EQ(dressUp->getList(1, 2)->getTag(), 2);
  ASSERT_NE(item(1, 1, 14), nullptr);

  Chef* girl = addChef(Model::kGirlChef);
  dressUp->setDressUpModel(girl);
  EXPECT_TRUE(panel->getSubLayer("girlLayer")->isVisible());
  EXPECT_FALSE(panel->getSubLayer("boyLayer")->isVisible());
  EXPECT_EQ(dressUp->getCurrentSet(), 0);
  // A chef with nothing saved wears hat 1, cloth 2 and shoes 3. The boy's lists stay unmarked
  // because only the current set belongs to the chef.
  EXPECT_EQ(marked(0, 0), std::vector<int>{1});
  EXPECT_EQ(marked(0, 1), std::vector<int>{2});
  EXPECT_EQ(marked(0, 2), std::vector<int>{3});
  EXPECT_TRUE(marked(1, 0).empty());
}

TEST_F(DressUpTest, ATapPutsAnItemOnAndATapOnTheWornItemPutsThePartsDefaultBack) {
  Chef* boy = addChef(Model::kBoyChef);
  dressUp->setDressUpModel(boy);
  struct Row {
    int part;
    int item;
    const char* key;
    int defaultItem;
  };
  for (const Row& row : {Row{Chef::kHat, 7, "boyHat", 1}, Row{Chef::kCloth, 11, "boyCloth", 2},
                         Row{Chef::kShoes, 6, "boyShoes", 3}}) {
    SCOPED_TRACE(row.key);
    game.clearAsked();
    game.tapAt(GameHarness::worldPoint(item(1, row.part, row.item)));
    game.stepSeconds(0.4f);
    EXPECT_TRUE(game.wasSoundAsked("Common:000"));
    // Each row picks an item other than the default, so the save must change twice: boyHat goes to
    // 7 with the first tap and to 1 with the second.
    EXPECT_EQ(game.savedInt(row.key, -1), row.item);
    EXPECT_EQ(marked(1, row.part), std::vector<int>{row.item});

    // Off again: the chef wears the default, which the save and the marks now say.
    game.tapAt(GameHarness::worldPoint(item(1, row.part, row.item)));
    game.stepSeconds(0.4f);
    EXPECT_EQ(game.savedInt(row.key, -1), row.defaultItem);
    EXPECT_EQ(marked(1, row.part), std::vector<int>{row.defaultItem});
  }
  // A chef created afterwards agrees with the save and wears cloth 2 again.
  EXPECT_EQ(Chef::create(Model::kBoyChef)->getClothIndex(), 2);
}

TEST_F(DressUpTest, ADragOutToTheRightDroppedOnTheChefDressesItAndOtherDragsScroll) {
  Chef* girl = addChef(Model::kGirlChef);
  dressUp->setDressUpModel(girl);
  VoScrollLayer* hats = dressUp->getList(0, 0);
  VoSprite* hat = item(0, 0, 4);
  const Vec2 home = hat->getPosition();
  // An item being carried is one extra child of the panel, so this count tells whether something
  // is lifted or still in flight.
  const size_t panelChildren = panel->getChildren().size();

  // Along the list: it scrolls, nothing is lifted.
  const Vec2 start = GameHarness::worldPoint(hat);
  // Purely vertical moves stay within the list's scrolling direction, so no item may leave and the
  // saved hat stays 1.
  game.drag({start, start + Vec2(0.f, -30.f), start + Vec2(0.f, -80.f)}, 0.3f);
  game.stepSeconds(0.5f);
  EXPECT_TRUE(hat->isVisible());
  EXPECT_EQ(panel->getChildren().size(), panelChildren);
  EXPECT_EQ(game.savedInt("girlHat", -1), 1);
  EXPECT_FALSE(hats->isScrollPaused());
  game.stepSeconds(1.f);

  game.clearAsked();
  // The drag is done step by step here, since the state between lifting and dropping is what
  // matters. The start point is computed afresh because the scroll may have moved the hat.
  game.touchBegin(0, GameHarness::worldPoint(hat));
  game.step();
  game.touchMove(0, GameHarness::worldPoint(hat) + Vec2(20.f, 0.f));
  game.step(2);
  // Twenty points to the right are enough to lift: scrolling stops, the hat in the list is hidden
  // and its carried picture joins the panel.
  EXPECT_TRUE(hats->isScrollPaused());
  EXPECT_FALSE(hat->isVisible());
  EXPECT_EQ(panel->getChildren().size(), panelChildren + 1);
  game.touchMove(0, Vec2(900.f, 380.f));
  game.step(3);
  game.touchEnd(0, Vec2(900.f, 380.f));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:000"));
  // The drop takes effect within a frame: save, mark and the hat's place in its list are right at
  // once. The carried picture and the scroll pause may last longer and are checked half a second
  // later.
  EXPECT_EQ(game.savedInt("girlHat", -1), 4);
  EXPECT_EQ(marked(0, 0), std::vector<int>{4});
  EXPECT_TRUE(hat->isVisible());
  EXPECT_EQ(hat->getPosition(), home);
  game.stepSeconds(0.5f);
  EXPECT_EQ(panel->getChildren().size(), panelChildren);
  EXPECT_FALSE(hats->isScrollPaused());
  EXPECT_EQ(hat->getUserRef(), nullptr);

  // The worn item stays in its list.
  pullOut(hat, Vec2(900.f, 380.f));
  // Hat 4 is worn by now, so the same drag that dressed the chef lifts nothing and leaves the save
  // at 4.
  game.stepSeconds(0.5f);
  EXPECT_EQ(panel->getChildren().size(), panelChildren);
  EXPECT_EQ(game.savedInt("girlHat", -1), 4);
}

TEST_F(DressUpTest, AnItemDroppedBesideTheChefFliesHomeAndCanBeDraggedAgain) {
  Chef* girl = addChef(Model::kGirlChef);
  dressUp->setDressUpModel(girl);
  VoScrollLayer* shoes = dressUp->getList(0, 2);
  VoSprite* pair = item(0, 2, 9);
  const Vec2 home = pair->getPosition();
  const size_t panelChildren = panel->getChildren().size();
  // The second round starts from whatever the first flight left behind, so a flag or a child that
  // was not put back shows up here.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pullOut(pair, Vec2(700.f, 700.f));
    // The finger is already up, but the item is still on its way: the carried picture exists and
    // the list's item takes no touches until it has landed.
    EXPECT_EQ(panel->getChildren().size(), panelChildren + 1);
    EXPECT_FALSE(pair->isEnabled());
    game.stepSeconds(0.5f);
    EXPECT_EQ(pair->getPosition(), home);
    EXPECT_TRUE(pair->isVisible());
    EXPECT_TRUE(pair->isEnabled());
    EXPECT_EQ(panel->getChildren().size(), panelChildren);
    EXPECT_EQ(game.savedInt("girlShoes", -1), 3);
    // Scrolling may resume a little after the landing, so the pause is checked only 0.7 s after
    // the drop.
    game.stepSeconds(0.2f);
    EXPECT_FALSE(shoes->isScrollPaused());
  }
  // After two misses the same pair still dresses the chef, and girlShoes goes from 3 to 9.
  pullOut(pair, Vec2(900.f, 380.f));
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.savedInt("girlShoes", -1), 9);
}

TEST_F(DressUpTest, TheListsShowThemselvesOnlyOnce) {
  Chef* boy = addChef(Model::kBoyChef);
  dressUp->setDressUpModel(boy);
  VoScrollLayer* cloths = dressUp->getList(1, 1);
  dressUp->runShowAllAction();
  // The show starts at the last page and ends there again. The list is disabled meanwhile, so a
  // touch cannot disturb the running action.
  EXPECT_EQ(cloths->getPosition(), cloths->getLastPagePosition());
  EXPECT_FALSE(cloths->isEnabled());
  EXPECT_GT(cloths->getNumberOfRunningActions(), 0u);
  game.stepSeconds(3.5f);
  EXPECT_TRUE(cloths->isEnabled());
  EXPECT_EQ(cloths->getPosition(), cloths->getLastPagePosition());
  // A repeated call must start no action and, above all, not disable the lists again.
  dressUp->runShowAllAction();
  EXPECT_EQ(cloths->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(cloths->isEnabled());
}

TEST_F(DressUpTest, APanelWithoutTheWardrobesNodesIsRefusedWithALogLine) {
  test_support::LogCapture log;
  EXPECT_EQ(DressUp::create(nullptr), nullptr);
  EXPECT_EQ(DressUp::create(VoLayer::create()), nullptr);
  // The panel made in SetUp was read before this edit, so a second panel has to be created to get
  // the document without boyLayer.
  ASSERT_TRUE(game.useEditedDocument(kPanel, [](nlohmann::json& document) {
    EXPECT_EQ(GameHarness::removeDocumentNode(document, "boyLayer"), 1);
  }));
  VoLayerJson* broken = VoLayerJson::create(kPanel);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(DressUp::create(broken), nullptr);
  EXPECT_GE(log.count("boyLayer"), 1);
  EXPECT_GE(log.count("layout document"), 1);
}

TEST_F(DressUpTest, ItemsOutlivingTheWardrobeTakeTouchesNoMore) {
  Chef* girl = addChef(Model::kGirlChef);
  dressUp->setDressUpModel(girl);
  // The point is taken before the reset because item() goes through the wardrobe, which is gone
  // afterwards.
  const Vec2 at = GameHarness::worldPoint(item(0, 0, 7));
  dressUp.reset();
  game.tapAt(at);
  game.stepSeconds(0.3f);
  // The sprites are still under the panel when the tap comes, yet hat 7 is not put on and the save
  // keeps 1.
  EXPECT_EQ(game.savedInt("girlHat", -1), 1);
}

}  // namespace
