/*
 * Drives the restaurant scene with simulated touches to check how a floor's table cloth is chosen
 * and stored, and how newly won cloths and tools are announced at the entrance. A test prepares
 * the saved data or the documents first and enters the scene afterwards, because the entrance is
 * what acts on them. A tap on the cloth opens the picker, a tap on one of its icons changes the
 * sprite, and the tests then read back the sprite's picture, the saved key and the sounds asked
 * for. The static touch lock is shared by everything in the restaurant that can be touched, so
 * several tests also check who holds it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "gameplay/QeClippingNode.h"
#include "platform/NumberedText.h"
#include "scenes/restaurant/DeskPopLayer.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/RestaurantTouchLock.h"
#include "scenes/restaurant/UpGradeLayer.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::drawing;
using restaurant_test::look;
using engine::Vec2;
using restaurant_test::enterRestaurant;
using test_support::GameHarness;
using test_support::LogCapture;

GameSaveData& save() { return *GameSaveData::getInstance(); }

// The number is padded to two digits: cloth 5 gives "game/p051_scene/cloth05.png". Sprites are
// compared by this file name throughout.
std::string clothPicture(int cloth) { return NumberedText::of("game/p051_scene/cloth%02d.png", cloth); }

// The restaurant entered straight on a dining floor, as when the player comes back to it.
P051* enterOnFloor(GameHarness& game, int floor) {
  restaurant_test::presetChefAndNobodyToCome();
  // The floor has to be in the save before the scene is entered, since it decides where the visit
  // starts.
  save().setRoomIdxIntoGame(floor);
  P051* scene = enterRestaurant(game);
  // One second lets the entrance settle before a test touches anything. A null scene is handed
  // back as it is, for the caller's own assertion.
  if (scene) game.stepSeconds(1.f);
  return scene;
}

// A floor other than the second is answered with the third floor's cloth. The result is null when
// the layout has no such node, so callers check it before use.
VoSprite* clothOn(P051* scene, int floor) { return floor == P051::kSecondFloor ? look(scene).cloth(P051::kSecondFloor) : look(scene).cloth(P051::kThirdFloor); }

// The sprites beside the cloth that still show that picture (the cloth itself not counted).
int copiesShowing(VoSprite* cloth, const std::string& picture) {
  // While cloth 2 gives way to cloth 5, the old picture is a second sprite under the same parent.
  // Searching the siblings for cloth02.png then gives 1, and 0 once the fade is over.
  int copies = 0;
  for (engine::Node* child : cloth->getParent()->getChildren()) {
    auto* sprite = dynamic_cast<VoSprite*>(child);
    if (sprite && sprite != cloth && picture == sprite->getSpriteFileName()) ++copies;
  }
  return copies;
}

// The shine is recognised by its type alone, so a clipping node of another purpose under the same
// parent would be counted too.
int shinesBeside(VoSprite* cloth) {
  int shines = 0;
  for (engine::Node* child : cloth->getParent()->getChildren()) shines += dynamic_cast<QeClippingNode*>(child) ? 1 : 0;
  return shines;
}

// Taps the floor's cloth in its middle and waits for the picker to stand.
void openPicker(GameHarness& game, P051* scene, int floor) {
  // A failed ASSERT leaves only this helper, not the test that called it. It also guards the
  // lambda below, which uses the picker without checking it.
  ASSERT_NE(look(scene).clothPicker(), nullptr);
  game.tapAt(GameHarness::worldPoint(clothOn(scene, floor)));
  ASSERT_TRUE(game.stepUntil([scene] { return look(scene).clothPicker()->isShown(); }, 2.f));
  EXPECT_EQ(look(scene).clothPicker()->getFloor(), floor);
  // The pop-up's entrance, and the cloth's hold on the touch, are over.
  game.stepSeconds(0.5f);
}

// The picker must already be open. Cloth 5 is found in its layout as "icon05Layer", and the tap
// goes to that node's place in the world.
void tapPickerCloth(GameHarness& game, P051* scene, int cloth) {
  VoLayerJson* layout = look(scene).clothPicker()->getLayout();
  game.tapAt(GameHarness::worldPoint(layout->getSubNode(NumberedText::of("icon%02dLayer", cloth).c_str())));
}

TEST(TableCloths, EachFloorShowsItsStoredClothOrItsDefault) {
  GameHarness game;
  // Only the third floor gets a stored cloth. The second has no key, so it must fall back to its
  // default, cloth 2, while the third shows 6 instead of its default 1.
  engine::UserDefault::getInstance()->setIntegerForKey("deskCloth03", 6);
  P051* scene = enterOnFloor(game, P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).cloth(P051::kSecondFloor), nullptr);
  ASSERT_NE(look(scene).cloth(P051::kThirdFloor), nullptr);
  EXPECT_EQ(look(scene).cloth(P051::kSecondFloor)->getSpriteFileName(), clothPicture(2));
  EXPECT_EQ(look(scene).cloth(P051::kThirdFloor)->getSpriteFileName(), clothPicture(6));
  // The picker waits hidden over the scene.
  ASSERT_NE(look(scene).clothPicker(), nullptr);
  EXPECT_EQ(look(scene).clothPicker()->getParent(), scene);
  EXPECT_EQ(look(scene).clothPicker()->getLocalZOrder(), 99999);
  EXPECT_FALSE(look(scene).clothPicker()->isVisible());
}

TEST(TableCloths, AnotherClothIsStoredAndFadesInUnderAShineWhileTheSameOneChangesNothing) {
  // "before" is the floor's default cloth, as nothing is stored when a case starts. "changes"
  // tells whether the chosen cloth differs from it.
  struct Case {
    const char* what;
    int floor;
    int chosen;
    int before;
    bool changes;
  };
  const Case cases[] = {
      {"another cloth on the second floor", P051::kSecondFloor, 5, 2, true},
      {"another cloth on the third floor", P051::kThirdFloor, 4, 1, true},
      {"the second floor's own cloth", P051::kSecondFloor, 2, 2, false},
      {"the third floor's own cloth", P051::kThirdFloor, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a harness of its own: the third case expects cloth 2 on the second floor
    // although the first one stored 5 there.
    GameHarness game(drawing());
    // Whether a tap hits the drawn cloth is read from its pixels.
    POMEL_REQUIRE_GL(game.hasGraphics());
    P051* scene = enterOnFloor(game, c.floor);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(look(scene).view(), c.floor);
    VoSprite* cloth = clothOn(scene, c.floor);
    ASSERT_NE(cloth, nullptr);
    openPicker(game, scene, c.floor);
    // Forgets the sounds of the entrance and of opening the picker, so that the checks below see
    // only what the choice itself asked for.
    game.clearAsked();
    tapPickerCloth(game, scene, c.chosen);
    // The key carries the floor and the value carries the cloth: choosing 4 on the third floor
    // saves 4 under "deskCloth03".
    const std::string key = NumberedText::of("deskCloth%02d", c.floor);
    EXPECT_EQ(cloth->getSpriteFileName(), clothPicture(c.chosen));
    EXPECT_EQ(game.wasSoundAsked("Effect:step01"), c.changes);
    // A change has its own sound: the picker closes silently then, and with its sound otherwise.
    EXPECT_EQ(game.wasSoundAsked("Common:close"), !c.changes);
    // The new picture is in place at once, with the old one still beside it and one shine. After
    // 0.6 seconds the old copy is gone and the cloth is fully opaque, but the shine is still
    // running. At 1.8 seconds in all the shine has gone as well.
    if (c.changes) {
      EXPECT_EQ(game.savedInt(key), c.chosen);
      EXPECT_EQ(copiesShowing(cloth, clothPicture(c.before)), 1);
      EXPECT_EQ(shinesBeside(cloth), 1);
      game.stepSeconds(0.6f);
      EXPECT_EQ(copiesShowing(cloth, clothPicture(c.before)), 0);
      EXPECT_EQ(cloth->getOpacity(), 255);
      EXPECT_EQ(shinesBeside(cloth), 1);
      game.stepSeconds(1.2f);
      EXPECT_EQ(shinesBeside(cloth), 0);
    } else {
      // Choosing the cloth already shown writes nothing, so the floor goes on using its default
      // rather than a stored copy of it.
      EXPECT_FALSE(game.hasSavedKey(key));
      EXPECT_EQ(copiesShowing(cloth, clothPicture(c.before)), 0);
      EXPECT_EQ(shinesBeside(cloth), 0);
    }
    // The other floor keeps its cloth.
    const int other = c.floor == P051::kSecondFloor ? P051::kThirdFloor : P051::kSecondFloor;
    // The other floor was never stored in this case, so it must show its default: 2 on the second
    // floor, 1 on the third.
    EXPECT_EQ(clothOn(scene, other)->getSpriteFileName(), clothPicture(other == P051::kSecondFloor ? 2 : 1));
    EXPECT_TRUE(game.stepUntil([scene] { return !look(scene).clothPicker()->isVisible(); }, 2.f));

    // No choice at all only shows the stored cloths again.
    game.clearAsked();
    // After a change the key holds the chosen cloth, and without one the default applies. Either
    // way the picture must stay as it is, with no sound and no new shine.
    scene->cloths().updateDesk(true, -1);
    EXPECT_EQ(cloth->getSpriteFileName(), clothPicture(c.chosen));
    EXPECT_FALSE(game.wasSoundAsked("Effect:step01"));
    EXPECT_EQ(shinesBeside(cloth), 0);
  }
}

TEST(TableCloths, AFingerThatDriftsOffTheClothOpensNothingAndFreesTheRestaurantAtOnce) {
  struct Case {
    float drift;
    bool opens;
  };
  // The two values stand on either side of the limit: 19 points still count as a tap, 20 already
  // count as a drift.
  for (const Case c : {Case{19.f, true}, Case{20.f, false}}) {
    SCOPED_TRACE(c.drift);
    GameHarness game(drawing());
    POMEL_REQUIRE_GL(game.hasGraphics());
    P051* scene = enterOnFloor(game, P051::kSecondFloor);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(look(scene).cloth(P051::kSecondFloor), nullptr);
    const Vec2 middle = GameHarness::worldPoint(look(scene).cloth(P051::kSecondFloor));
    // The finger stays down after the move, so the lock can be read before touchEnd has a chance
    // to release it.
    restaurant_test::holdAndMove(game, middle, middle + Vec2(c.drift, 0.f), 0.2f);
    game.step();
    // Still down: a tap holds the restaurant, a drift has let go of it.
    EXPECT_EQ(RestaurantTouchLock::isTaken(), c.opens);
    EXPECT_EQ(save().getP051SceneCanMove(), !c.opens);
    game.touchEnd(0, middle + Vec2(c.drift, 0.f));
    game.stepSeconds(0.5f);
    EXPECT_EQ(look(scene).clothPicker()->isVisible(), c.opens);
  }
}

TEST(TableCloths, ATapOnTheClothsTransparentCornerOpensNothingAndTheTouchIsGivenBack) {
  GameHarness game(drawing());
  POMEL_REQUIRE_GL(game.hasGraphics());
  P051* scene = enterOnFloor(game, P051::kThirdFloor);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).cloth(P051::kThirdFloor), nullptr);
  // The point is given in the cloth's own space, 6 points in from its origin. It lies within the
  // sprite's rectangle but on a transparent pixel, so the rectangle alone must not decide the hit.
  game.tapAt(look(scene).cloth(P051::kThirdFloor)->convertToWorldSpace(Vec2(6.f, 6.f)));
  game.stepSeconds(0.5f);
  EXPECT_FALSE(look(scene).clothPicker()->isVisible());
  EXPECT_FALSE(RestaurantTouchLock::isTaken());
  EXPECT_TRUE(look(scene).cloth(P051::kThirdFloor)->isVisible());
  // The interlock was only lent: the next tap in the middle opens the picker.
  openPicker(game, scene, P051::kThirdFloor);
}

TEST(TableCloths, AClothTakesNoTouchWhileAnotherItemHoldsOne) {
  GameHarness game(drawing());
  POMEL_REQUIRE_GL(game.hasGraphics());
  P051* scene = enterOnFloor(game, P051::kSecondFloor);
  ASSERT_NE(scene, nullptr);
  // The test plays the other item by taking the lock itself. The lock is static and belongs to no
  // scene, so the test also gives it back at the end.
  RestaurantTouchLock::take();
  game.tapAt(GameHarness::worldPoint(look(scene).cloth(P051::kSecondFloor)));
  game.stepSeconds(0.5f);
  EXPECT_FALSE(look(scene).clothPicker()->isVisible());
  RestaurantTouchLock::release();
}

TEST(TableClothFailures, WithoutThePickerOrAClothTheVisitGoesOnAndTheOtherFloorStillChanges) {
  {
    // The inner block ends this harness, its scene and its log before the second half builds its
    // own.
    GameHarness game;
    ASSERT_TRUE(game.useFileText(DeskPopLayer::kDocument, "not a document"));
    LogCapture log;
    P051* scene = enterOnFloor(game, P051::kSecondFloor);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look(scene).clothPicker(), nullptr);
    EXPECT_GE(log.count("table-cloth picker cannot be built"), 1);
    ASSERT_NE(look(scene).cloth(P051::kSecondFloor), nullptr);
    // With no picker to open, a tap must neither change the cloth nor leave the restaurant locked.
    game.tapAt(GameHarness::worldPoint(look(scene).cloth(P051::kSecondFloor)));
    game.stepSeconds(0.5f);
    EXPECT_FALSE(RestaurantTouchLock::isTaken());
    EXPECT_EQ(look(scene).cloth(P051::kSecondFloor)->getSpriteFileName(), clothPicture(2));
  }
  GameHarness game(drawing());
  ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [](nlohmann::json& document) {
    // Exactly one node must go. If the layout no longer had that name, the rest would be testing
    // an undamaged document.
    ASSERT_EQ(GameHarness::removeDocumentNode(document, "f2_cloth"), 1);
  }));
  LogCapture log;
  P051* scene = enterOnFloor(game, P051::kThirdFloor);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(look(scene).cloth(P051::kSecondFloor), nullptr);
  EXPECT_GE(log.count("\"f2_cloth\""), 1);
  // The checks on the missing cloth need no graphics and have already run. Only the taps below
  // depend on drawn pixels, so the test ends here instead of being skipped as a whole.
  if (!game.hasGraphics()) return;
  openPicker(game, scene, P051::kThirdFloor);
  tapPickerCloth(game, scene, 3);
  EXPECT_EQ(game.savedInt("deskCloth03"), 3);
  EXPECT_EQ(look(scene).cloth(P051::kThirdFloor)->getSpriteFileName(), clothPicture(3));
}

// ----- the new clothes and kitchen tools -----

UpGradeLayer* upgradePopup(P051* scene) {
  // Only the scene's direct children are searched, and the first pop-up found is returned. Null
  // means that none was put up.
  for (engine::Node* child : scene->getChildren()) {
    if (auto* popup = dynamic_cast<UpGradeLayer*>(child)) return popup;
  }
  return nullptr;
}

TEST(NewItems, ANewClothOrToolIsAnnouncedByTheChefsVoiceAndThePopUpAtTheEntrance) {
  struct Case {
    const char* what;
    GameSaveData::IntList cloths;
    GameSaveData::IntList tools;
    bool announced;
  };
  const Case cases[] = {
      {"a cloth and a tool", {0}, {1}, true},
      {"a cloth only", {2}, {}, true},
      {"tools only", {}, {0, 3}, true},
      {"nothing new", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    // Both lists are filled before the entrance, which is where they are read and emptied.
    save().setGotCloths(c.cloths);
    save().setGotCookTools(c.tools);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(0.5f);
    EXPECT_EQ(game.wasSoundAsked("Dazer:level"), c.announced);
    UpGradeLayer* popup = upgradePopup(scene);
    // Being an ASSERT, this also guarantees that past the next line the pop-up exists and was
    // expected.
    ASSERT_EQ(popup != nullptr, c.announced);
    if (!popup) continue;
    EXPECT_EQ(popup->getLocalZOrder(), 99999);
    EXPECT_TRUE(popup->isVisible());
    // Announced once: the lists are used up.
    EXPECT_TRUE(save().getGotCloths().empty());
    EXPECT_TRUE(save().getGotCookTools().empty());
  }
}

TEST(NewItems, NewItemsAndADecorationPlacedElsewhereAreBothShownAtOneEntrance) {
  GameHarness game;
  restaurant_test::presetChefAndNobodyToCome();
  save().setGotCloths({0});
  // The second entry, "item02", is the one that returns in the expected sound "Effect:item02".
  save().setShowNodeName({"balloon_pos", "item02", "0", "0"});
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(0.5f);
  ASSERT_NE(upgradePopup(scene), nullptr);
  EXPECT_TRUE(upgradePopup(scene)->isVisible());
  EXPECT_TRUE(game.wasSoundAsked("Dazer:level"));
  EXPECT_TRUE(game.wasSoundAsked("Effect:item02"));
  // The decoration is used up by being shown, just as the lists of new items are.
  EXPECT_TRUE(save().getShowNodeName().empty());
}

TEST(NewItems, APopUpThatCannotBeBuiltIsReportedAndTheItemsWaitForTheNextVisit) {
  GameHarness game;
  // The broken text has to be in place before the entrance, when the pop-up is built.
  ASSERT_TRUE(game.useFileText(UpGradeLayer::kDocument, "not a document"));
  restaurant_test::presetChefAndNobodyToCome();
  save().setGotCloths({1});
  LogCapture log;
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(0.5f);
  EXPECT_EQ(upgradePopup(scene), nullptr);
  EXPECT_GE(log.count("new clothes and kitchen tools cannot be built"), 1);
  // The list is emptied only when the pop-up could be shown. Cloth 1 is still in it here, so a
  // later entrance can announce it.
  EXPECT_EQ(save().getGotCloths(), GameSaveData::IntList{1});
  // The visit goes on: the street's start button leads into the hall.
  restaurant_test::pressStartIntoHall(game);
  EXPECT_EQ(look(scene).view(), P051::kHall);
}

}  // namespace
