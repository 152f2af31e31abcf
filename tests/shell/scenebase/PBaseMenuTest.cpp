#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "framework/VoButton.h"
#include "platform/JavaBridge.h"
#include "platform/KuModalDialog.h"
#include "platform/KuPopupMenu.h"
#include "platform/KuSnapshotLayer.h"
#include "platform/VoUtils.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "support/GameHarness.h"

namespace {

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

// The game number is a template argument, so one class can stand in for several scenes while
// getGameNumber still tells PBase which one it is.
template <GameNumber N>
class MenuScene : public PBase {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<MenuScene>(data); }
  static void preload() {}
  // The base init has to succeed first; only then is the shared default layout loaded, which is
  // enough for a scene without content of its own.
  bool init() override {
    if (!PBase::init()) return false;
    initSceneJson("game/json/progressDefault.json");
    return true;
  }
  GameNumber getGameNumber() override { return N; }
};

// The restaurant's popup menu and the photo and information dialogs, on stand-in scenes. The store
// and channel answers are kept for the process: each test sets them and puts them back.
class PBaseMenuTest : public ::testing::Test {
 public:
  void TearDown() override {
    VoUtils::s_platformStoreName.clear();
    VoUtils::s_pomelChannel.clear();
  }

  // The dialog the information dialog opened over the running scene, or null.
  KuModalDialog* openDialog() const {
    // The dialog is looked for among the direct children of the running scene, not under the PBase
    // node, and the first match is returned.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    for (engine::Node* child : running->getChildren()) {
      if (auto* dialog = dynamic_cast<KuModalDialog*>(child)) return dialog;
    }
    return nullptr;
  }

  // Members are built in this order and destroyed in reverse, so both registrations end before the
  // harness does.
  GameHarness game;
  ScopedSceneRegistration restaurant{GAME_P051, &MenuScene<GAME_P051>::create, &MenuScene<GAME_P051>::preload};
  ScopedSceneRegistration steak{GAME_P002_02, &MenuScene<GAME_P002_02>::create, &MenuScene<GAME_P002_02>::preload};
};

TEST_F(PBaseMenuTest, TheMenuLeavesOutTheRateButtonOnSomeStoresAndMoreGamesWhenTheyAreOff) {
  struct Case {
    const char* store;
    const char* moreGames;  // the platform's answer
    bool rate;
    bool more;
  };
  // The two answers are independent: the third row hides the rate button by store name while more
  // games stays on.
  for (const Case& c : std::vector<Case>{{"Google", "1", true, true}, {"AIYOUXI", "0", false, false},
                                         {"Huawei_InTouch", "1", false, true}}) {
    SCOPED_TRACE(c.store);
    VoUtils::s_platformStoreName = c.store;
    // Request 79 is the question whether more games is on, and its answer is text, "1" or "0".
    JavaBridge::setAnswer(79, c.moreGames);
    auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P051));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->popupMenu, nullptr);
    // Tag 111 is the rate button and 125 more games. The tags 3105 and 3102 checked below have to
    // be present in all three rows.
    EXPECT_EQ(scene->popupMenu->getButtonByTag(111) != nullptr, c.rate);
    EXPECT_EQ(scene->popupMenu->getButtonByTag(125) != nullptr, c.more);
    EXPECT_NE(scene->popupMenu->getButtonByTag(3105), nullptr);
    EXPECT_NE(scene->popupMenu->getButtonByTag(3102), nullptr);
    // Moving to the other scene leaves the restaurant, so the next round enters it anew with the
    // changed store and answer.
    ASSERT_NE(game.enterScene(GAME_P002_02), nullptr);
  }
}

TEST_F(PBaseMenuTest, TheHomeButtonAsksForAWhiteLoadingScreenOnlyWhenTheRestaurantWasLeftLast) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P051));
  ASSERT_NE(scene, nullptr);
  VoButton* home = scene->popupMenu->getButtonByTag(3105);
  ASSERT_NE(home, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  // The handler decides by the previous game number in the save data, so the test sets it by hand
  // just before each click.
  save->setPreGameNumber(GAME_P051);
  scene->onPopupMenuClick(home, nullptr);
  EXPECT_TRUE(save->getLoadingP051NeedWhite());
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  // The click loads the restaurant again, so the scene and its buttons have to be fetched anew;
  // the old pointers belong to the scene that was left.
  scene = dynamic_cast<PBase*>(game.sceneRoot());
  save->setPreGameNumber(GAME_P002_02);
  scene->onPopupMenuClick(scene->popupMenu->getButtonByTag(3105), nullptr);
  // The second click has to end with the flag off, although the first click had turned it on.
  EXPECT_FALSE(save->getLoadingP051NeedWhite());
  EXPECT_TRUE(g_isGoToHome);
}

TEST_F(PBaseMenuTest, TwoCameraTapsWithinTwoSecondsTakeOneSnapshotAndClosingBringsTheMenuBack) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P051));
  ASSERT_NE(scene, nullptr);
  VoButton* camera = scene->popupMenu->getButtonByTag(109);
  ASSERT_NE(camera, nullptr);
  // Sounds asked for while the scene was entered are dropped here, so that only those of the taps
  // are counted.
  game.clearAsked();
  scene->onPopupMenuClick(camera, nullptr);
  // One second lies inside the two-second lock, so the second tap must be ignored; two camera
  // sounds would mean two pictures.
  game.stepSeconds(1.f);
  scene->onPopupMenuClick(camera, nullptr);
  game.step();
  int cameraSounds = 0;
  for (const auto& sound : game.soundsAsked()) cameraSounds += sound.key == "Common:camera";
  EXPECT_EQ(cameraSounds, 1);
  EXPECT_FALSE(scene->popupMenu->isVisible());
  EXPECT_FALSE(scene->adsBannerBack->isVisible());
  // No app icon is left in the scene after the picture.
  int leftOver = 0;
  for (engine::Node* child : scene->getChildren()) {
    // The icon would be a sprite at the snapshot z order; each such child adds 1, so 0 means that
    // none stayed behind.
    leftOver += dynamic_cast<engine::Sprite*>(child) && child->getLocalZOrder() == PBase::kSnapshotZOrder;
  }
  EXPECT_EQ(leftOver, 0);
  JavaBridge::clearRequests();
  // Tag 3104 is the close button of the snapshot layer. Requests were cleared just before, so
  // those checked below come from the closing alone.
  scene->onSnapshotClick(scene->snapshotLayer->getChildByTag(3104), nullptr);
  EXPECT_TRUE(scene->popupMenu->isVisible());
  EXPECT_TRUE(scene->snapshotButton->isVisible());
  // The snapshot button comes back 150 units to the left of its saved position.
  EXPECT_EQ(scene->snapshotButton->getPosition(), scene->snapshotButton->getSavedPosition() - Vec2(150, 0));
  EXPECT_NE(JavaBridge::lastRequest(31), nullptr) << "the general interstitial is offered";
  EXPECT_EQ(JavaBridge::lastRequest(12), nullptr) << "the restaurant asks for no banner";
}

TEST_F(PBaseMenuTest, TheInformationDialogShowsItsLinksByChannelAndClosesOnItsCloseButton) {
  struct Case {
    const char* channel;
    const char* store;
    bool rate;
  };
  // Channel and store can each hide the rate link on their own: the second row changes only the
  // channel and the third only the store, both against the first row.
  for (const Case& c : std::vector<Case>{{"GOOGLE_PLAY", "Google", true}, {"VIVO", "Google", false},
                                         {"GOOGLE_PLAY", "XYX233", false}}) {
    SCOPED_TRACE(std::string(c.channel) + " " + c.store);
    VoUtils::s_pomelChannel = c.channel;
    VoUtils::s_platformStoreName = c.store;
    auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
    ASSERT_NE(scene, nullptr);
    scene->showInfoDialog();
    KuModalDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    auto* document = dynamic_cast<VoLayerJson*>(dialog->getContentNode());
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->getSubNode("contact_us")->isVisible());
    // The like link stays hidden in all three rows, whatever the channel or store.
    EXPECT_FALSE(document->getSubNode("like_us")->isVisible());
    EXPECT_EQ(document->getSubNode("rate_us")->isVisible(), c.rate);
    auto* caption = dynamic_cast<engine::Label*>(document->getSubNode("contact_us")->getChildByName("text"));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->getString().empty());
    game.stepSeconds(1.f);
    JavaBridge::clearRequests();
    scene->onInfoDialogClick(document->getSubNode("contact_us"), nullptr);
    // Request 2 carries the mail for the contact link; only the start of the address is compared.
    ASSERT_NE(JavaBridge::lastRequest(2), nullptr);
    EXPECT_NE(JavaBridge::lastRequest(2)->data.find("feedback@"), std::string::npos);
    scene->onInfoDialogClick(document->getSubNode("close"), nullptr);
    // Closing takes time, so the test steps 1.5 seconds before it expects the dialog to be gone
    // from the running scene.
    game.stepSeconds(1.5f);
    EXPECT_EQ(openDialog(), nullptr) << "the dialog removes itself when closed";
  }
}

}  // namespace
