/*
 * Checks three kinds of dialog over a running scene: PopDialog, which stays in the scene to be
 * shown again, and BasePopup and TipDialog, which leave it once closed. The callbacks write words
 * into a shared journal, and take() hands these over and empties it, so each check sees only what
 * happened since the last one. Animations advance only when the harness is stepped, so the order
 * of show, step, tap and step decides whether a button already answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "platform/KuToolbar.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/BasePopup.h"
#include "shell/PopDialog.h"
#include "shell/TipDialog.h"
#include "support/GameHarness.h"

namespace {

using engine::Node;
using engine::Vec2;
using test_support::GameHarness;

constexpr float kWindowHeight = 768.f;

class GameDialogsTest : public ::testing::Test {
 protected:
  // The back key's guard runs on the clock, which every harness starts again.
  void SetUp() override { KuToolbar::s_keyBackClickedTime = 0; }

  // Adds a hidden dialog to the scene, which then owns it. The caller must use updateData before
  // show. The null check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  PopDialog* addPopDialog() {
    PopDialog* dialog = PopDialog::create(eButtonNumClose, "ignored");
    EXPECT_NE(dialog, nullptr);
    game.runningScene()->addChild(dialog, 100);
    return dialog;
  }

  static bool visible(PopDialog* dialog, const char* name) { return dialog->getLayout()->getSubNode(name)->isVisible(); }

  // The exchange leaves an empty journal behind, so a second call straight afterwards returns
  // nothing.
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  GameHarness game;
  std::vector<std::string> journal;
};

TEST_F(GameDialogsTest, AMessageShowsOnlyCloseAndAQuestionYesAndNoButNeverOk) {
  PopDialog* dialog = addPopDialog();
  EXPECT_FALSE(dialog->isVisible());
  struct Case {
    eButtonNum kind;
    bool yes, no, close;
  };
  // The value 7 belongs to no named kind and must fall back to the question's two buttons, so that
  // the player can still leave the dialog.
  for (const Case& c : {Case{eButtonNumClose, false, false, true}, Case{eButtonNumYesNo, true, true, false},
                        Case{static_cast<eButtonNum>(7), true, true, false}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    dialog->updateData(c.kind, "text", "");
    EXPECT_EQ(visible(dialog, "yes"), c.yes);
    EXPECT_EQ(visible(dialog, "no"), c.no);
    EXPECT_EQ(visible(dialog, "close"), c.close);
    EXPECT_FALSE(visible(dialog, "ok"));
  }
}

TEST_F(GameDialogsTest, TheIconPushesTheTextFiftyPointsBelowItsHomeAndNoIconPutsItBack) {
  PopDialog* dialog = addPopDialog();
  engine::Label* text = dialog->getLayout()->getSubLabel("text");
  // Read before the first update, while the text still stands where the layout put it.
  const Vec2 home = text->getPosition();
  dialog->updateData(eButtonNumClose, "needs level 3", "game/popup/back.png");
  EXPECT_TRUE(visible(dialog, "icon"));
  EXPECT_STREQ(dialog->getLayout()->getSubSprite("icon")->getSpriteFileName(), "game/popup/back.png");
  EXPECT_EQ(text->getPosition(), Vec2(home.x, home.y - 50.f));
  // A second icon in a row must give home.y - 50 again; an offset added to the current place would
  // give home.y - 100.
  dialog->updateData(eButtonNumClose, "needs level 4", "game/popup/icon.png");
  EXPECT_EQ(text->getPosition(), Vec2(home.x, home.y - 50.f)) << "measured from its home, not its last place";
  dialog->updateData(eButtonNumClose, "no icon", "");
  EXPECT_FALSE(visible(dialog, "icon"));
  EXPECT_EQ(text->getPosition(), home);
}

TEST_F(GameDialogsTest, TheTextIsCentredAndItsColourSpansAreReadNotShown) {
  PopDialog* dialog = addPopDialog();
  // The spans must be gone from the string, so "Leave <color=ff0000>now</color>?" reads back as
  // "Leave now?".
  dialog->updateData(eButtonNumYesNo, "Leave <color=ff0000>now</color>?", "");
  engine::Label* text = dialog->getLayout()->getSubLabel("text");
  EXPECT_EQ(text->getString(), "Leave now?");
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
}

TEST_F(GameDialogsTest, EachShowDropsInToTheCentreAlsoAfterACloseLeftTheLayoutAboveTheWindow) {
  PopDialog* dialog = addPopDialog();
  VoLayerJson* layout = dialog->getLayout();
  // The saved position is the target of the drop. It is taken once, before any animation has moved
  // the layout.
  const Vec2 centre = layout->getSavedPosition();
  EXPECT_EQ(centre, Vec2(1363.f / 2.f, 768.f / 2.f));
  // The second round starts with the layout above the window, where the first close left it, and
  // must still end at the same centre.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    dialog->updateData(eButtonNumClose, "message", "");
    game.clearAsked();
    dialog->show();
    EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
    EXPECT_GT(layout->getPositionY(), kWindowHeight) << "it starts above the window";
    game.stepSeconds(0.25f);
    EXPECT_GT(dialog->getMaskLayer()->getOpacity(), 0) << "the mask dims at once";
    // Together with the 0.25 s above this makes 0.6 s, by when the drop has ended and the close
    // button takes taps.
    game.stepSeconds(0.35f);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(layout->getPosition(), centre);
    ASSERT_TRUE(game.tapNode("close"));
    EXPECT_TRUE(game.wasSoundAsked("Common:close"));
    game.stepSeconds(0.65f);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_GT(layout->getPositionY(), kWindowHeight) << "it flew up out of the window";
    EXPECT_EQ(dialog->getParent(), game.runningScene()) << "the dialog stays to be shown again";
  }
}

TEST_F(GameDialogsTest, YesRunsTheSureCallbackBeforeClosingAndTheCallbackStaysForLaterQuestions) {
  PopDialog* dialog = addPopDialog();
  dialog->setSureBtnCallback([&] {
    // The layout's enabled state tells the order: it is still enabled if the callback runs before
    // the close begins.
    journal.push_back(dialog->getLayout()->isEnabled() ? "sure while open" : "sure after close");
  });
  for (int question = 0; question < 2; ++question) {
    dialog->updateData(eButtonNumYesNo, "Leave?", "");
    dialog->show();
    game.stepSeconds(0.6f);
    ASSERT_TRUE(game.tapNode("yes"));
    game.stepSeconds(0.7f);
    EXPECT_FALSE(dialog->isVisible());
  }
  // The callback was set only once, so two entries show that closing does not drop it.
  EXPECT_EQ(take(), (std::vector<std::string>{"sure while open", "sure while open"}));

  dialog->updateData(eButtonNumYesNo, "Leave?", "");
  dialog->show();
  game.stepSeconds(0.6f);
  ASSERT_TRUE(game.tapNode("no"));
  game.stepSeconds(0.7f);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(take().empty()) << "no closes without the sure callback";
}

TEST_F(GameDialogsTest, WhileShownATapAnywhereOutsideTheLayoutReachesNothingBelowIt) {
  // Put at z-order 1 under the dialog's 100, this button records any touch the dialog lets
  // through.
  VoButton* below = VoButton::create("game/popup/ok.png");
  below->setPosition(100.f, 100.f);
  below->setOnClick([this](Node*, VoTouchEvent*) { journal.push_back("below"); });
  game.runningScene()->addChild(below, 1);
  PopDialog* dialog = addPopDialog();
  // A step before the tap lets the new nodes enter the frame. The tap itself also proves that the
  // button works, without which the later empty journal would mean nothing.
  game.step();
  game.tapAt(Vec2(100.f, 100.f));
  game.step();
  EXPECT_EQ(take(), std::vector<std::string>{"below"}) << "a hidden dialog takes no touch";

  dialog->updateData(eButtonNumClose, "message", "");
  dialog->show();
  game.stepSeconds(0.6f);
  game.tapAt(Vec2(100.f, 100.f));
  // The second point is far from the button and serves the last check, that a tap beside the
  // layout leaves the dialog open.
  game.tapAt(Vec2(1300.f, 700.f));
  game.step();
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(dialog->isShown()) << "a tap outside does not close it";
}

TEST_F(GameDialogsTest, APopupAnswersOnceItHasPoppedInAndThenPopsOutAndGoes) {
  for (kPopupType kind : {kPopupTypeYesNo, kPopupTypeOk}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    BasePopup* popup = BasePopup::create(game.runningScene(), kind);
    ASSERT_NE(popup, nullptr);
    KuModalDialogEx* dialog = popup->getDialog();
    EXPECT_EQ(dialog->getParent(), game.runningScene());
    EXPECT_EQ(dialog->getLocalZOrder(), 99999);
    VoLayerJson* layout = popup->getLayout();
    const bool yesNo = kind == kPopupTypeYesNo;
    for (const char* name : {"yes", "no", "back"}) EXPECT_EQ(layout->getSubNode(name)->isVisible(), yesNo) << name;
    EXPECT_EQ(layout->getSubNode("ok")->isVisible(), !yesNo);
    popup->setOnYesClick([this](Node*, VoTouchEvent*) { journal.push_back("yes"); });
    popup->setOnOKClick([this](Node*, VoTouchEvent*) { journal.push_back("ok"); });
    popup->setOnNoClick([this](Node*, VoTouchEvent*) { journal.push_back("no"); });
    // The popup removes its dialog from the scene at the end. This extra reference keeps the
    // dialog alive so that its parent can still be read, and it is given back below.
    dialog->retain();

    popup->show();
    EXPECT_FALSE(VoUtils::isEffectPlaying(Common::sound.playRecords.at("Common:popup")->audioId))
        << "the pop-up shows without its sound";
    // Clears the sounds asked for by show(), so the later check finds only the sound of the
    // button.
    game.clearAsked();
    game.step();
    VoSprite* answer = layout->getSubSprite(yesNo ? "yes" : "ok");
    EXPECT_FALSE(answer->isEnabled()) << "not before the board has popped in";
    // The result is not checked, since this tap comes too early and is expected to do nothing.
    game.tapNode(yesNo ? "yes" : "ok");
    game.step();
    EXPECT_TRUE(take().empty());
    game.stepSeconds(0.4f);
    EXPECT_TRUE(answer->isEnabled());
    ASSERT_TRUE(game.tapNode(yesNo ? "yes" : "ok"));
    // The answer is in the journal before any further step, so it comes with the tap and not at
    // the end of the closing animation.
    EXPECT_EQ(take(), std::vector<std::string>{yesNo ? "yes" : "ok"});
    EXPECT_TRUE(game.wasSoundAsked("Common:button"));
    game.stepSeconds(0.25f);
    EXPECT_TRUE(dialog->isVisible()) << "the board pops out first";
    // After 0.25 s the board is still leaving; 1.25 s after the tap the dialog must be out of the
    // scene.
    game.stepSeconds(1.f);
    EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog removed itself";
    dialog->release();
  }
}

TEST_F(GameDialogsTest, ThePopupsBackKeyAnswersNoOnceTheButtonsTakeTaps) {
  BasePopup* popup = BasePopup::create(game.runningScene(), kPopupTypeYesNo);
  popup->setOnNoClick([this](Node* node, VoTouchEvent* event) {
    // The back key calls the same callback with two null pointers, so a handler must not use
    // either one unchecked.
    journal.push_back(node || event ? "no from a tap" : "no from the back key");
  });
  popup->show();
  // The wait matters: the key answers only once the buttons take taps.
  game.stepSeconds(0.5f);
  game.pressBack();
  game.step();
  EXPECT_EQ(take(), std::vector<std::string>{"no from the back key"});
}

TEST_F(GameDialogsTest, ThePopupsTextIsWrappedWithinItsBoardAndAKeyAlwaysGivesTheNotFoundText) {
  BasePopup* popup = BasePopup::create(game.runningScene(), kPopupTypeOk);
  engine::Label* text = popup->getLayout()->getSubLabel("text");
  popup->setText("<color=00ff00>Well</color> done");
  EXPECT_EQ(text->getString(), "Well done");
  // The wrap width is three quarters of the parent's width, so a parent 400 wide would wrap the
  // text at 300.
  EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 0.75f * text->getParent()->getContentSize().width);
  popup->setTextByKey("common", "great");
  EXPECT_EQ(text->getString(), "not found message");
  popup->setSpriteShow("back");
  EXPECT_TRUE(popup->getLayout()->getSubNode("back")->isVisible());
  // Without a parent node no popup is made, and callers get null.
  EXPECT_EQ(BasePopup::create(nullptr, kPopupTypeOk), nullptr);
}

TEST_F(GameDialogsTest, ATipClosesOnItsButtonsOrTheBackKeyAndBringsBackTheBannerItHid) {
  constexpr int kBannerVisibleQuery = 36;
  constexpr int kHideBanner = 13;
  constexpr int kShowBanner = 12;
  VoUtils::start();
  // The answer must be in place before the tip enters the scene, because the tip asks for the
  // banner's state and hides a visible banner.
  JavaBridge::setAnswer(kBannerVisibleQuery, "Y");
  TipDialog* tip = TipDialog::create("game/json/p106_popup.json");
  ASSERT_NE(tip, nullptr);
  tip->setOnCloseCallBack([this](TipDialog*) { journal.push_back("close"); });
  tip->setOnOkCallBack([this](TipDialog*) { journal.push_back("ok"); });
  game.runningScene()->addChild(tip, 100);
  EXPECT_NE(JavaBridge::lastRequest(kHideBanner), nullptr);
  VoSprite* no = tip->getLayerJson()->getSubSprite("no");
  EXPECT_EQ(no->getTag(), TipDialog::kCloseButtonTag);
  // Keeps the tip alive past its own removal, so that its parent can be checked.
  tip->retain();

  game.clearAsked();
  tip->show(KuModalDialogAnimationTypeZoom);
  EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
  game.stepSeconds(0.6f);
  // From here the platform reports the banner as hidden, which is what the tip's hide request
  // would have led to. Clearing the requests then makes sure that the show request comes from the
  // close.
  JavaBridge::setAnswer(kBannerVisibleQuery, "N");
  JavaBridge::clearRequests();
  game.pressBack();
  game.step();
  EXPECT_EQ(take(), std::vector<std::string>{"close"}) << "the back key clicks the close sprite";
  EXPECT_TRUE(game.wasSoundAsked("Common:close"));
  // The close sprite stops taking clicks at once, so a second press during the animation cannot
  // run the callback again.
  EXPECT_FALSE(no->isClickAble());
  EXPECT_NE(JavaBridge::lastRequest(kShowBanner), nullptr);
  game.stepSeconds(0.8f);
  EXPECT_EQ(tip->getParent(), nullptr);
  tip->release();

  // A layout that cannot be loaded gives null and not an empty tip.
  EXPECT_EQ(TipDialog::create("game/json/no_such_tip.json"), nullptr);
}

}  // namespace
