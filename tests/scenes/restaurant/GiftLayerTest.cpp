/*
 * Checks the three faces of the heart pop-up, which show() picks from the stored heartLevel and
 * heartCount: a row of slots while hearts are short, a gift when they reach the level's target,
 * and a cup at level 23. A test presets both keys, calls show() and reads the keys, the visible
 * layers and two callbacks. The icon callback fills handedOver after a level-up, and the close
 * callback raises closeCallbacks when the cup is dismissed on its first showing. Hearts are spent
 * in show() itself, so the order of presetting and showing decides the outcome.
 */
#include "scenes/restaurant/GiftLayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "document/SceneLookup.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/HeartLevel.h"
#include "MissingDocument.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::OnMissingDocument;
using test_support::GameHarness;
using test_support::LogCapture;

// Platform requests with this action number carry an event name such as gift_10 as their data.
constexpr int kAnalyticsAction = 43;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// Has to run before show(), which reads both keys and writes them back on a level-up.
void presetHearts(int level, int count) {
  settings()->setIntegerForKey("heartLevel", level);
  settings()->setIntegerForKey("heartCount", count);
}

class GiftLayerTest : public ::testing::Test {
 protected:
  GiftLayer* addPopup(bool withIconCallback = true) {
    GiftLayer* popup = GiftLayer::create();
    // A fatal assertion cannot be used in a function that returns a value, so the failure is noted
    // here and the null result lets the test stop at its own assertion.
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    if (withIconCallback) popup->setOnIconClick([this](engine::Node* icon) { handedOver.push_back(icon); });
    popup->setCloseCallback([this] { ++closeCallbacks; });
    game.runningScene()->addChild(popup, 99999);
    return popup;
  }
  engine::Node* named(GiftLayer* popup, const char* name) const { return popup->getLayout()->getSubNode(name); }
  // A node missing from the layout counts as not shown, so a false result alone does not prove
  // that the node exists.
  bool shown(GiftLayer* popup, const char* name) const {
    engine::Node* node = named(popup, name);
    return node && node->isVisible();
  }
  // Until the pop-up has taken itself away.
  bool waitHidden(GiftLayer* popup) {
    // Ten seconds leave room for a level-up that nobody touches: the icon comes after 1.9 s, goes
    // 2 s later, and the fade follows.
    return game.stepUntil([popup] { return !popup->isVisible(); }, 10.f);
  }
  static std::vector<std::string> analytics() {
    std::vector<std::string> events;
    for (const JavaBridge::Request& request : JavaBridge::requests()) {
      if (request.action == kAnalyticsAction) events.push_back(request.data);
    }
    return events;
  }

  GameHarness game;
  // Holds the icons in the order they were handed over, so its size also shows a second hand-over
  // of the same icon.
  std::vector<engine::Node*> handedOver;
  int closeCallbacks = 0;
};

TEST_F(GiftLayerTest, FewerHeartsThanTheTargetShowACentredRowOfSlotsAndChangeNoKey) {
  struct Case {
    int level;
    int count;
    std::vector<float> xs;
    int filled;
  };
  // Level 0 needs 2, and so does level 1's row.
  const std::vector<Case> cases{{0, 0, {-35.f, 35.f}, 0}, {0, 1, {-35.f, 35.f}, 1}, {1, 1, {-35.f, 35.f}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", hearts " << c.count);
    presetHearts(c.level, c.count);
    GiftLayer* popup = addPopup();
    ASSERT_NE(popup, nullptr);
    game.clearAsked();
    popup->show();
    EXPECT_FALSE(popup->isLevelUp());
    EXPECT_FALSE(popup->isTopLevel());
    EXPECT_EQ(game.savedInt("heartLevel"), c.level);
    EXPECT_EQ(game.savedInt("heartCount"), c.count);
    const auto& slots = popup->getHeartRow()->getChildren();
    ASSERT_EQ(slots.size(), c.xs.size());
    int filled = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      // The slots stand 70 points apart around the middle of the row, which puts two of them at
      // -35 and 35.
      EXPECT_FLOAT_EQ(slots[i]->getPositionX(), c.xs[i]);
      engine::Node* heart = slots[i]->getChildByName("heart");
      ASSERT_NE(heart, nullptr);
      filled += heart->isVisible() ? 1 : 0;
      // Hearts fill from the left: with a count of 1, slot 0 shows its heart and slot 1 has one
      // that is hidden.
      EXPECT_EQ(heart->isVisible(), static_cast<int>(i) < c.count);
    }
    EXPECT_EQ(filled, c.filled);
    EXPECT_TRUE(shown(popup, "closeLayer"));
    EXPECT_FALSE(shown(popup, "openLayer"));
    ASSERT_TRUE(game.stepUntil([popup] { return popup->isShown(); }, 2.f));
    EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
    EXPECT_TRUE(game.wasSoundAsked("Dazer:heart"));
    auto* closedBox = dynamic_cast<VoSkeletonAnimation*>(named(popup, "ani_gift_close"));
    ASSERT_NE(closedBox, nullptr);
    EXPECT_EQ(std::string(closedBox->getPlayingAnimationName(0)), "aniIdle01");

    // OK in counter mode hands nothing over and calls no close callback.
    popup->onOkBtnClicked();
    EXPECT_TRUE(waitHidden(popup));
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(closeCallbacks, 0);
    popup->removeFromParent();
  }
}

TEST_F(GiftLayerTest, EnoughHeartsRaiseTheLevelOnceBeforeAnythingShowsAndDressTheIconOfTheNewLevel) {
  struct Case {
    int level;
    int count;
    int countAfter;
    const char* event;
  };
  // Level 0 needs 2; levels 9 and 22 are given exactly their row's target (-1).
  const std::vector<Case> cases{{0, 2, 0, nullptr}, {0, 5, 3, nullptr}, {9, -1, 0, "gift_10"}, {22, -1, 0, "gift_all"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    // Only the target is spent. At level 0, 5 hearts leave 5 - 2 = 3, while a count equal to the
    // target leaves 0.
    const int count = c.count < 0 ? HeartLevel::target(c.level) : c.count;
    ASSERT_GT(count, 0);
    presetHearts(c.level, count);
    // Requests pile up over the rounds, so they are dropped here for analytics() to return this
    // round's events alone.
    JavaBridge::clearRequests();
    GiftLayer* popup = addPopup();
    ASSERT_NE(popup, nullptr);
    popup->show();
    // Written by show() itself, before a frame has passed.
    EXPECT_EQ(game.savedInt("heartLevel"), c.level + 1);
    EXPECT_EQ(game.savedInt("heartCount"), c.countAfter);
    EXPECT_TRUE(popup->isLevelUp());
    // The icon is that of the level just reached, with two digits: starting from level 9 it is
    // icon number 10.
    EXPECT_EQ(popup->getIcon()->getSpriteFileName(), VoUtils::createFileName("game/p055_gift/icon/icon", c.level + 1, 2));
    EXPECT_EQ(popup->getIcon()->getParent(), named(popup, "iconLayer"));
    const std::vector<std::string> events = analytics();
    // Reaching level 10 reports gift_10 and reaching 23 reports gift_all. The steps from level 0
    // to 1 must report nothing.
    EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    EXPECT_TRUE(shown(popup, "openLayer"));
    EXPECT_FALSE(shown(popup, "closeLayer"));

    // The box drops in, opens and idles; the icon comes 1.9 s after the show.
    auto* front = dynamic_cast<VoSkeletonAnimation*>(named(popup, "ani_gift_front"));
    auto* back = dynamic_cast<VoSkeletonAnimation*>(named(popup, "ani_gift_back"));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    game.step(2);
    // The entrance runs on animation track 2, while the idle that follows the opening is read from
    // track 0.
    EXPECT_EQ(std::string(front->getPlayingAnimationName(2)), "aniIn");
    EXPECT_FALSE(shown(popup, "iconLayer"));
    // Together with the two frames before, this lands just past 1.9 s, when the icon has to be up
    // and the box idling.
    game.stepSeconds(1.9f);
    EXPECT_EQ(std::string(front->getPlayingAnimationName(0)), "aniOpenIdle01");
    EXPECT_EQ(std::string(back->getPlayingAnimationName(0)), "aniOpenIdle02");
    EXPECT_TRUE(shown(popup, "iconLayer"));
    EXPECT_TRUE(game.wasSoundAsked("P055:box_open"));
    EXPECT_TRUE(game.wasSoundAsked("Dazer:gift"));
    ASSERT_TRUE(waitHidden(popup));
    ASSERT_EQ(handedOver.size(), 1u) << "the gift goes by itself 2 s after the icon";
    EXPECT_EQ(handedOver[0], popup->getIcon());
    // The list is shared by the rounds, and the next one expects exactly one entry again.
    handedOver.clear();
    popup->removeFromParent();
  }

  // From level 23 on, the next showing celebrates the cup.
  GiftLayer* popup = addPopup();
  ASSERT_NE(popup, nullptr);
  popup->show();
  EXPECT_TRUE(popup->isTopLevel());
  EXPECT_FALSE(popup->isLevelUp());
  EXPECT_EQ(game.savedInt("heartLevel"), 23);
  EXPECT_TRUE(shown(popup, "cupLayer"));
}

TEST_F(GiftLayerTest, EveryCloseAfterALevelUpHandsTheGiftOverOnce) {
  struct Close {
    const char* how;
    float after;  // seconds after the show
    std::function<void(GameHarness&, GiftLayer*)> close;
  };
  const std::vector<Close> closes{
      {"OK while the box opens", 0.5f, [](GameHarness& g, GiftLayer*) { EXPECT_TRUE(g.tapNode("ok")); }},
      {"back key while the box opens", 0.5f, [](GameHarness& g, GiftLayer*) { g.pressBack(); }},
      {"back key with the icon up", 2.5f, [](GameHarness& g, GiftLayer*) { g.pressBack(); }},
      {"a tap on the icon", 2.5f, [](GameHarness& g, GiftLayer*) { EXPECT_TRUE(g.tapNode("iconLayer")); }},
      {"plain close asked by code", 0.5f, [](GameHarness&, GiftLayer* p) { p->close(GiftLayer::kClosePlain); }},
  };
  for (const Close& c : closes) {
    SCOPED_TRACE(c.how);
    presetHearts(0, 2);
    GiftLayer* popup = addPopup();
    ASSERT_NE(popup, nullptr);
    popup->show();
    // At 0.5 s the icon has not come yet. At 2.5 s it is up but its own departure, 2 s after 1.9
    // s, is still ahead, so the close under test is what hands it over.
    game.stepSeconds(c.after);
    ASSERT_TRUE(handedOver.empty());
    c.close(game, popup);
    game.step();
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], popup->getIcon());
    EXPECT_FALSE(popup->getIcon()->isVisible());
    EXPECT_FALSE(shown(popup, "iconLayer"));
    // Neither the icon's late entrance nor the delay comes back, and nothing hands over twice.
    ASSERT_TRUE(waitHidden(popup));
    // For a close at 0.5 s these three seconds run past 1.9 s, when the icon would have entered
    // had its delayed entrance not been cancelled.
    game.stepSeconds(3.f);
    EXPECT_FALSE(shown(popup, "iconLayer"));
    EXPECT_EQ(handedOver.size(), 1u);
    // A gift goes out through the icon callback alone, even when the close was a plain one.
    EXPECT_EQ(closeCallbacks, 0);
    EXPECT_EQ(game.savedInt("heartLevel"), 1);
    handedOver.clear();
    popup->removeFromParent();
  }
}

TEST_F(GiftLayerTest, AShowWhileVisibleRaisesNothing) {
  // Four hearts pay for two level-ups: 4 - 2 = 2 remain after the first showing, and level 1 needs
  // just those 2.
  presetHearts(0, 4);
  GiftLayer* popup = addPopup();
  ASSERT_NE(popup, nullptr);
  popup->show();
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  EXPECT_EQ(game.savedInt("heartCount"), 2);
  game.stepSeconds(0.5f);
  // The remaining 2 hearts would already reach the next target, so a show() that did not check
  // visibility would raise the level again.
  popup->show();
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  EXPECT_EQ(game.savedInt("heartCount"), 2);
  // Closing while the hand-over fades out is ignored too.
  popup->onOkBtnClicked();
  popup->onIconClicked();
  popup->show();
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  ASSERT_TRUE(waitHidden(popup));
  EXPECT_EQ(handedOver.size(), 1u);

  // Hidden again, the next showing levels up from where the keys stand.
  popup->show();
  EXPECT_EQ(game.savedInt("heartLevel"), 2);
  EXPECT_EQ(game.savedInt("heartCount"), 0);
}

TEST_F(GiftLayerTest, ALevelUpWithoutIconCallbackStillRaisesTheLevelAndFadesOut) {
  presetHearts(0, 2);
  GiftLayer* popup = addPopup(false);
  ASSERT_NE(popup, nullptr);
  popup->show();
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  // With no callback to take the icon, the pop-up still has to finish and hide by itself.
  ASSERT_TRUE(waitHidden(popup));
  EXPECT_TRUE(handedOver.empty());
}

TEST_F(GiftLayerTest, TheCupBurstsFiveTimesThenItsOkComesAndClosesThroughTheCloseCallbackOnce) {
  presetHearts(23, 7);
  GiftLayer* popup = addPopup();
  ASSERT_NE(popup, nullptr);
  // This property decides whether the cup's OK runs the close callback. OK also clears it, so a
  // later showing of the same pop-up closes quietly.
  popup->setFirstShowCupLayer(true);
  game.clearAsked();
  popup->show();
  EXPECT_TRUE(popup->isTopLevel());
  EXPECT_EQ(game.savedInt("heartLevel"), 23);
  // The cup spends no hearts: all 7 are still stored.
  EXPECT_EQ(game.savedInt("heartCount"), 7);
  EXPECT_TRUE(game.wasSoundAsked("P021:applause"));
  EXPECT_FALSE(game.wasSoundAsked("Common:popup"));
  engine::Node* ok = SceneLookup("test", popup->getLayout()).child(named(popup, "cupLayer"), "ok_btn");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(game.stepUntil([popup] { return popup->isShown(); }, 2.f));
  // At 2.0 s after the pop-up is fully shown the five bursts are over but the button is hidden. It
  // has to appear within the next 0.4 s.
  game.stepSeconds(2.0f);
  EXPECT_FALSE(ok->isVisible()) << "not before the last burst and a second after it";
  int pengs = 0;
  for (const auto& sound : game.soundsAsked()) pengs += sound.key == "P021:peng" ? 1 : 0;
  EXPECT_EQ(pengs, 5);
  game.stepSeconds(0.4f);
  EXPECT_TRUE(ok->isVisible());
  EXPECT_TRUE(game.wasSoundAsked("Common:007"));

  popup->onOkBtnClicked();
  // The callback runs during the click itself, before the pop-up has faded out.
  EXPECT_EQ(closeCallbacks, 1);
  EXPECT_FALSE(popup->getFirstShowCupLayer());
  ASSERT_TRUE(waitHidden(popup));
  // Shown again without the property: OK calls nothing.
  popup->show();
  ASSERT_TRUE(game.stepUntil([popup] { return popup->isShown(); }, 2.f));
  popup->onOkBtnClicked();
  EXPECT_EQ(closeCallbacks, 1);
  EXPECT_TRUE(handedOver.empty());
}

TEST_F(GiftLayerTest, AMissingDocumentIsReportedAndMissingNodesAreNamedAndSkipped) {
  {
    ASSERT_TRUE(game.useEditedDocument(GiftLayer::kDocument, [](nlohmann::json& document) {
      for (const char* name : {"openLayer", "iconLayer", "cupLayer", "heartLayer", "fonts"}) {
        GameHarness::removeDocumentNode(document, name);
      }
    }));
    // Capturing starts before the pop-up is created, because the missing nodes are named while it
    // is built and not when it is shown.
    LogCapture log;
    presetHearts(0, 2);
    GiftLayer* popup = addPopup();
    ASSERT_NE(popup, nullptr);
    // ani_gift_front is not removed by name above. It is missing because it went with one of the
    // removed layers.
    for (const char* name : {"\"openLayer\"", "\"iconLayer\"", "\"heartLayer\"", "\"ani_gift_front\""}) {
      EXPECT_GE(log.count(name), 1) << name;
    }
    popup->show();
    // The level and the hand-over do not depend on the layers: hearts are spent and the icon is
    // given even though nothing can be displayed.
    EXPECT_EQ(game.savedInt("heartLevel"), 1);
    ASSERT_TRUE(waitHidden(popup));
    EXPECT_EQ(handedOver.size(), 1u);
    presetHearts(1, 0);
    popup->show();
    // Level 1 without hearts would normally fill the row with slots. With heartLayer gone the row
    // can still be asked for but stays empty.
    EXPECT_TRUE(popup->getHeartRow()->getChildren().empty());
    presetHearts(23, 0);
    popup->removeFromParent();
  }
  LogCapture log;
  EXPECT_EQ(OnMissingDocument<GiftLayer>::create(), nullptr);
  EXPECT_GE(log.count("no_such_document.json"), 1);
}

}  // namespace
