/*
 * Checks the show and close animations of KuModalDialogEx by type number, along with its mask,
 * sounds and buttons that pop in. The fixture wraps a small content layer of known place and scale
 * in a dialog, and two callbacks note in a journal when a show or close animation has ended. Tests
 * call show or close, step the clock to a chosen moment and compare the content with its saved
 * state. Most expected values are derived from the constants below, so changing one moves the
 * whole table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/KuModalDialogEx.h"
#include "support/GameHarness.h"

namespace {

using engine::Vec2;
using test_support::GameHarness;

// A scale other than 1 separates types that multiply the saved scale from those that set a fixed
// one.
constexpr float kSavedScale = 0.8f;
const Vec2 kHome(600.f, 300.f);
constexpr float kContentHeight = 100.f;
constexpr float kWindowHeight = 768.f;

// A dialog over a 200 x 100 content layer at (600, 300), scaled 0.8 before the dialog saved its
// scale, with one picture in it whose opacity shows the content's fades.
class ModalDialogExTest : public ::testing::Test {
 protected:
  // Builds a fresh dialog and points the fixture's fields at it, so the old pointers must not be
  // used after a second call. The content gets its place and scale before create, because the
  // dialog saves them there. The scene owns the dialog, and removing it from its parent lets it
  // go.
  KuModalDialogEx* makeDialog() {
    content = VoLayer::create();
    content->setContentSize(engine::Size(200.f, kContentHeight));
    content->setPosition(kHome);
    content->setScale(kSavedScale);
    face = VoSprite::create("game/popup/icon.png", true);
    content->addChild(face);
    dialog = KuModalDialogEx::create(content, false);
    dialog->setOnDialogShown([this](KuModalDialog*) { journal.push_back("shown"); });
    dialog->setOnDialogCloseDone([this](KuModalDialog*) { journal.push_back("closeDone"); });
    game.runningScene()->addChild(dialog, 99999);
    return dialog;
  }

  // Hands over the journal and empties it, so each check covers only the events since the last
  // one.
  std::vector<std::string> take() { return std::exchange(journal, {}); }
  int mask() const { return dialog->getMaskLayer()->getOpacity(); }

  GameHarness game;
  KuModalDialogEx* dialog = nullptr;
  VoLayer* content = nullptr;
  VoSprite* face = nullptr;
  std::vector<std::string> journal;
};

// The expected state right after show and the time the mask takes to fade for that type.
struct ShowCase {
  int type;
  // Right after the call, before the first frame.
  float startScaleX, startScaleY;
  Vec2 startPosition;
  float maskDuration;
};

TEST_F(ModalDialogExTest, EveryShowTypeStartsFromItsOwnPlaceAndEndsShownAtTheSavedState) {
  const float s = kSavedScale;
  // Types 6 and 7 start just outside the window: 768 + 100 / 2 + 10 = 828 above and -100 / 2 - 10
  // = -60 below. Type 8 starts at 0.3 x 0.8 = 0.24 wide and 0.05 x 0.8 = 0.04 high.
  const ShowCase cases[] = {
      {1, 0.5f * s, 0.5f * s, kHome, 0.5f},
      {2, 0.5f * s, 0.5f * s, kHome, 0.5f},
      {3, s, s, kHome, 0.3f},
      {4, 0.f, 0.f, kHome, 0.5f},
      {5, 1.5f * s, 1.5f * s, kHome, 0.2f},
      {6, s, s, Vec2(kHome.x, kWindowHeight + kContentHeight / 2 + 10), 0.5f},
      {7, s, s, Vec2(kHome.x, -kContentHeight / 2 - 10), 0.5f},
      {8, 0.3f * s, 0.05f * s, kHome, 0.4f},
      {9, s, s, kHome, 0.5f},
      {10, s, s, kHome, 0.5f},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE("show type " + std::to_string(c.type));
    makeDialog();
    game.clearAsked();
    dialog->show(c.type);
    EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
    // The content stays hidden until the first frame of the animation, so the starting state must
    // be read without stepping.
    EXPECT_FALSE(content->isVisible());
    EXPECT_NEAR(content->getScaleX(), c.startScaleX, 1e-4f);
    EXPECT_NEAR(content->getScaleY(), c.startScaleY, 1e-4f);
    EXPECT_NEAR(content->getPositionX(), c.startPosition.x, 1e-3f);
    EXPECT_NEAR(content->getPositionY(), c.startPosition.y, 1e-3f);
    EXPECT_FLOAT_EQ(dialog->getMaskDuration(), c.maskDuration);
    // By 0.6 s each type in the table has finished and put the content back to its saved state.
    game.stepSeconds(0.6f);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(take(), std::vector<std::string>{"shown"});
    EXPECT_TRUE(content->isVisible());
    EXPECT_NEAR(content->getScaleX(), s, 1e-4f);
    EXPECT_NEAR(content->getScaleY(), s, 1e-4f);
    EXPECT_NEAR(content->getPositionX(), kHome.x, 1e-3f);
    EXPECT_NEAR(content->getPositionY(), kHome.y, 1e-3f);
    EXPECT_EQ(face->getDisplayedOpacity(), 255);
    dialog->removeFromParent();
  }
}

// The expected state when the close animation has ended but the dialog itself is still visible.
struct CloseCase {
  int type;
  bool visible;
  float scaleX, scaleY;
  Vec2 position;
  int faceOpacity;
};

TEST_F(ModalDialogExTest, EveryCloseTypeEndsInItsOwnStateBeforeTheDialogHides) {
  const float s = kSavedScale;
  // Type 2 ends at a plain 0.5 and not at 0.5 x 0.8 = 0.4. Types 6 and 7 only move the content
  // away and leave it visible and opaque.
  const CloseCase cases[] = {
      {1, false, 0.1f * s, 0.1f * s, kHome, 0},
      {2, false, 0.5f, 0.5f, kHome, 0},
      {3, false, s, s, kHome, 0},
      {4, false, 0.f, 0.f, kHome, 0},
      {5, false, 1.5f * s, 1.5f * s, kHome, 0},
      {6, true, s, s, Vec2(kHome.x, kWindowHeight + kContentHeight / 2 + 10), 255},
      {7, true, s, s, Vec2(kHome.x, -kContentHeight / 2 - 10), 255},
      {8, true, 0.3f * s, 0.05f * s, kHome, 0},
      {9, false, s, s, kHome, 0},
      {10, false, s, s, kHome, 255},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE("close type " + std::to_string(c.type));
    makeDialog();
    // Type 10 has the content in place within 0.1 s, which keeps the opening animation out of the
    // close being measured.
    dialog->show(10);
    game.stepSeconds(0.1f);
    take();
    game.clearAsked();
    dialog->close(c.type);
    EXPECT_TRUE(game.wasSoundAsked("Common:close"));
    // The check falls in a narrow gap: at 0.55 s the content's animation is done, and by 0.65 s
    // the dialog has hidden itself.
    game.stepSeconds(0.55f);
    EXPECT_EQ(take(), std::vector<std::string>{"closeDone"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(content->isVisible(), c.visible);
    EXPECT_NEAR(content->getScaleX(), c.scaleX, 1e-4f);
    EXPECT_NEAR(content->getScaleY(), c.scaleY, 1e-4f);
    EXPECT_NEAR(content->getPositionX(), c.position.x, 1e-3f);
    EXPECT_NEAR(content->getPositionY(), c.position.y, 1e-3f);
    EXPECT_EQ(face->getDisplayedOpacity(), c.faceOpacity);
    game.stepSeconds(0.1f);
    EXPECT_FALSE(dialog->isVisible());
    dialog->removeFromParent();
  }
}

TEST_F(ModalDialogExTest, AShowThatDoesNotFadeInAfterAFadingCloseShowsAnOpaqueContent) {
  for (int type : {4, 6, 7, 10}) {
    SCOPED_TRACE("show type " + std::to_string(type));
    makeDialog();
    dialog->show(1);
    game.stepSeconds(0.6f);
    dialog->close(1);
    game.stepSeconds(0.7f);
    // Makes sure the first close really left the content transparent; otherwise the check after
    // the second show would prove nothing.
    ASSERT_EQ(face->getDisplayedOpacity(), 0);
    dialog->show(type);
    game.stepSeconds(0.6f);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(face->getDisplayedOpacity(), 255);
    dialog->removeFromParent();
  }
}

TEST_F(ModalDialogExTest, AShowTypeOutsideTheTableShowsTheContentAtOnceSoTheDialogCanBeUsedAndClosed) {
  // The table runs from 1 to 10, so these values lie just below it, just above it and in the
  // negative range.
  for (int type : {0, 11, -3}) {
    SCOPED_TRACE("show type " + std::to_string(type));
    makeDialog();
    dialog->show(type);
    game.step();
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(take(), std::vector<std::string>{"shown"});
    // The mask fades in even for an unknown type, and it has reached its full opacity of 150 by
    // now.
    game.stepSeconds(1.6f);
    EXPECT_EQ(mask(), 150);
    dialog->close(-1);
    game.stepSeconds(0.7f);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(take().empty()) << "a close of an unknown type runs no close animation";
    dialog->removeFromParent();
  }
}

TEST_F(ModalDialogExTest, ACloseTypeOutsideTheTableAnimatesNothingAndTheDialogStillHides) {
  makeDialog();
  dialog->show(3);
  game.stepSeconds(0.5f);
  take();
  // An unknown close type neither moves the content nor calls the close callback, yet the dialog
  // hides after the same delay as for a known type.
  dialog->close(42);
  game.stepSeconds(0.55f);
  EXPECT_TRUE(content->isVisible());
  EXPECT_NEAR(content->getScaleX(), kSavedScale, 1e-4f);
  EXPECT_TRUE(take().empty());
  game.stepSeconds(0.1f);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ModalDialogExTest, TheMaskDimsOnlyAfterTheShowTypesDelayAndClearsOverItOnClose) {
  makeDialog();
  dialog->show(3);
  // Type 3 keeps the mask clear at 0.25 s, has it partly dimmed at 0.8 s and fully dimmed at 1.4
  // s.
  game.stepSeconds(0.25f);
  EXPECT_EQ(mask(), 0);
  game.stepSeconds(0.55f);
  EXPECT_GT(mask(), 0);
  EXPECT_LT(mask(), 150);
  game.stepSeconds(0.6f);
  EXPECT_EQ(mask(), 150);

  // A show while visible only starts the delayed fade again.
  dialog->show(5);
  // Type 5 would have set a mask duration of 0.2 s, so the unchanged 0.3 s shows that the second
  // call was not taken as a new show.
  EXPECT_EQ(dialog->getShowType(), 3);
  EXPECT_FLOAT_EQ(dialog->getMaskDuration(), 0.3f);
  EXPECT_EQ(mask(), 150);
  game.stepSeconds(1.4f);
  EXPECT_EQ(mask(), 150);
  take();

  // The close fades over the duration type 3 set, not the 0.5 s of a new dialog.
  dialog->close(-1);
  // The mask is still fading at 0.2 s and clear at 0.32 s, which fits a duration of 0.3 s but not
  // one of 0.5 s.
  game.stepSeconds(0.2f);
  EXPECT_GT(mask(), 0);
  game.stepSeconds(0.12f);
  EXPECT_EQ(mask(), 0);
}

TEST_F(ModalDialogExTest, CloseBeforeTheFirstShowOrDuringAnotherCloseDoesNothing) {
  makeDialog();
  game.clearAsked();
  // A dialog that was never shown has nothing to close, so no sound, callback or animation may
  // follow.
  dialog->close(1);
  game.stepSeconds(0.7f);
  EXPECT_FALSE(game.wasSoundAsked("Common:close"));
  EXPECT_TRUE(take().empty());

  dialog->show(10);
  game.step();
  take();
  dialog->close(1);
  game.stepSeconds(0.1f);
  // The second close comes 0.1 s into the first. Type 1 hides the content at its end while type 6
  // leaves it visible, so the final visibility tells which one ran.
  dialog->close(6);
  game.stepSeconds(0.5f);
  EXPECT_EQ(take(), std::vector<std::string>{"closeDone"});
  EXPECT_FALSE(content->isVisible()) << "the second close must not restart with type 6";
}

TEST_F(ModalDialogExTest, WithoutSoundsNothingPlaysButTypeTenStillSilencesTheLastPopUp) {
  makeDialog();
  // A pop-up sound started from elsewhere must be playing first, so that its end can be put down
  // to the type 10 show.
  const int earlier = Common::sound.play("Common:popup");
  ASSERT_GE(earlier, 0);
  ASSERT_TRUE(VoUtils::isEffectPlaying(earlier));
  dialog->soundEnabled = false;
  game.clearAsked();
  dialog->show(10);
  EXPECT_FALSE(game.wasSoundAsked("Common:popup"));
  // Type 10 stops the last pop-up sound even when the dialog's own sounds are off, and its record
  // must then count as finished.
  EXPECT_FALSE(VoUtils::isEffectPlaying(earlier));
  EXPECT_EQ(Common::sound.playRecords.at("Common:popup")->state, ConParam::kFinished);
  game.step();
  dialog->close(3);
  game.stepSeconds(0.7f);
  EXPECT_FALSE(game.wasSoundAsked("Common:close"));
}

TEST_F(ModalDialogExTest, TypeTenSilencesThePopUpItAskedForAndTheCloseSoundItAskedFor) {
  makeDialog();
  game.clearAsked();
  dialog->show(10);
  EXPECT_TRUE(game.wasSoundAsked("Common:popup"));
  // The sound is asked for and then stopped within the same call, so no step is needed between the
  // two checks.
  EXPECT_FALSE(VoUtils::isEffectPlaying(Common::sound.playRecords.at("Common:popup")->audioId));
  game.step();
  dialog->close(10);
  EXPECT_TRUE(game.wasSoundAsked("Common:close"));
  EXPECT_FALSE(VoUtils::isEffectPlaying(Common::sound.playRecords.at("Common:close")->audioId));
}

// A restaurant-style pop-up: it runs the initialisation itself and never sets an interval.
class OwnInitDialog : public KuModalDialogEx {
 public:
  // Calls init directly instead of the base class's create, so the button interval stays at 0 and
  // not at the 0.2 s that create gives.
  static OwnInitDialog* create(VoBase* content) {
    auto* dialog = new OwnInitDialog();
    dialog->init(content, false);
    dialog->autorelease();
    return dialog;
  }
};

TEST_F(ModalDialogExTest, NamedButtonsPopInOneAfterAnotherAndAllAtOnceWithoutAnInterval) {
  for (bool ownInit : {false, true}) {
    SCOPED_TRACE(ownInit ? "own initialisation" : "made by create");
    VoLayerJson* document = VoLayerJson::create("game/json/p106_popup.json");
    ASSERT_NE(document, nullptr);
    KuModalDialogEx* popup = ownInit ? OwnInitDialog::create(document) : KuModalDialogEx::create(document, false);
    EXPECT_FLOAT_EQ(popup->getAddButtonInterval(), ownInit ? 0.f : 0.2f);
    popup->addAniButton("yes");
    // A name the document lacks must not break the row, but it still takes up a place in the
    // order.
    popup->addAniButton("missing");
    popup->addAniButton("no");
    game.runningScene()->addChild(popup);
    popup->show(10);
    VoSprite* yes = document->getSubSprite("yes");
    VoSprite* no = document->getSubSprite("no");
    EXPECT_FLOAT_EQ(yes->getScale(), 0.f);
    EXPECT_FLOAT_EQ(no->getScale(), 0.f);
    // "yes" is first and starts at 0.2 s either way, so at 0.25 s it has begun to grow.
    game.stepSeconds(0.25f);
    EXPECT_GT(yes->getScale(), 0.f);
    // "no" is third in the list: 0.2 + 2 x 0.2 s with the interval, 0.2 s without.
    EXPECT_EQ(no->getScale() > 0.f, ownInit);
    // At 1.05 s even the last button, which starts at 0.6 s, must have reached its full size.
    game.stepSeconds(0.8f);
    EXPECT_FLOAT_EQ(yes->getScale(), 1.f);
    EXPECT_FLOAT_EQ(no->getScale(), 1.f);
    popup->removeFromParent();
  }
}

TEST_F(ModalDialogExTest, ADialogWithoutContentIsNotMade) {
  EXPECT_EQ(KuModalDialogEx::create(nullptr, false), nullptr);
}

TEST_F(ModalDialogExTest, AContentThatIsNoLayoutDocumentPopsInNoButtons) {
  makeDialog();
  dialog->addAniButton("face");
  // The name matches the requested button, yet the picture must keep its scale of 1, because
  // buttons are looked up only in a layout document.
  face->setName("face");
  dialog->show(10);
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(face->getScale(), 1.f);
}

}  // namespace
