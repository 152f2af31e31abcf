/*
 * Drives the recipe book scene through a game harness and checks what the player sees against what
 * is stored. A test seeds the save data and settings first, since the book takes its page, variant
 * states, ranks and hearts from them as it opens, then waits until the page is interactive. From
 * there it swipes, taps nodes or calls the scene's handlers directly, steps game time, and reads
 * slot pictures, visible nodes, requested sounds and scenes, and stored strings. The fixture's
 * helpers turn one-based variant numbers and dish numbers into the tags, keys and picture paths
 * the scene uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/records/P053.h"
#include "scenes/records/RecipeBookGift.h"
#include "scenes/records/RecipeBookPages.h"
#include "scenes/records/RecipeVariants.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/SceneOnDocument.h"

using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

namespace {

GameSaveData* save() { return GameSaveData::getInstance(); }
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The dish number is padded to three digits, so dish 8 gives "pokedex_008"; the 16-byte buffer
// leaves room for the prefix, up to seven characters of number and the terminator.
std::string pokedexKey(int food) {
  char key[16];
  std::snprintf(key, sizeof key, "pokedex_%03d", food);
  return key;
}

// The pattern may hold one or two integer conversions: with a single one, b is still passed but
// printf ignores it. A path longer than 95 characters would be cut off.
std::string picture(const char* pattern, int a, int b = 0) {
  char path[96];
  std::snprintf(path, sizeof path, pattern, a, b);
  return path;
}

class P053Test : public ::testing::Test {
 protected:
  // Takes five states joined by colons, one per variant: 0 is not made, 1 made but still covered,
  // 2 showing its front, 3 showing its back. It writes the setting directly, past the setters of
  // GameSaveData, so even combinations that play would not leave behind can be set up.
  static void seedStates(int food, const char* states) {
    settings()->setStringForKey(pokedexKey(food).c_str(), states);
  }

  // Looked up at each call instead of being kept, because several tests open the book more than
  // once and a stored pointer would then refer to an earlier scene.
  P053* book() const { return game.sceneAs<P053>(); }
  engine::Node* named(const char* name) const {
    return book() && book()->sceneJson ? book()->sceneJson->getSubNode(name) : nullptr;
  }
  // A node that does not exist counts as hidden, so an expectation of "not shown" holds for a
  // missing node as well.
  bool shown(const char* name) const {
    engine::Node* node = named(name);
    return node && node->isVisible();
  }

  // Enters the book and waits until its page has settled.
  P053* openSettled() {
    // Returns null both when the scene that comes up is no P053 and when its page is not
    // interactive within 5 seconds, so callers assert on the result before using it. All seeding
    // has to come before this call.
    auto* scene = dynamic_cast<P053*>(game.enterScene(GAME_P053));
    if (!scene) return nullptr;
    return game.stepUntil([scene] { return scene->pages().isInteractive(); }, 5.f) ? scene : nullptr;
  }
  // Needs an open book. It returns at once if the page is already interactive, so a turn must have
  // begun before it is called; swipe() sees to that with its closing step.
  bool settle() {
    return game.stepUntil([this] { return book()->pages().isInteractive(); }, 5.f);
  }

  // A swipe across the left page of the book, where no item lies.
  void swipe(float dx, float dy = 0.f) {
    // The finger passes a quarter and half of the way before the end point, so the drag arrives as
    // several moves. For dx = -300 its x runs 420, 345, 270, 120. A negative dx asks for the next
    // page, a positive one for the previous page.
    const engine::Vec2 start(420.f, 430.f);
    game.drag({start, start + engine::Vec2(dx / 4.f, dy / 4.f), start + engine::Vec2(dx / 2.f, dy / 2.f),
               start + engine::Vec2(dx, dy)},
              0.3f);
    game.step();
  }

  int soundCount(const std::string& key) const {
    int n = 0;
    // The comparison yields a bool, which adds 1 for each matching request and 0 otherwise.
    for (const auto& sound : game.soundsAsked()) n += sound.key == key;
    return n;
  }

  // The cover or picture of a variant on the settled page.
  VoSkeletonAnimation* coverOf(int variant) const {
    // Tags count from 0 while variants count from 1, so variant 2 is looked for under tag 1. The
    // result is null when the page holds no cover for that variant.
    for (VoSkeletonAnimation* cover : book()->variants().getCovers()) {
      if (cover->getTag() == variant - 1) return cover;
    }
    return nullptr;
  }
  VoSprite* pictureOf(int variant) const {
    for (VoSprite* sprite : book()->variants().getPictures()) {
      if (sprite->getTag() == variant - 1) return sprite;
    }
    return nullptr;
  }

  // Google Test builds a new fixture for each test, so no two tests share a harness. Rounds of a
  // loop inside one test do share it, which is why such loops set their inputs again before each
  // opening.
  GameHarness game;
};

TEST_F(P053Test, TheBookOpensAtTheStoredPageOrAtTheDishDiscoveredLastClampedIntoTheBook) {
  struct Case {
    int pageIdx;
    int lastFood;
    int page;
  };
  // A last discovered dish above 0 wins over the stored page: {3, 5, 9} opens at page 9, where
  // dish 5 lies, not at page 3. With 0 or -1 the stored page counts, limited to 1..10, so 12
  // becomes 10 and -1 becomes 1.
  const Case cases[] = {{-1, -1, 1}, {0, -1, 1}, {4, -1, 4}, {10, -1, 10}, {12, -1, 10},
                        {3, 5, 9},   {3, 0, 3},  {-1, 8, 1}, {7, 10, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.pageIdx << ", last " << c.lastFood);
    // Both values are used up by an opening, as the expectations below show, so every round has to
    // store them again.
    save()->setPokedexPageIdx(c.pageIdx);
    settings()->setIntegerForKey("lastPokedexGotFoodIdx", c.lastFood);
    settings()->setStringForKey("foodRank", "1:2:3:4:1:2:3:4:0:0");
    P053* scene = openSettled();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->pages().getPage(), c.page);
    EXPECT_EQ(save()->getPokedexPageIdx(), -1);
    // Only a real dish number is reset: 5 turns into -1, while 0 and -1 stay as they were.
    EXPECT_EQ(game.savedInt("lastPokedexGotFoodIdx", -1), c.lastFood > 0 ? -1 : c.lastFood);
    const int food = P053::pokedexPageFoods[static_cast<size_t>(c.page - 1)];
    EXPECT_EQ(scene->pages().getSlotPicture("lpic1"), picture("game/p053_pokedex/food_type/p%03d.png", food));
    // Each book page is a spread with two printed numbers, 2p - 1 on the left and 2p on the right;
    // page 4 shows 7 and 8.
    EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao1"), picture("game/p053_pokedex/page/%d.png", 2 * c.page - 1));
    EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao2"), picture("game/p053_pokedex/page/%d.png", 2 * c.page));
    const int seal = save()->getRankByFoodIdx(food);
    // A rank below 1 has no seal picture, so its slot must be empty rather than name a seal00
    // file.
    EXPECT_EQ(scene->pages().getSlotPicture("pf"), seal < 1 ? "" : picture("game/p053_pokedex/seal%02d.png", seal));
    EXPECT_TRUE(shown("practice"));
    EXPECT_TRUE(shown("textLayer"));
    // The dish's name fits its box.
    auto* title = dynamic_cast<engine::Label*>(named("title_txt"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->getString().empty());
    // The larger of the width and height ratios decides the fit: a label one and a half times as
    // wide as its box may be scaled to at most about 0.667. The extra 0.001 allows for float
    // rounding.
    EXPECT_LE(std::max(title->getContentSize().width / named("title_limited")->getContentSize().width,
                       title->getContentSize().height / named("title_limited")->getContentSize().height) *
                  title->getScale(),
              1.001f);
    // The arrows are judged a little after the settling, unlike the nodes above, which must be
    // visible as soon as the page is interactive.
    game.stepSeconds(0.4f);
    EXPECT_EQ(shown("arrow_left"), c.page > 1);
    EXPECT_EQ(shown("arrow_right"), c.page < 10);
  }
}

TEST_F(P053Test, OnTheLastPageTheTurningSheetStartsWithTheDishOfPageTwo) {
  save()->setPokedexPageIdx(10);  // the pastry (6); page 2 holds the snails (9)
  // With all its states at 0 the dish of page 10 has no variant picture of its own, so a picture
  // in rpic2 can only come from dish 9, whose variant 1 is made.
  seedStates(6, "0:0:0:0:0");
  seedStates(9, "1:0:0:0:0");
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(0.2f);
  // Under the pastry's cover of variant 1 the turning sheet still carries the snails' picture.
  EXPECT_EQ(scene->pages().getSlotPicture("rpic2"), "game/p053_pokedex/food/p009_1.png");
  EXPECT_EQ(scene->pages().getSlotPicture("lpic1"), "game/p053_pokedex/food_type/p006.png");
}

TEST_F(P053Test, PagesFollowTheirOrderAndAnUnknownDishOpensPageOne) {
  // Checks the two lookups as inverses of each other over the whole table. A dish listed twice in
  // pokedexPageFoods would fail here, since one dish number can lead to only one page.
  for (int page = 1; page <= P053::kPageCount; ++page) {
    const int food = P053::pokedexPageFoods[static_cast<size_t>(page - 1)];
    EXPECT_EQ(P053::getPageIdxByFoodIdx(food), page);
    EXPECT_EQ(P053::getFoodByPage(page), food);
  }
  for (int food : {0, -1, 11}) EXPECT_EQ(P053::getPageIdxByFoodIdx(food), 1) << food;
}

TEST_F(P053Test, OpeningTheBookTurnsEveryBackPictureToItsFront) {
  // Only a 3 changes, to 2; the states 0, 1 and 2 are kept. Dish 5 lies on page 9, so the reset
  // reaches dishes beyond the page that is opened.
  seedStates(8, "3:3:2:3:0");
  seedStates(5, "3:1:3:3:3");
  ASSERT_NE(openSettled(), nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:2:2:2:0");
  EXPECT_EQ(game.savedString(pokedexKey(5)), "2:1:2:2:2");
}

TEST_F(P053Test, EachVariantStateFillsItsPictureAndCoverSlotsWithOrWithoutClearing) {
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  struct Case {
    int state;
    bool clear;
    const char* picture;  // "front", "back", "" (emptied) or "keep"
    const char* cover;    // "gg", "" or "keep"
  };
  // Without clearing, state 1 fills both slots, the picture lying under its cover; with clearing
  // both are emptied, and so is the picture of state 2. A back picture is shown either way, and a
  // state outside 0..3 touches neither slot.
  const Case cases[] = {
      {0, false, "", "gg"},       {0, true, "", "gg"},        {1, false, "front", "gg"}, {1, true, "", ""},
      {2, false, "front", ""},    {2, true, "", ""},          {3, false, "back", ""},    {3, true, "back", ""},
      {7, false, "keep", "keep"}, {-1, true, "keep", "keep"},
  };
  const int food = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.clear ? ", clearing" : ""));
    for (int variant = 1; variant <= P053::kVariantCount; ++variant) {
      // The slot list holds the five variant pictures at indices 1 to 5 and their covers at 6 to
      // 10, so variant 3 uses indices 3 and 8.
      const std::string pictureSlot = P053::staticPageSlots[static_cast<size_t>(variant)];
      const std::string coverSlot = P053::staticPageSlots[static_cast<size_t>(variant + 5)];
      // Another dish's uncovered variants first, to see which slots are left as they were.
      scene->pages().setItemsSlot({2, 2, 2, 2, 2}, P053::staticPageSlots, 9, false);
      // The other four variants get 9, a state that changes no slot, so one call exercises just
      // the variant under test.
      GameSaveData::IntList states(5, 9);
      states[static_cast<size_t>(variant - 1)] = c.state;
      scene->pages().setItemsSlot(states, P053::staticPageSlots, food, c.clear);
      const std::string before = picture("game/p053_pokedex/food/p%03d_%d.png", 9, variant);
      const std::string expectedPicture =
          std::string(c.picture) == "front"  ? picture("game/p053_pokedex/food/p%03d_%d.png", food, variant)
          : std::string(c.picture) == "back" ? picture("game/p053_pokedex/food/p%03d_%db.png", food, variant)
          : std::string(c.picture) == "keep" ? before
                                             : "";
      // "keep" and "" both expect an empty cover slot, because the call with dish 9 and all states
      // at 2 has just emptied it.
      const std::string expectedCover = std::string(c.cover) == "gg" ? "game/p053_pokedex/gg.png" : "";
      EXPECT_EQ(scene->pages().getSlotPicture(pictureSlot), expectedPicture) << "variant " << variant;
      EXPECT_EQ(scene->pages().getSlotPicture(coverSlot), expectedCover) << "variant " << variant;
    }
  }
  // A back picture shown is stored as the front again.
  seedStates(food, "3:2:3:0:1");
  // The states are seeded after the book was opened, so the change from 3 to 2 in the stored
  // string comes from filling the slots and not from the reset at opening.
  scene->pages().setItemsSlot(save()->getPokedexByFoodIdx(food), P053::dynamicPageSlots, food, false);
  EXPECT_EQ(game.savedString(pokedexKey(food)), "2:2:2:0:1");
  // No seal empties the seal slot.
  scene->pages().setRankSlot("pf", 0);
  EXPECT_EQ(scene->pages().getSlotPicture("pf"), "");
}

TEST_F(P053Test, ASettledPageCarriesCoversPicturesAndBadgesByState) {
  seedStates(8, "0:1:2:3:1");  // page 1
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  // Variants 2 to 5 were made: a picture each; 2 and 5 are covered and new; 1 has the plain cover.
  EXPECT_EQ(scene->variants().getPictures().size(), 4u);
  EXPECT_EQ(scene->variants().getCovers().size(), 3u);
  EXPECT_EQ(pictureOf(1), nullptr);
  ASSERT_NE(coverOf(2), nullptr);
  ASSERT_NE(coverOf(5), nullptr);
  for (VoSprite* sprite : scene->variants().getPictures()) {
    // Variant 4 was seeded as 3, yet it is expected with its front file as well, since opening the
    // book has already turned it round.
    EXPECT_EQ(std::string(sprite->getSpriteFileName()),
              picture("game/p053_pokedex/food/p%03d_%d.png", 8, sprite->getTag() + 1));
    EXPECT_EQ(sprite->getParent(), scene->pages().getBook());
  }
  EXPECT_FALSE(shown("new01"));
  EXPECT_TRUE(shown("new02"));
  EXPECT_FALSE(shown("new03"));
  EXPECT_FALSE(shown("new04"));
  EXPECT_TRUE(shown("new05"));
  // The items stand for the slots, which are emptied beneath them.
  game.stepSeconds(0.2f);
  // Starts at 2 because variant 1 was never made and has no picture item standing in for its slot.
  for (int variant = 2; variant <= 5; ++variant) {
    EXPECT_EQ(scene->pages().getSlotPicture(P053::dynamicPageSlots[static_cast<size_t>(variant)]), "") << variant;
  }
  EXPECT_EQ(scene->pages().getSlotPicture("gg2"), "");
}

TEST_F(P053Test, SwipesTurnThePagesOnlyWhileTheBookIsSettledAndNeverPastItsEnds) {
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->pages().getPage(), 1);

  // To the previous page from page 1, and a drag along the other axis: nothing.
  swipe(300.f);
  swipe(0.f, -200.f);
  // Gives a turn that was wrongly started time to show itself before the page number is read.
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->pages().getPage(), 1);
  EXPECT_TRUE(scene->pages().isInteractive());
  EXPECT_FALSE(game.wasSoundAsked("P053:page"));

  // To the next page; a swipe while it turns is refused.
  swipe(-300.f);
  EXPECT_FALSE(scene->pages().isInteractive());
  EXPECT_FALSE(shown("practice"));
  // Were this second swipe accepted or queued, the book would end on page 3 or ask for the page
  // sound twice.
  swipe(-300.f);
  ASSERT_TRUE(settle());
  EXPECT_EQ(scene->pages().getPage(), 2);
  EXPECT_EQ(soundCount("P053:page"), 1);
  EXPECT_STREQ(scene->pages().getBook()->getAnimationName(1), "aniRight");
  EXPECT_EQ(scene->pages().getSlotPicture("lpic1"), picture("game/p053_pokedex/food_type/p%03d.png", 9));
  EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao1"), picture("game/p053_pokedex/page/%d.png", 3));
  // Which slot carries a number depends on the direction of the turn: after a forward turn the
  // right number is read from jiaobiao2_1, and after the backward turn below the left one is read
  // from jiaobiao1_1.
  EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao2_1"), picture("game/p053_pokedex/page/%d.png", 4));
  EXPECT_TRUE(shown("practice"));

  swipe(300.f);
  ASSERT_TRUE(settle());
  EXPECT_EQ(scene->pages().getPage(), 1);
  EXPECT_STREQ(scene->pages().getBook()->getAnimationName(1), "aniLeft");
  EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao1_1"), picture("game/p053_pokedex/page/%d.png", 1));
  EXPECT_EQ(scene->pages().getSlotPicture("jiaobiao2"), picture("game/p053_pokedex/page/%d.png", 2));
}

TEST_F(P053Test, OnTheLastPageNeitherASwipeNorTheHiddenRightArrowTurnsOn) {
  save()->setPokedexPageIdx(10);
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(0.5f);
  EXPECT_FALSE(shown("arrow_right"));
  swipe(-300.f);
  // Taps the spot where the arrow lies instead of the node, because the node is hidden on this
  // page.
  game.tapAt(GameHarness::worldPoint(named("arrow_right")));
  game.stepSeconds(0.5f);
  EXPECT_EQ(scene->pages().getPage(), 10);
  EXPECT_TRUE(scene->pages().isInteractive());
}

TEST_F(P053Test, ArrowsTurnOnATapButNotWhenTheFingerSlidesOffOrTheBookIsTurning) {
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(0.5f);
  ASSERT_TRUE(shown("arrow_right"));
  EXPECT_FALSE(shown("arrow_left"));
  ASSERT_TRUE(game.tapNode("arrow_right"));
  game.step();
  EXPECT_FALSE(scene->pages().isInteractive());
  // Not taken while turning.
  game.stepSeconds(0.1f);
  // The assertion covers only the tap being delivered; that the book ignored it shows in the page
  // being 2 and not 3 after the settling.
  ASSERT_TRUE(game.tapNode("arrow_right"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(scene->pages().getPage(), 2);
  game.stepSeconds(0.5f);
  EXPECT_TRUE(shown("arrow_left"));

  ASSERT_TRUE(game.tapNode("arrow_left"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(scene->pages().getPage(), 1);

  // A finger that slides 10 or more turns nothing and stops the nudges until the next settling.
  game.stepSeconds(0.5f);
  const engine::Vec2 at = GameHarness::worldPoint(named("arrow_right"));
  // The finger moves 6 and then 14 units from its start, so the last move passes the limit of 10
  // although it stays close to the arrow.
  game.drag({at, at + engine::Vec2(0.f, 6.f), at + engine::Vec2(0.f, 14.f)}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->pages().getPage(), 1);
  EXPECT_TRUE(scene->pages().isInteractive());
  // Longer than the ten-second pause between nudges, so a nudge timer still running would have
  // fired by now. Tag 2 marks the nudge action.
  game.stepSeconds(11.f);
  EXPECT_EQ(named("arrow_right")->getActionByTag(2), nullptr);
  EXPECT_EQ(named("arrow_right")->getScale(), dynamic_cast<VoSprite*>(named("arrow_right"))->getSavedScaleX());
}

TEST_F(P053Test, BackFromAPractisedDishTheFirstArrowTapTurnsThePage) {
  // The dish of page 1 (the snails) stands in for its steps; its last one hands over as they all do.
  ScopedSceneRegistration dish{GAME_P008_01, &test_support::StandInScene<GAME_P008_01>::create,
                               &test_support::StandInScene<GAME_P008_01>::preload};
  struct Case {
    const char* label;
    bool newVariant;
    bool tapWhileFadingIn;
  };
  for (const Case c : {Case{"a variant made before", false, false}, Case{"a new variant", true, false},
                       Case{"a new variant, the arrow still fading in", true, true}}) {
    SCOPED_TRACE(c.label);
    // In this case the variant is already marked before the book opens, so the practice below
    // makes it again; the other cases mark theirs only after the practice.
    if (!c.newVariant) save()->setPokedexByFoodIdxAndPokedexIdx(FOOD_SNAILS, 1, 1);
    ASSERT_NE(openSettled(), nullptr);
    ASSERT_TRUE(game.stepUntil([this] { return shown("practice"); }, 2.f));
    ASSERT_TRUE(game.tapNode("practice"));
    ASSERT_NE(game.waitForScene(GAME_P008_01), nullptr);
    // A bare layer is enough as the plated dish; it gets a size of its own because an empty layer
    // has no content to take one from.
    VoLayer* plated = VoLayer::create();
    plated->setContentSize(engine::Size(200.f, 100.f));
    save()->setFood(Food::create(plated, FOOD_SNAILS));
    save()->setPokedexByFoodIdxAndPokedexIdx(FOOD_SNAILS, c.newVariant ? 2 : 1, 1);
    Loading::gotoScene(GAME_P021, nullptr);
    ASSERT_NE(game.waitForScene(GAME_P021), nullptr);
    engine::Node* ok = game.findNode("ok");
    ASSERT_NE(ok, nullptr);
    // Visibility alone is not enough: the button is tapped only once it has grown to nearly full
    // size, which may take up to 20 seconds of game time.
    ASSERT_TRUE(game.stepUntil([ok] { return ok->isVisible() && ok->getScale() > 0.99f; }, 20.f));
    ASSERT_TRUE(game.tapNode("ok"));
    P053* scene = dynamic_cast<P053*>(game.waitForScene(GAME_P053));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->pages().getPage(), 1);

    // The child taps the arrow once, as soon as it shows or once it has faded in.
    ASSERT_TRUE(game.stepUntil(
        [this, c] { return shown("arrow_right") && (c.tapWhileFadingIn || named("arrow_right")->getOpacity() == 255); },
        5.f));
    ASSERT_TRUE(game.tapNode("arrow_right"));
    game.step();
    // The turn must begin within the single step after the tap, so a tap that is swallowed and
    // would need repeating fails here.
    EXPECT_FALSE(scene->pages().isInteractive()) << "the tap was not taken";
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->pages().getPage(), 2);
    // Releases the dish at the end of the round, so that the next one starts without it.
    if (auto* food = dynamic_cast<Food*>(save()->getFood())) food->releaseFood();
  }
}

TEST_F(P053Test, TheArrowsNudgeEveryTenSecondsOnASettledPage) {
  ASSERT_NE(openSettled(), nullptr);
  engine::Node* right = named("arrow_right");
  engine::Node* left = named("arrow_left");
  // Lets any action with the nudge's tag run out first, so the count starts from a resting arrow.
  // The nudge must then stay away for 8 seconds and start within the following 3.
  ASSERT_TRUE(game.stepUntil([right] { return right->getActionByTag(2) == nullptr; }, 3.f));
  game.stepSeconds(8.f);
  EXPECT_EQ(right->getActionByTag(2), nullptr);
  ASSERT_TRUE(game.stepUntil([right] { return right->getActionByTag(2) != nullptr; }, 3.f));
  EXPECT_NE(left->getActionByTag(2), nullptr) << "the hidden arrow nudges too";
  // The nudge brings the arrow back to where it was.
  ASSERT_TRUE(game.stepUntil([right] { return right->getActionByTag(2) == nullptr; }, 3.f));
  EXPECT_EQ(right->getPosition(), dynamic_cast<VoSprite*>(right)->getSavedPosition());
}

TEST_F(P053Test, PracticeStoresThePageClearsTheScoreAndStartsTheDishAtOnceOnlyOnce) {
  save()->setPokedexPageIdx(3);  // the steak
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  save()->setScore(250);
  game.clearAsked();
  ASSERT_TRUE(game.tapNode("practice"));
  game.step();
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P002_01);
  // Opening the book had set the stored page to -1; storing 3 again is what lets the book reopen
  // at the same dish after the practice.
  EXPECT_EQ(save()->getPokedexPageIdx(), 3);
  EXPECT_EQ(save()->getScore(), 0);
  EXPECT_EQ(save()->getEatIdxIntoGame(), -1);
  VoButton* practice = scene->sceneJson->getSubButton("practice");
  ASSERT_NE(practice, nullptr);
  EXPECT_FALSE(practice->isEnabled());
  // The disabled button would no longer pass on a tap, so the handler is called directly to show
  // that it refuses a second start by itself.
  scene->onPracticeBtnClicked(nullptr, nullptr);
  game.step();
  EXPECT_EQ(game.scenesAsked().size(), 1u);
}

TEST_F(P053Test, LiftingACoverUncoversItsVariantOnceASecondAndGivesAHeart) {
  seedStates(8, "1:1:0:0:0");
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  VoSkeletonAnimation* first = coverOf(1);
  VoSkeletonAnimation* second = coverOf(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Hearts are added as children of sceneJson, so this count is the baseline for seeing one appear
  // and, at the end, for seeing them all gone.
  const size_t children = scene->sceneJson->getChildrenCount();
  game.clearAsked();

  scene->variants().onItemAniClicked(first, nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:1:0:0:0");
  EXPECT_TRUE(game.wasSoundAsked("P053:cover"));
  EXPECT_STREQ(first->getAnimationName(0), "aniUp");
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(shown("new01"));
  EXPECT_TRUE(shown("new02")) << "the other covered variant keeps its badge";
  // The heart is counted in the settings as soon as the cover is lifted, before its flight to the
  // gift has ended.
  EXPECT_EQ(game.savedInt("heartCount"), 1);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), children + 1) << "a heart";

  // Within the second the next cover is not lifted.
  game.stepSeconds(0.5f);
  scene->variants().onItemAniClicked(second, nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:1:0:0:0");
  // Together with the half second before, 1.1 seconds have passed since the first lift, just over
  // the one-second lock.
  game.stepSeconds(0.6f);
  scene->variants().onItemAniClicked(second, nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:2:0:0:0");
  EXPECT_EQ(game.savedInt("heartCount"), 2);

  // Both hearts fly to the gift and are gone; the second reaches the need of heart level 0.
  ASSERT_TRUE(game.stepUntil([&] { return scene->sceneJson->getChildrenCount() == children; }, 6.f));
  EXPECT_FALSE(scene->variants().isHeartFlying());
  EXPECT_GE(scene->gift().getGiftOpenings(), 1);
  // The two hearts meet the need of 2 at level 0 and are spent, leaving 0 against the need of 2 at
  // level 1.
  EXPECT_EQ(dynamic_cast<engine::Label*>(named("heart_num"))->getString(), "0/2");
}

TEST_F(P053Test, OneHeartFliesAtATimeAndAHeartLeftBehindGoesWhenTapped) {
  seedStates(8, "1:1:0:0:0");
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  auto hearts = [scene] {
    std::vector<VoSkeletonAnimation*> found;
    for (engine::Node* child : scene->sceneJson->getChildren()) {
      // Hearts are told from the other children by their z-order of 99999 together with their
      // type; the list keeps the order of the children.
      if (child->getLocalZOrder() == 99999) {
        if (auto* heart = dynamic_cast<VoSkeletonAnimation*>(child)) found.push_back(heart);
      }
    }
    return found;
  };
  scene->variants().onItemAniClicked(coverOf(1), nullptr);
  ASSERT_EQ(hearts().size(), 1u);
  VoSkeletonAnimation* waiting = hearts()[0];
  game.stepSeconds(1.1f);
  scene->variants().onItemAniClicked(coverOf(2), nullptr);
  ASSERT_EQ(hearts().size(), 2u);
  VoSkeletonAnimation* tapped = hearts()[1];
  // Puts the tap 1.8 seconds after the first lift. The first heart's automatic start falls within
  // the next 0.8 seconds, while the tapped heart is in the air, and is therefore dropped.
  game.stepSeconds(0.7f);
  // A tap sends the second heart before its own start; while it flies the first one's start comes.
  scene->variants().onHeartClicked(tapped, nullptr);
  EXPECT_TRUE(scene->variants().isHeartFlying());
  const engine::Vec2 stays = waiting->getPosition();
  game.stepSeconds(0.8f);
  ASSERT_EQ(hearts().size(), 1u);
  EXPECT_EQ(hearts()[0], waiting);
  EXPECT_EQ(waiting->getPosition(), stays);
  EXPECT_TRUE(waiting->isEnabled());
  // A start that was dropped is not tried again, but the heart stays enabled so that a tap can
  // still send it.
  game.stepSeconds(3.f);
  EXPECT_EQ(hearts().size(), 1u) << "it waits for a tap";
  scene->variants().onHeartClicked(waiting, nullptr);
  game.stepSeconds(0.7f);
  EXPECT_TRUE(hearts().empty());
}

TEST_F(P053Test, AtTheTopHeartLevelACoverStillUncoversButGivesNoHeartAndTheGiftIsGone) {
  seedStates(8, "1:0:0:0:0");
  settings()->setIntegerForKey("heartLevel", 23);
  // A count other than 0 makes both an added heart and a reset visible.
  settings()->setIntegerForKey("heartCount", 4);
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(shown("layer_gift"));
  const size_t children = scene->sceneJson->getChildrenCount();
  scene->variants().onItemAniClicked(coverOf(1), nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:0:0:0:0");
  EXPECT_EQ(game.savedInt("heartCount"), 4);
  EXPECT_EQ(scene->sceneJson->getChildrenCount(), children);
}

TEST_F(P053Test, ACoverOfAVariantNotMadeShowsTheHintAtMostOnceInThreeSeconds) {
  seedStates(8, "0:0:0:0:0");
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->variants().getCovers().size(), 5u);
  game.clearAsked();
  scene->variants().onGGSpClicked(scene->variants().getCovers()[0], nullptr);
  auto* more = dynamic_cast<engine::Label*>(named("more_txt"));
  ASSERT_NE(more, nullptr);
  // The hint is animated away from this position, so it is remembered to check that the label
  // returns to it for the next showing.
  const engine::Vec2 rest = more->getPosition();
  EXPECT_TRUE(more->isVisible());
  EXPECT_FLOAT_EQ(more->getScale(), 0.25f);
  EXPECT_EQ(soundCount("P053:wrong"), 1);
  game.stepSeconds(1.f);
  scene->variants().onGGSpClicked(scene->variants().getCovers()[1], nullptr);
  EXPECT_EQ(soundCount("P053:wrong"), 1);
  // Adds up to 3.2 seconds since the first hint, just past the three-second lock, so the next call
  // is accepted again.
  game.stepSeconds(2.2f);
  EXPECT_FALSE(more->isVisible());
  EXPECT_FLOAT_EQ(more->getScale(), 0.25f);
  EXPECT_EQ(more->getPosition(), rest);
  scene->variants().onGGSpClicked(scene->variants().getCovers()[1], nullptr);
  EXPECT_EQ(soundCount("P053:wrong"), 2);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "0:0:0:0:0");
}

TEST_F(P053Test, APictureFlipsBetweenFrontAndBackAndAStillCoveredOneIsLeftAlone) {
  seedStates(8, "2:1:0:0:0");
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  VoSprite* front = pictureOf(1);
  VoSprite* covered = pictureOf(2);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(covered, nullptr);
  game.clearAsked();
  scene->variants().onItemSpClicked(front, nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "3:1:0:0:0");
  EXPECT_TRUE(game.wasSoundAsked("P053:001"));
  // The new state is stored at the click, while the file changes during the flip; half a second is
  // enough for the flip to end with the horizontal scale back at 1.
  game.stepSeconds(0.5f);
  EXPECT_EQ(std::string(front->getSpriteFileName()), "game/p053_pokedex/food/p008_1b.png");
  EXPECT_FLOAT_EQ(front->getScaleX(), 1.f);
  scene->variants().onItemSpClicked(front, nullptr);
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:1:0:0:0");
  EXPECT_EQ(std::string(front->getSpriteFileName()), "game/p053_pokedex/food/p008_1.png");

  game.clearAsked();
  // In state 1 the picture exists beneath its cover, so the handler has to check the state: no
  // flip, no sound and no change in the store.
  scene->variants().onItemSpClicked(covered, nullptr);
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:1:0:0:0");
  EXPECT_EQ(std::string(covered->getSpriteFileName()), "game/p053_pokedex/food/p008_2.png");
  EXPECT_FALSE(game.wasSoundAsked("P053:001"));

  // Left on its back and turned away from and back to, the variant shows its front again.
  scene->variants().onItemSpClicked(front, nullptr);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "3:1:0:0:0");
  game.stepSeconds(0.5f);
  swipe(-300.f);
  ASSERT_TRUE(settle());
  swipe(300.f);
  ASSERT_TRUE(settle());
  ASSERT_EQ(scene->pages().getPage(), 1);
  EXPECT_EQ(game.savedString(pokedexKey(8)), "2:1:0:0:0");
  // The picture is looked up again because turning the page away and back replaces the items; the
  // earlier pointer must not be used after the swipes.
  ASSERT_NE(pictureOf(1), nullptr);
  EXPECT_EQ(std::string(pictureOf(1)->getSpriteFileName()), "game/p053_pokedex/food/p008_1.png");
}

TEST_F(P053Test, TheCounterShowsTheHeartsAndTheNeedAndEnoughHeartsOpenTheGift) {
  struct Case {
    int level;
    int count;
    const char* label;
    bool gift;
  };
  // Heart level 0 needs 2, level 1 its row's 2.
  const Case cases[] = {{0, 1, "1/2", false}, {0, 2, "0/2", true}, {0, 3, "1/2", true}, {1, 1, "1/2", false}};
  // The label shows what is left after a level-up: with 3 hearts at level 0, 2 are spent, so the
  // store holds 1 heart at level 1 and the label reads "1/2".
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", count " << c.count);
    settings()->setIntegerForKey("heartLevel", c.level);
    settings()->setIntegerForKey("heartCount", c.count);
    P053* scene = openSettled();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(named("heart_num"))->getString(), c.label);
    EXPECT_EQ(scene->gift().getGiftOpenings() > 0, c.gift);
    auto* gift = dynamic_cast<VoLayer*>(named("layer_gift"));
    ASSERT_NE(gift, nullptr);
    game.stepSeconds(0.6f);
    // While the pop-up is open the gift button stands 168 units to the right of its saved place;
    // without a pop-up it stays there.
    EXPECT_FLOAT_EQ(gift->getPositionX(), gift->getSavedPosition().x + (c.gift ? 168.f : 0.f));
    // Opening the gift pop-up is the level-up: it spends the need at once.
    EXPECT_EQ(game.savedInt("heartCount"), c.gift ? c.count - 2 : c.count);
    EXPECT_EQ(game.savedInt("heartLevel"), c.gift ? c.level + 1 : c.level);
  }
  // A tap on the gift button opens it too.
  P053* scene = book();
  // The book of the last case is still open with 1 heart of 2, so this opening owes nothing to the
  // number of hearts.
  const int before = scene->gift().getGiftOpenings();
  ASSERT_TRUE(game.tapNode("gift"));
  game.step();
  EXPECT_EQ(scene->gift().getGiftOpenings(), before + 1);
}

TEST_F(P053Test, TheGiftTakenFliesToTheBackButtonAndLeavesItsPlaceForTheRestaurant) {
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  auto* gift = dynamic_cast<VoLayer*>(named("layer_gift"));
  ASSERT_NE(gift, nullptr);
  VoSprite* icon = VoSprite::create("game/p053_pokedex/gift.png", true);
  ASSERT_NE(icon, nullptr);
  icon->setPosition(681.f, 384.f);
  scene->addChild(icon, 99999);
  const size_t children = scene->getChildrenCount();
  // No heart level stored: the flight takes level 1.
  scene->gift().onGiftFly(icon);
  EXPECT_EQ(game.savedInt("showLevel01"), 1);
  EXPECT_EQ(save()->getRoomIdxIntoGame(), 1);
  // The offsets are stored as text with six decimals, so the whole list is compared as exact
  // strings and in order.
  EXPECT_EQ(save()->getShowNodeName(), (GameSaveData::StringList{"balloon_pos", "item02", "-6.000000", "100.000000"}));
  EXPECT_FALSE(save()->getMaxLvInP053());
  EXPECT_FALSE(icon->isVisible());
  // The icon itself is only hidden while a copy added to the scene makes the flight. The child
  // count falling back to its old value shows that the copy is removed on arrival.
  EXPECT_EQ(scene->getChildrenCount(), children + 1) << "the flying copy";
  ASSERT_TRUE(game.stepUntil([&] { return scene->getChildrenCount() == children; }, 3.f));
  game.stepSeconds(0.6f);
  EXPECT_EQ(gift->getPosition(), gift->getSavedPosition());

  // The second flight runs at the top level, which sets the flag that was false after the first
  // one and stores the level under another key.
  settings()->setIntegerForKey("heartLevel", 23);
  scene->gift().onGiftFly(icon);
  EXPECT_TRUE(save()->getMaxLvInP053());
  EXPECT_EQ(game.savedInt("showLevel18"), 23);
}

TEST_F(P053Test, TheGiftPopUpClosedEarlyStillHandsItsGiftToTheRestaurantAndTheButtonReturns) {
  settings()->setIntegerForKey("heartLevel", 0);
  settings()->setIntegerForKey("heartCount", 2);
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  auto* gift = dynamic_cast<VoLayer*>(named("layer_gift"));
  ASSERT_NE(gift, nullptr);
  // The back key while the box is still opening.
  game.pressBack();
  game.step();
  // The hand-over must be stored one step after the back key, without waiting for the box to
  // finish opening or for the gift to fly.
  EXPECT_EQ(game.savedInt("showLevel01"), 1);
  EXPECT_EQ(save()->getRoomIdxIntoGame(), 1);
  ASSERT_TRUE(game.stepUntil([&] { return gift->getPosition() == gift->getSavedPosition(); }, 5.f));
  EXPECT_EQ(dynamic_cast<engine::Label*>(named("heart_num"))->getString(), "0/2");
}

TEST_F(P053Test, ABookWithoutItsNodesOpensAndSettlesNamingWhatIsMissing) {
  test_support::ScopedSceneOnDocument bare(GAME_P053, test_support::onOtherDocument<P053>,
                                           "game/json/progressDefault.json");
  // Has to exist before the book opens, since the missing nodes are reported during the opening.
  LogCapture log;
  P053* scene = openSettled();
  ASSERT_NE(scene, nullptr);
  // The quotation marks are part of the search text, so a longer name that merely contains one of
  // these does not count.
  for (const char* name : {"\"ani_book\"", "\"practice\"", "\"layer_gift\"", "\"arrow_right\"", "\"title_txt\""}) {
    EXPECT_GE(log.count(name), 1) << name;
  }
  // Even without its button the handler starts the dish of the open page, here page 1 with dish 8.
  scene->onPracticeBtnClicked(nullptr, nullptr);
  game.step();
  EXPECT_EQ(game.lastSceneAsked(), GAME_P008_01);
}

}  // namespace
