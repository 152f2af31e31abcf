/*
 * Checks how the gifts of the heart levels change the restaurant. A placement key such as
 * showLevel04 holds the level whose gift decorates a spot, and the scene reads these keys while it
 * is built, choosing pictures for sprites and skeleton files for props. During a visit, a gift
 * tapped by the player stores its level at once, flies to the spot and changes its look on
 * arrival. The tests therefore prepare settings and layout before entering, and the flight tests
 * enter a second time to see that the stored level leads to the same look.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/GiftLayer.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/SkeletonHelper.h"
#include "shell/ParticleSystemQuadEx.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Vec2;
using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::findModel;
using restaurant_test::releaseFood;
using test_support::GameHarness;
using test_support::LogCapture;

engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }

// Whether the prop stands on the skeleton "game/skeleton/<file>".
bool builtFrom(VoSkeletonAnimation* prop, const std::string& file) {
  // A prop that was not built counts as not matching, so callers need no null check of their own.
  if (!prop) return false;
  const std::string json = "game/skeleton/" + file + ".json";
  // Compares the data object, not its contents: the cache hands out one shared holder per file, so
  // the same pointer means the same skeleton.
  return prop->getSkeletonDataHolder() == VoSkeletonDataCache::getInstance()->getSkeletonData(json.c_str());
}

// Text for failure messages; copes with a prop that does not exist.
std::string describe(VoSkeletonAnimation* prop) { return prop ? prop->getUserString() : "(none)"; }

// How many props of that name stand under the node.
int propsNamed(engine::Node* parent, const std::string& name) {
  int n = 0;
  // Adds 1 for each direct child whose name matches; deeper levels are not searched.
  for (engine::Node* child : parent->getChildren()) n += child->getName() == name;
  return n;
}

// The bursts standing in the node's parent.
std::vector<ParticleSystemQuadEx*> burstsBeside(engine::Node* node) {
  // Looks at the siblings of the node and at the node itself, so it must have a parent.
  std::vector<ParticleSystemQuadEx*> bursts;
  for (engine::Node* child : node->getParent()->getChildren()) {
    if (auto* burst = dynamic_cast<ParticleSystemQuadEx*>(child)) bursts.push_back(burst);
  }
  return bursts;
}

// A node's position is given in its parent's space, so it is the parent that converts it. This
// makes nodes from different branches comparable.
Vec2 worldOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

class DecorationsTest : public ::testing::Test {
 public:
  // The members are constructed before this body runs, so the game already exists when the presets
  // are written. The scene is left to enter(), which lets a test add settings or edit the layout
  // first.
  DecorationsTest() { restaurant_test::presetChefAndNobodyToCome(); }

  P051* enter() {
    scene = enterRestaurant(game);
    return scene;
  }
  engine::Node* node(const char* name) const { return look(scene).node(name); }
  VoSprite* sprite(const char* name) const { return dynamic_cast<VoSprite*>(node(name)); }
  static std::string picture(const std::string& name) { return "game/p051_scene/" + name + ".png"; }

  GameHarness game;
  P051* scene = nullptr;
};

// ----- at build time -----

TEST_F(DecorationsTest, EachSpotShowsTheGiftOfTheLevelThatDecoratedItOrElseItsOldLook) {
  // Spot 2 was decorated by a later gift row than its own (level 19), spot 4 by level 18, whose
  // carpet is the third; spots 18 and 19 default to the rows of levels 21 and 20, which must
  // leave spots 2 and 4 as they are.
  const std::pair<const char*, int> placed[] = {
      {"showLevel02", 19}, {"showLevel04", 18}, {"showLevel09", 9}, {"showLevel10", 10}, {"showLevel18", 22},
  };
  // The key names the spot and the value the level whose gift is shown there, and the two may
  // differ: showLevel04 with 18 gives the carpet of level 18, not that of level 4.
  for (const auto& [key, level] : placed) settings().setIntegerForKey(key, level);
  ASSERT_NE(enter(), nullptr);

  struct Spot {
    const char* node;
    bool visible;
    const char* picture;  // null: the picture is not looked at
  };
  const Spot spots[] = {
      {"f2_item", true, "floor2/item02"},
      {"carpet", true, "floor1/carpet03"},
      {"decorate_f3", true, "floor3/decorate02"},
      {"candle01", true, "floor1/candle"},
      {"candle04", true, "floor1/candle"},
      {"medal", true, "floor1/medal_02"},
      // never decorated, with an old look
      {"decorate_f2", true, "floor2/decorate01"},
      {"chair_left_f2", true, "floor2/chair_front01"},
      {"chair_back_f3", true, "floor3/chair_back01"},
      // never decorated, nothing before the gift
      {"f3_item", false, nullptr},
      {"f3_item02", false, nullptr},
      {"picture", false, nullptr},
      {"picture_f3_right", false, nullptr},
  };
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.node);
    VoSprite* shown = sprite(spot.node);
    ASSERT_NE(shown, nullptr);
    // A spot that had nothing before its gift must stay hidden, and its picture is then of no
    // interest.
    EXPECT_EQ(shown->isVisible(), spot.visible);
    if (spot.picture) {
      EXPECT_EQ(shown->getSpriteFileName(), picture(spot.picture));
    }
  }
}

// A lamp or the board has an old skeleton to show before its gift; the balloon and the plant have
// none and must not exist until then.
TEST(Decorations, ThePropsStandOnTheirOldSkeletonUntilTheirGiftAndOnTheGiftsSkeletonAfter) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> placed;
    const char* balloon;  // null: no prop
    const char* board;
    const char* plantF2;
    const char* lightF2;
    const char* lightF3;
  };
  const Case cases[] = {
      {"never decorated", {}, nullptr, "p051_scene/board_head1", nullptr, "p051_scene/light_f2_01",
       "p051_scene/light_f3_01"},
      {"every prop decorated",
       {{"showLevel01", 1}, {"showLevel05", 5}, {"showLevel13", 13}, {"showLevel16", 16}, {"showLevel17", 17}},
       "p051_scene/balloon", "p051_scene/board_head2", "p051_scene/plant01", "p051_scene/light_f2_02",
       "p051_scene/light_f3_02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own game, so the placements of one cannot reach the next. The settings
    // follow the new game and precede the entrance, during which they are read.
    GameHarness fresh;
    restaurant_test::presetChefAndNobodyToCome();
    for (const auto& [key, level] : c.placed) settings().setIntegerForKey(key, level);
    P051* built = enterRestaurant(fresh);
    ASSERT_NE(built, nullptr);
    const std::pair<VoSkeletonAnimation*, const char*> props[] = {
        {look(built).balloon(), c.balloon}, {look(built).board(), c.board}, {look(built).plant(P051::kSecondFloor), c.plantF2},
        {look(built).lamp(P051::kSecondFloor), c.lightF2}, {look(built).lamp(P051::kThirdFloor), c.lightF3}};
    for (const auto& [prop, file] : props) {
      if (!file) {
        // A null file name demands that the prop is absent; describe() tells which one was found
        // instead.
        EXPECT_EQ(prop, nullptr) << describe(prop);
      } else {
        EXPECT_TRUE(builtFrom(prop, file)) << file;
      }
    }
    // None of the placements in the table brings a plant to the third floor, so it has to be
    // missing in both cases.
    EXPECT_EQ(look(built).plant(P051::kThirdFloor), nullptr);
    // A lamp stands at its placeholder with its far twin at the far one, both of the same file.
    for (const auto& [lamp, near, far] : {std::tuple{look(built).lamp(P051::kSecondFloor), "light_near_f2", "light_far_f2"},
                                          std::tuple{look(built).lamp(P051::kThirdFloor), "light_near_f3", "light_far_f3"}}) {
      SCOPED_TRACE(near);
      ASSERT_NE(lamp, nullptr);
      engine::Node* place = look(built).node(near);
      engine::Node* farPlace = look(built).node(far);
      EXPECT_EQ(lamp->getParent(), place->getParent());
      EXPECT_EQ(lamp->getPosition(), place->getPosition());
      // The twin is not found by name but through the props, which keep it linked to its near
      // lamp. Replacing a lamp has to renew both.
      VoSkeletonAnimation* twin = look(built).props()->getFarLight(lamp);
      ASSERT_NE(twin, nullptr);
      EXPECT_EQ(twin->getParent(), farPlace->getParent());
      EXPECT_EQ(twin->getPosition(), farPlace->getPosition());
      // The same holder means that both lamps were built from one file, so they cannot show
      // different looks.
      EXPECT_EQ(twin->getSkeletonDataHolder(), lamp->getSkeletonDataHolder());
    }
    if (look(built).balloon()) {
      engine::Node* place = look(built).node("balloon_pos");
      EXPECT_EQ(look(built).balloon()->getParent(), place->getParent());
      EXPECT_EQ(look(built).balloon()->getPosition(), place->getPosition());
    }
  }
}

TEST_F(DecorationsTest, ASpotTheLayoutLacksIsLoggedAndTheRestOfItsGiftStillShows) {
  // Both removals are expected to hit exactly one node. They are made before enter(), since the
  // scene takes its nodes from the layout while being built.
  ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [](nlohmann::json& document) {
    EXPECT_EQ(GameHarness::removeDocumentNode(document, "candle03"), 1);
    EXPECT_EQ(GameHarness::removeDocumentNode(document, "light_far_f3"), 1);
  }));
  settings().setIntegerForKey("showLevel10", 10);
  // No level is 99: the spot reads as not decorated and keeps its laid-out look.
  settings().setIntegerForKey("showLevel07", 99);
  LogCapture log;
  ASSERT_NE(enter(), nullptr);
  EXPECT_GE(log.count("\"candle03\""), 1);
  // The gift of level 10 dresses four candles. The missing third one must not stop the loop before
  // the fourth.
  for (const char* candle : {"candle01", "candle02", "candle04"}) {
    SCOPED_TRACE(candle);
    ASSERT_NE(sprite(candle), nullptr);
    EXPECT_TRUE(sprite(candle)->isVisible());
    EXPECT_EQ(sprite(candle)->getSpriteFileName(), picture("floor1/candle"));
  }
  EXPECT_GE(log.count("\"showLevel07\""), 1);
  EXPECT_EQ(sprite("picture")->getSpriteFileName(), picture("floor1/picture"));
  // The lamp of the third floor stands without its far twin.
  ASSERT_NE(look(scene).lamp(P051::kThirdFloor), nullptr);
  EXPECT_EQ(look(scene).props()->getFarLight(look(scene).lamp(P051::kThirdFloor)), nullptr);
  EXPECT_NE(look(scene).lamp(P051::kSecondFloor), nullptr);
}

// Covers two refusals. Kind "7" is not known and adds no child at all; kind "1" is known, but its
// skeleton file does not exist, so the failure is logged with the name of the placeholder.
TEST_F(DecorationsTest, AnUnknownKindBuildsNothingAndAPropThatCannotBeBuiltIsLogged) {
  ASSERT_NE(enter(), nullptr);
  engine::Node* place = node("balloon_pos");
  // No gift is placed in this test, so there is no balloon yet and the count is a clean starting
  // point.
  const size_t before = place->getParent()->getChildrenCount();
  scene->decorations().addDynamicAnimations(place, "p051_scene/balloon", "7");
  EXPECT_EQ(place->getParent()->getChildrenCount(), before);
  LogCapture log;
  scene->decorations().addDynamicAnimations(place, "p051_scene/no_such_balloon", "1");
  EXPECT_EQ(look(scene).balloon(), nullptr);
  EXPECT_GE(log.count("balloon_pos"), 1);
  // A failed attempt must not leave a half-built node behind in the parent.
  EXPECT_EQ(propsNamed(place->getParent(), "balloon"), 0);
}

// ----- the gift's flight -----

// The restaurant one heart short of the next level: the guest served on seat 2 eats, its heart
// tapped fills the counter, and the level gift's icon is tapped once it has popped in. The scene
// with the icon just handed over, or null.
P051* levelUpAndTapTheGift(GameHarness& game, int levelBefore) {
  settings().setIntegerForKey("heartLevel", levelBefore);
  // One below the target, so the single heart of the one guest is enough to reach the next level.
  settings().setIntegerForKey("heartCount", HeartLevel::target(levelBefore) - 1);
  P051* scene = restaurant_test::serveTheSaladOnSeat2(game);
  if (!scene) return nullptr;
  Model* guest = findModel(scene, 6);
  // The guest has to finish eating before the heart appears, so up to 60 seconds of game time are
  // allowed. A failure at any stage returns null, which the calling test reports.
  if (!guest || !game.stepUntil([guest] { return guest->getHeart() != nullptr; }, 60.f)) return nullptr;
  game.stepSeconds(1.f);
  game.tapAt(GameHarness::worldPoint(guest->getHeart()));
  return restaurant_test::tapTheLevelGift(game, scene) ? scene : nullptr;
}

// The children of the scene at the flying clones' z-order.
std::vector<engine::Node*> flyingClones(P051* scene) {
  std::vector<engine::Node*> clones;
  for (engine::Node* child : scene->getChildren()) {
    // The flying copies are recognised by their z-order and type together, as they are direct
    // children of the scene.
    if (child->getLocalZOrder() == 999999 && dynamic_cast<VoSprite*>(child)) clones.push_back(child);
  }
  return clones;
}

// The gift's level is levelBefore + 1: 15 leads to the gift of level 16 and the key showLevel16.
// The lamp covers a prop that is rebuilt together with its twin, the carpet a sprite that only
// changes its picture.
TEST(GiftFlight, TheChosenGiftFliesToItsSpotWhichTakesTheNewLookAndKeepsItOnTheNextVisit) {
  struct Case {
    const char* what;
    int levelBefore;
    const char* spot;       // the row's first node
    const char* placement;  // the row's placement key
    int floor;
    Vec2 offset;
    const char* burstSound;
  };
  const Case cases[] = {
      {"a lamp replaced with its far twin", 15, "light_near_f2", "showLevel16", P051::kSecondFloor, {0.f, -95.f},
       "Effect:item01"},
      {"a picture swapped", 3, "carpet", "showLevel04", P051::kHall, {-10.f, 6.f}, "Effect:item02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    restaurant_test::presetChefAndNobodyToCome();
    // The lamp's old look, kept to see it go.
    engine::RefPtr<VoSkeletonAnimation> oldLamp;
    engine::RefPtr<VoSkeletonAnimation> oldTwin;
    P051* scene = levelUpAndTapTheGift(game, c.levelBefore);
    ASSERT_NE(scene, nullptr);
    const int level = c.levelBefore + 1;
    // The references keep the old lamp and twin alive after they leave the scene. Without them
    // getParent() would read a deleted node, and a new lamp at the same address would look like
    // the old one.
    oldLamp = look(scene).lamp(P051::kSecondFloor);
    oldTwin = look(scene).props()->getFarLight(look(scene).lamp(P051::kSecondFloor));
    engine::Node* spot = look(scene).node(c.spot);
    auto* exchange = look(scene).node("topExchangeLayer");
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(exchange, nullptr);

    // Handed over: the spot remembers the level, the icon is away and its copy flies on a carrier.
    EXPECT_EQ(game.savedInt(c.placement), level);
    EXPECT_FALSE(look(scene).giftLayer()->getIcon()->isVisible());
    const std::vector<engine::Node*> clones = flyingClones(scene);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_TRUE(clones[0]->isVisible());
    ASSERT_GE(exchange->getChildrenCount(), 1u);
    // The carrier is the child added last. It is held by a reference, so its position and parent
    // can still be checked once it has been removed.
    engine::Node* carrier = exchange->getChildren().back();
    const engine::RefPtr<engine::Node> carrierKept(carrier);
    const size_t exchangeChildren = exchange->getChildrenCount();

    // Half way the spot still shows its old look, and the copy keeps up with the carrier.
    game.stepSeconds(0.5f);
    // Holds in the carpet case too, where the lamp must not change at all.
    EXPECT_EQ(look(scene).lamp(P051::kSecondFloor), oldLamp.get());
    EXPECT_LT(worldOf(clones[0]).distance(worldOf(carrier)), 40.f);

    const bool lamp = std::string(c.spot) == "light_near_f2";
    // Arrival is recognised by the new look itself: another lamp object in one case, the picture
    // carpet02 in the other.
    auto arrived = [&] {
      if (lamp) return look(scene).lamp(P051::kSecondFloor) != oldLamp.get();
      return std::string(dynamic_cast<VoSprite*>(spot)->getSpriteFileName()) == "game/p051_scene/floor1/carpet02.png";
    };
    // Half a second has already passed, so the whole flight may take at most 1.5 seconds.
    ASSERT_TRUE(game.stepUntil(arrived, 1.f));
    // The carrier stands at the spot plus the row's offset, the copy is gone, the gift bursts.
    const Vec2 destination = exchange->convertToNodeSpace(worldOf(spot)) + c.offset;
    EXPECT_LT(carrier->getPosition().distance(destination), 1.f);
    EXPECT_TRUE(flyingClones(scene).empty());
    EXPECT_TRUE(game.wasSoundAsked(c.burstSound));
    EXPECT_FALSE(burstsBeside(spot).empty());
    // The view has come to the spot's floor.
    EXPECT_EQ(look(scene).view(), c.floor);
    game.stepSeconds(0.2f);
    // The carrier outlasts the arrival only briefly. The layer must then be back to its other
    // children, one fewer than during the flight.
    EXPECT_EQ(carrier->getParent(), nullptr);
    EXPECT_EQ(exchange->getChildrenCount(), exchangeChildren - 1);

    if (lamp) {
      EXPECT_TRUE(builtFrom(look(scene).lamp(P051::kSecondFloor), "p051_scene/light_f2_02"));
      EXPECT_EQ(oldLamp->getParent(), nullptr);
      ASSERT_NE(oldTwin.get(), nullptr);
      EXPECT_EQ(oldTwin->getParent(), nullptr);
      VoSkeletonAnimation* twin = look(scene).props()->getFarLight(look(scene).lamp(P051::kSecondFloor));
      ASSERT_NE(twin, nullptr);
      EXPECT_TRUE(builtFrom(twin, "p051_scene/light_f2_02"));
      // One lamp and one twin on the floor, no more.
      int lamps = 0;
      for (engine::Node* child : spot->getParent()->getChildren()) {
        auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(child);
        // Both the old and the new file are counted, so a lamp left over from before the gift
        // would raise the sum above 2.
        lamps += skeleton && (builtFrom(skeleton, "p051_scene/light_f2_01") || builtFrom(skeleton, "p051_scene/light_f2_02"));
      }
      EXPECT_EQ(lamps, 2);
    } else {
      EXPECT_TRUE(spot->isVisible());
    }

    // The next visit builds the spot from the level it remembers.
    releaseFood();
    P051* again = enterRestaurant(game);
    ASSERT_NE(again, nullptr);
    if (lamp) {
      EXPECT_TRUE(builtFrom(look(again).lamp(P051::kSecondFloor), "p051_scene/light_f2_02"));
    } else {
      auto* carpet = dynamic_cast<VoSprite*>(look(again).node("carpet"));
      ASSERT_NE(carpet, nullptr);
      EXPECT_EQ(std::string(carpet->getSpriteFileName()), "game/p051_scene/floor1/carpet02.png");
    }
  }
}

// Without the carpet there is nowhere to fly to: no copy is made, yet the icon goes away and level
// 4 is stored under showLevel04, just as after a normal flight.
TEST(GiftFlight, AGiftWhoseSpotTheLayoutLacksIsNamedAndStillRemembered) {
  GameHarness game;
  restaurant_test::presetChefAndNobodyToCome();
  ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [](nlohmann::json& document) {
    EXPECT_EQ(GameHarness::removeDocumentNode(document, "carpet"), 1);
  }));
  LogCapture log;
  P051* scene = levelUpAndTapTheGift(game, 3);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(game.savedInt("showLevel04"), 4);
  EXPECT_GE(log.count("\"carpet\""), 1);
  EXPECT_TRUE(flyingClones(scene).empty());
  EXPECT_FALSE(look(scene).giftLayer()->getIcon()->isVisible());
  // Longer than the 1.5 seconds a flight may take in the test above, so anything the missing spot
  // might upset later would happen within this test.
  game.stepSeconds(2.f);
  releaseFood();
}

// ----- a decoration placed from another scene -----

TEST_F(DecorationsTest, ADecorationPlacedElsewhereBurstsAtItsSpotOnceWithItsFourEntries) {
  struct Case {
    const char* what;
    GameSaveData::StringList entries;
    bool bursts;
  };
  const Case cases[] = {
      {"four entries", {"balloon_pos", "item02", "-6.000000", "100.000000"}, true},
      {"three entries", {"balloon_pos", "item02", "-6.000000"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness fresh;
    restaurant_test::presetChefAndNobodyToCome();
    // Handed over before the scene is entered, as another scene would do, because the burst is
    // already there when enterRestaurant() returns.
    GameSaveData::getInstance()->setShowNodeName(c.entries);
    P051* built = enterRestaurant(fresh);
    ASSERT_NE(built, nullptr);
    engine::Node* place = look(built).node("balloon_pos");
    const std::vector<ParticleSystemQuadEx*> bursts = burstsBeside(place);
    EXPECT_EQ(fresh.wasSoundAsked("Effect:item02"), c.bursts);
    if (c.bursts) {
      EXPECT_TRUE(GameSaveData::getInstance()->getShowNodeName().empty());
      ASSERT_EQ(bursts.size(), 1u);
      // The texts "-6.000000" and "100.000000" become an offset of (-6, 100) from the placeholder.
      // The burst is drawn five z-steps above it, in the same parent.
      EXPECT_EQ(bursts[0]->getPosition(), place->getPosition() + Vec2(-6.f, 100.f));
      EXPECT_EQ(bursts[0]->getLocalZOrder(), place->getLocalZOrder() + 5);
    } else {
      EXPECT_EQ(GameSaveData::getInstance()->getShowNodeName(), c.entries);
      EXPECT_TRUE(bursts.empty());
    }
  }
}

}  // namespace
