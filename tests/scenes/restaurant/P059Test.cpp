/*
 * Plays the chef choice pop-up by touch and checks its entrance, selection, confirmation and
 * closing. A first tap on a head or name selects that side; a second tap on it, or its OK, stores
 * "npcSelected", sends one analytics event and starts the leaving, after which the close callback
 * runs. The fixture opens the pop-up under the shared owner node and counts the callbacks in
 * closes. Asked sounds and bridge requests pile up, so the helpers and tests clear them before the
 * part they judge.
 */
#include "scenes/restaurant/P059.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/LayerColor.h"
#include "framework/VoSprite.h"
#include "gameplay/QeClippingNode.h"
#include "platform/JavaBridge.h"
#include "scenes/restaurant/Chef.h"
#include "support/GLRequirement.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec2;
using restaurant_test::drawing;
using restaurant_test::RestaurantTest;
using test_support::GameHarness;

// The action number by which analytics() picks the choice events out of the bridge's requests.
constexpr int kAnalyticsAction = 43;
// Show's delay, then "aniIn01" and "aniIn02" of the placeholder document (0.5 s each).
constexpr float kOpenSeconds = 0.3f + 0.5f + 0.5f;

// The heads are touched only where their pictures are drawn, so the pop-up is drawn for real.
class P059Test : public RestaurantTest {
 protected:
  P059Test() : RestaurantTest(drawing()) {}

  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    RestaurantTest::SetUp();
    // The requests are static and outlast a test, so events from an earlier one would be counted
    // here.
    JavaBridge::clearRequests();
  }

  // Builds the pop-up without showing it. Failure is noted with EXPECT and a null return, because
  // ASSERT cannot be used in a function that returns a value; callers assert the pointer
  // themselves.
  P059* addChoice(bool withCallback = true) {
    P059* choice = P059::create();
    EXPECT_NE(choice, nullptr);
    if (!choice) return nullptr;
    owner->addChild(choice, 9999999);
    if (withCallback) choice->setCloseMcCallBack([this] { ++closes; });
    return choice;
  }

  // Shown as the restaurant shows it, then waiting until the heads wake.
  P059* openChoice(bool withCallback = true) {
    P059* choice = addChoice(withCallback);
    if (!choice) return nullptr;
    choice->setVisible(true);
    choice->show();
    // The entrance takes 0.3 + 0.5 + 0.5 = 1.3 s, so at 1.4 s the heads take touches.
    game.stepSeconds(kOpenSeconds + 0.1f);
    // Drops the entrance's own sound, so that a test can demand that no sound at all was asked.
    game.clearAsked();
    return choice;
  }

  // The middle of a node, where its picture is drawn, and a point just inside its corner, where
  // the rounded pictures are transparent.
  static Vec2 middle(Node* node) { return GameHarness::worldPoint(node); }
  static Vec2 corner(Node* node) { return node->convertToWorldSpace(Vec2(4.f, 4.f)); }

  static std::vector<std::string> analytics() {
    std::vector<std::string> events;
    for (const JavaBridge::Request& request : JavaBridge::requests()) {
      if (request.action == kAnalyticsAction) events.push_back(request.data);
    }
    return events;
  }

  // The selection is kept as tag 1 on the side's back frame. The side must exist, as a missing
  // back frame would be a null pointer here.
  static bool selected(P059* choice, const char* side) { return choice->getFrameBack(side)->getTag() == 1; }

  // Raised by the close callback, which does nothing else: the pop-up is not removed by it.
  int closes = 0;
};

// Follows the entrance on the clock: before the 0.3 s delay ends, just after it, twice while the
// animations play, and once they are over.
TEST_F(P059Test, TheHeadsWakeOnlyWhenTheEntranceEndsAndTheBackgroundSwallowsEveryTouch) {
  // Something the pop-up covers, listening for taps.
  VoLayer* beneath = VoLayer::create();
  // Big enough to hold the point (60, 60), which is tapped below away from both heads.
  beneath->setContentSize(engine::Size(1363.f, 768.f));
  int beneathTaps = 0;
  beneath->setOnClick([&](Node*, VoTouchEvent*) { ++beneathTaps; });
  owner->addChild(beneath, 1);

  P059* choice = addChoice();
  ASSERT_NE(choice, nullptr);
  EXPECT_FALSE(choice->getWindow("boy")->isVisible());
  EXPECT_FALSE(choice->getOk("boy")->isVisible());
  EXPECT_EQ(choice->getChef("boy")->getModelNO(), Model::kBoyChef);
  EXPECT_EQ(choice->getChef("girl")->getModelNO(), Model::kGirlChef);
  EXPECT_STREQ(choice->getFrameBack("girl")->getSpriteFileName(), "game/p059_choose/frame_back_normal.png");
  choice->setVisible(true);
  choice->show();
  // At 0.2 s the delay of 0.3 s still runs, so the sound must not be asked yet; at 0.4 s it must.
  game.stepSeconds(0.2f);
  EXPECT_FALSE(game.wasSoundAsked("Dazer:choose"));
  game.stepSeconds(0.2f);
  EXPECT_TRUE(game.wasSoundAsked("Dazer:choose"));

  // Taps during the entrance reach no head, no name and nothing beneath.
  for (float at : {0.3f, 0.5f}) {
    // The two rounds of taps fall at about 0.4 s and 0.7 s, both well before the heads wake at 1.3
    // s.
    game.tapAt(middle(choice->getFrameBack("boy")));
    game.tapAt(middle(choice->getName("girl")));
    game.tapAt(Vec2(60.f, 60.f));
    game.stepSeconds(at);
  }
  EXPECT_FALSE(game.wasSoundAsked("Jamie:name"));
  EXPECT_FALSE(game.wasSoundAsked("Dazer:name"));
  EXPECT_FALSE(selected(choice, "boy") || selected(choice, "girl"));

  // Brings the clock from about 1.2 s to 1.5 s, past the end of the entrance.
  game.stepSeconds(0.3f);
  EXPECT_TRUE(choice->getWindow("boy")->isVisible());
  EXPECT_TRUE(choice->getWindow("girl")->isVisible());
  EXPECT_EQ(choice->getDimming()->getOpacity(), 128);
  game.tapAt(Vec2(60.f, 60.f));
  game.stepSeconds(0.2f);
  // The count covers the taps made during the entrance as well as this one.
  EXPECT_EQ(beneathTaps, 0);
  game.tapAt(middle(choice->getFrameBack("boy")));
  EXPECT_TRUE(selected(choice, "boy"));
}

// The corner points lie within the nodes' bounds but on transparent pixels, so a plain bounds
// check would select there. A name counts as much as a frame: tapping the girl's selects her.
TEST_F(P059Test, ATouchCountsOnlyOnAnOpaquePixelOfAFrameOrAName) {
  P059* choice = openChoice();
  ASSERT_NE(choice, nullptr);
  for (const char* side : {"boy", "girl"}) {
    game.tapAt(corner(choice->getFrameBack(side)));
    game.tapAt(corner(choice->getName(side)));
  }
  game.stepSeconds(0.2f);
  EXPECT_FALSE(selected(choice, "boy") || selected(choice, "girl"));
  EXPECT_TRUE(game.soundsAsked().empty());
  game.tapAt(middle(choice->getName("girl")));
  EXPECT_TRUE(selected(choice, "girl"));
  EXPECT_TRUE(game.wasSoundAsked("Dazer:name"));
}

// Selecting swaps the frame pictures, shows that side's OK and plays its greeting; choosing the
// other head undoes the first side's pictures and OK, so one side at most is selected.
TEST_F(P059Test, TheFirstTapSelectsAndATapOnTheOtherHeadSwitches) {
  P059* choice = openChoice();
  ASSERT_NE(choice, nullptr);
  game.tapAt(middle(choice->getFrameBack("boy")));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(game.wasSoundAsked("Jamie:name"));
  EXPECT_TRUE(game.wasSoundAsked("Boy:010"));
  EXPECT_STREQ(choice->getChef("boy")->getSkeleton()->getAnimationName(0), "aniHello");
  EXPECT_TRUE(selected(choice, "boy"));
  EXPECT_STREQ(choice->getFrameBack("boy")->getSpriteFileName(), "game/p059_choose/frame_back_click.png");
  EXPECT_STREQ(choice->getFrameFront("boy")->getSpriteFileName(), "game/p059_choose/frame_front_click.png");
  EXPECT_TRUE(choice->getOk("boy")->isVisible());
  EXPECT_FALSE(choice->getOk("girl")->isVisible());
  // A selection alone is not a choice: nothing is saved, reported or confirmed until the second
  // step.
  EXPECT_FALSE(game.hasSavedKey("npcSelected"));
  EXPECT_FALSE(choice->isConfirmed());

  game.clearAsked();
  game.tapAt(middle(choice->getFrameBack("girl")));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(game.wasSoundAsked("Dazer:name"));
  EXPECT_TRUE(game.wasSoundAsked("Girl:010"));
  EXPECT_TRUE(selected(choice, "girl"));
  EXPECT_FALSE(selected(choice, "boy"));
  EXPECT_STREQ(choice->getFrameBack("boy")->getSpriteFileName(), "game/p059_choose/frame_back_normal.png");
  EXPECT_STREQ(choice->getFrameFront("boy")->getSpriteFileName(), "game/p059_choose/frame_front_normal.png");
  EXPECT_STREQ(choice->getFrameBack("girl")->getSpriteFileName(), "game/p059_choose/frame_back_click.png");
  EXPECT_FALSE(choice->getOk("boy")->isVisible());
  EXPECT_TRUE(choice->getOk("girl")->isVisible());
  EXPECT_FALSE(game.hasSavedKey("npcSelected"));
  EXPECT_TRUE(analytics().empty());

  // A side the pop-up does not have changes nothing.
  choice->setSelectState("cat");
  EXPECT_TRUE(selected(choice, "girl"));
}

// Splits the second touch into begin and end: the begin stores and reports the choice, the end
// disables the layout and starts the leaving.
TEST_F(P059Test, ASecondTapOnTheSelectedHeadStoresTheChoiceAndClosesAtTheTouchsEnd) {
  struct Row {
    const char* side;
    bool onName;
    int stored;
  };
  // One row confirms on the frame and the other on the name. The saved number survives from row to
  // row, but 1 and 2 differ, so the second row cannot pass on the first one's value.
  for (const Row& row : {Row{"boy", false, 1}, Row{"girl", true, 2}}) {
    SCOPED_TRACE(row.side);
    closes = 0;
    JavaBridge::clearRequests();
    P059* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    game.tapAt(middle(choice->getFrameBack(row.side)));
    game.stepSeconds(0.3f);
    const Vec2 again = middle(row.onName ? choice->getName(row.side) : choice->getFrameBack(row.side));
    game.touchBegin(0, again);
    game.step();
    // Written during the touch, before the pop-up starts leaving.
    EXPECT_EQ(game.savedInt("npcSelected", -1), row.stored);
    EXPECT_EQ(analytics(), (std::vector<std::string>{std::string("choose,") + row.side}));
    // Still enabled while the finger is down: the pop-up does not start to leave before the
    // release.
    EXPECT_TRUE(choice->getLayout()->isEnabled());
    game.touchEnd(0, again);
    game.step();
    EXPECT_FALSE(choice->getLayout()->isEnabled());
    EXPECT_FALSE(choice->getFrameBack("boy")->isEnabled());
    // About 0.7 s after the release the callback has not come; at about 1 s it has.
    game.stepSeconds(0.3f + 0.4f);
    EXPECT_EQ(closes, 0);
    game.stepSeconds(0.3f);
    EXPECT_EQ(closes, 1);
    // A further wait shows that the callback comes once and is not repeated.
    game.stepSeconds(2.f);
    EXPECT_EQ(closes, 1);
    // The callback only counts, so the row takes its pop-up away itself, before the next one is
    // opened.
    choice->removeFromParent();
  }
}

// The OK needs a selection first, as it is hidden until then. One tap on it stores, reports and
// begins the leaving, with no second tap on the head.
TEST_F(P059Test, TheSelectedHeadsOkStoresTheChoiceAndClosesAtOnce) {
  P059* choice = openChoice();
  ASSERT_NE(choice, nullptr);
  game.tapAt(middle(choice->getFrameBack("girl")));
  game.stepSeconds(0.5f);
  game.clearAsked();
  game.tapAt(middle(choice->getOk("girl")));
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  EXPECT_EQ(game.savedInt("npcSelected", -1), 2);
  EXPECT_EQ(analytics(), (std::vector<std::string>{"choose,girl"}));
  // Disabled along with the layout, so another tap cannot store or report the choice twice.
  EXPECT_FALSE(choice->getOk("girl")->isEnabled());
  EXPECT_FALSE(choice->getLayout()->isEnabled());
  game.stepSeconds(1.f);
  EXPECT_EQ(closes, 1);
  // Nothing takes a tap any more.
  game.tapAt(middle(choice->getFrameBack("boy")));
  game.stepSeconds(1.f);
  EXPECT_EQ(game.savedInt("npcSelected", -1), 2);
  EXPECT_EQ(closes, 1);
}

// With no callback set, the leaving must still run to its end, the choice stay saved and the
// pop-up remain a child of the owner.
TEST_F(P059Test, WithoutACloseCallbackThePopUpStaysAfterLeaving) {
  P059* choice = openChoice(false);
  ASSERT_NE(choice, nullptr);
  game.tapAt(middle(choice->getFrameBack("boy")));
  game.stepSeconds(0.3f);
  game.tapAt(middle(choice->getFrameBack("boy")));
  game.stepSeconds(2.f);
  EXPECT_EQ(choice->getParent(), owner);
  EXPECT_EQ(game.savedInt("npcSelected", -1), 1);
}

TEST_F(P059Test, AMissingHeadIsLoggedAndTheOtherStillChooses) {
  test_support::LogCapture log;
  ASSERT_TRUE(game.useEditedDocument(P059::kDocument, [](nlohmann::json& document) {
    // Exactly one node must go. With 0, the name would not be in the document and the test would
    // prove nothing.
    EXPECT_EQ(GameHarness::removeDocumentNode(document, "layer_head02"), 1);
  }));
  P059* choice = openChoice();
  ASSERT_NE(choice, nullptr);
  EXPECT_GE(log.count("layer_head02"), 1);
  // The getters return null for a side that was not built, so callers have to check before using
  // one.
  EXPECT_EQ(choice->getFrameBack("girl"), nullptr);
  game.tapAt(middle(choice->getFrameBack("boy")));
  game.stepSeconds(0.5f);
  game.tapAt(middle(choice->getOk("boy")));
  game.stepSeconds(1.f);
  EXPECT_EQ(game.savedInt("npcSelected", -1), 1);
  EXPECT_EQ(closes, 1);
}

}  // namespace
