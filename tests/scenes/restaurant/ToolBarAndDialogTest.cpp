/*
 * Drives the restaurant scene through the game harness to check which toolbar buttons exist, where
 * they sit and what they ask of the platform. A case scripts the bridge's answers, enters the
 * restaurant from another scene and steps time until the bar has slid in. Buttons are found by tag
 * in the live toolbar, and results are read from positions, visibility, the last bridge request of
 * a given number and the sounds asked for. The platform names are static state shared by the
 * cases, so they are cleared before an entry and after each test.
 */
#include "scenes/restaurant/ToolBarAndDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/VoButton.h"
#include "platform/JavaBridge.h"
#include "platform/KuModalDialog.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"

namespace {

using engine::Vec2;
using restaurant_test::enterRestaurant;
using restaurant_test::look;
using restaurant_test::kStreetShownSeconds;
using test_support::GameHarness;

constexpr int kStoreQuery = 78;
constexpr int kChannelQuery = 126;
constexpr int kDeviceQuery = 33;

// The restaurant's toolbar on the platform the bridge stand-in answers for; the game keeps the
// names it was told, so each case forgets them and scripts the stand-in before entering.
class ToolBarTest : public ::testing::Test {
 public:
  // Clears the names after the last entry too, so a store or device set here does not carry over
  // into a later test of the same process.
  void TearDown() override { forgetPlatformNames(); }
  static void forgetPlatformNames() {
    VoUtils::s_platformStoreName.clear();
    VoUtils::s_pomelChannel.clear();
    VoUtils::s_deviceType.clear();
  }
  P051* enterOn(const std::string& store, const std::string& channel = "GOOGLE_PLAY",
                const std::string& device = "Desktop") {
    // The kept names go first and the answers are set before any scene is entered, because a name
    // read during the entry would stay. Null comes back when the first scene cannot be entered, so
    // callers assert on the result before using it.
    forgetPlatformNames();
    JavaBridge::setAnswer(kStoreQuery, store);
    JavaBridge::setAnswer(kChannelQuery, channel);
    JavaBridge::setAnswer(kDeviceQuery, device);
    // Each case comes from another scene: from the restaurant itself the bar would be in at once.
    if (!game.enterScene(GAME_P031)) return nullptr;
    return enterRestaurant(game);
  }
  static VoButton* button(P051* scene, int tag) {
    // Gives null at the first missing link from scene to bar to button, so a test can ask about an
    // absent button without crashing on an absent bar.
    KuToolbar* bar = scene && look(scene).toolBar() ? look(scene).toolBar()->getToolbar() : nullptr;
    return bar ? bar->getButtonByTag(tag) : nullptr;
  }
  static KuModalDialog* openDialog() {
    // Looks only at the running scene's direct children, so null means that no dialog hangs there,
    // whether it was closed or never opened.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* dialog = dynamic_cast<KuModalDialog*>(child)) return dialog;
    }
    return nullptr;
  }

  GameHarness game;
};

TEST_F(ToolBarTest, TheStoreDecidesWhichButtonsTheBarHasAndTheyWaitOffScreenUntilTheStreetShows) {
  struct Case {
    const char* store;
    bool info;
    bool parentsVisible;
  };
  const Vec2 origin = Common::getVisibleOrigin();
  for (const Case& c : std::vector<Case>{{"GooglePlay", true, true}, {"Huawei_InTouch", false, true},
                                         {"AIYOUXI", false, false}}) {
    SCOPED_TRACE(c.store);
    P051* scene = enterOn(c.store);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(button(scene, ToolBarAndDialog::kInfoTag) != nullptr, c.info);
    VoButton* privacy = button(scene, ToolBarAndDialog::kPrivacyTag);
    VoButton* parents = button(scene, ToolBarAndDialog::kForParentsTag);
    ASSERT_NE(privacy, nullptr);
    ASSERT_NE(parents, nullptr);
    ASSERT_NE(button(scene, ToolBarAndDialog::kMusicTag), nullptr);
    // The waiting place is 100 below the resting height: with an origin of 0 the button goes from
    // -80 to 20.
    EXPECT_FLOAT_EQ(privacy->getPositionY(), origin.y + 20.f - 100.f);
    game.stepSeconds(kStreetShownSeconds);
    EXPECT_FLOAT_EQ(privacy->getPositionY(), origin.y + 20.f);
    EXPECT_FLOAT_EQ(privacy->getPositionX(), origin.x + 200.f);
    // The parents button exists for every store in the table, which is why its pointer is asserted
    // above; AIYOUXI has it too, but invisible.
    EXPECT_EQ(parents->isVisible(), c.parentsVisible);
    EXPECT_NE(JavaBridge::lastRequest(19), nullptr) << "the more-games button shows with the bar";
    // Here true sends the bar out, over 0.2 s, and stepping 0.3 s lets the slide finish. The
    // parents button must keep its visibility through it.
    look(scene).toolBar()->playBottomAni(true, 0.2f);
    game.stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(privacy->getPositionY(), origin.y + 20.f - 100.f);
    EXPECT_EQ(parents->isVisible(), c.parentsVisible);
    EXPECT_NE(JavaBridge::lastRequest(20), nullptr) << "and hides when it leaves";
  }
}

TEST_F(ToolBarTest, TheMusicSwitchSitsFurtherInOnASmallScreen) {
  struct Case {
    const char* device;
    Vec2 fromCorner;
  };
  const Vec2 origin = Common::getVisibleOrigin();
  const float right = origin.x + Common::getVisibleSize().width;
  for (const Case& c : std::vector<Case>{{"Desktop", Vec2(115.f, 25.f)}, {"iPhone8,1", Vec2(160.f, 20.f)}}) {
    SCOPED_TRACE(c.device);
    P051* scene = enterOn("GooglePlay", "GOOGLE_PLAY", c.device);
    ASSERT_NE(scene, nullptr);
    game.stepSeconds(kStreetShownSeconds);
    VoButton* music = button(scene, ToolBarAndDialog::kMusicTag);
    ASSERT_NE(music, nullptr);
    // The switch is measured from the right edge: with that edge at 1000 it sits at 885 on the
    // desktop and at 840 on the phone.
    EXPECT_FLOAT_EQ(music->getPositionX(), right - c.fromCorner.x);
    EXPECT_FLOAT_EQ(music->getPositionY(), origin.y + c.fromCorner.y);
  }
}

TEST_F(ToolBarTest, TheParentsAndPrivacyButtonsAskThePlatform) {
  P051* scene = enterOn("GooglePlay");
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  // Drops the requests sent while the scene was entered, so the ones read below can only come from
  // the taps.
  JavaBridge::clearRequests();
  game.tapAt(GameHarness::worldPoint(button(scene, ToolBarAndDialog::kForParentsTag)));
  ASSERT_NE(JavaBridge::lastRequest(63), nullptr);
  // rfind limited to position 0 can match only at the start, so this holds the prefix and leaves
  // the rest of the data open.
  EXPECT_EQ(JavaBridge::lastRequest(63)->data.rfind("20160601pomr|", 0), 0u);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  game.stepSeconds(1.f);
  game.tapAt(GameHarness::worldPoint(button(scene, ToolBarAndDialog::kPrivacyTag)));
  ASSERT_NE(JavaBridge::lastRequest(1), nullptr);
  const std::string& link = JavaBridge::lastRequest(1)->data;
  EXPECT_NE(link.find("privacy_cn"), std::string::npos) << "the game runs in Chinese";
  EXPECT_EQ(link.substr(link.size() - 4), "|||1");
}

// The dialog's entries by channel are the scene base's (its own tests hold them); here the bar's
// button opens it and the hardware back key closes it through its close button.
TEST_F(ToolBarTest, TheInformationButtonOpensTheDialogAndTheBackKeyClosesIt) {
  P051* scene = enterOn("GooglePlay");
  ASSERT_NE(scene, nullptr);
  game.stepSeconds(kStreetShownSeconds);
  game.tapAt(GameHarness::worldPoint(button(scene, ToolBarAndDialog::kInfoTag)));
  game.stepSeconds(1.f);
  KuModalDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  auto* document = dynamic_cast<VoLayerJson*>(dialog->getContentNode());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->getSubNode("close")->getTag(), 3103);
  game.pressBack();
  // Covers the closing. The dialog has to be gone from the scene's children and not merely hidden,
  // or openDialog would still find it.
  game.stepSeconds(1.5f);
  EXPECT_TRUE(game.wasSoundAsked("Common:close"));
  EXPECT_EQ(openDialog(), nullptr);
}

}  // namespace
