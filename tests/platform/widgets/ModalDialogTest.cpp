/*
 * Drives a modal dialog through its states: hidden and disabled after creation, showing while the
 * animation runs, shown, then closed and either hidden or removed. Callbacks and buttons write to
 * a journal, which take() returns and empties, so a check sees what happened since the previous
 * one. The animations need frames, hence the stepping between a call to show or close and the
 * check of its final state. Other tests cover who receives the back key and touches while the
 * dialog is up.
 */
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "platform/KuModalDialog.h"
#include "tests/platform/widgets/WidgetTestSupport.h"

namespace widget_test {
namespace {

// The content is a 100 x 100 framework layer, lower-left corner at (150, 100) of the window.
class ModalDialogTest : public WidgetTest {
 public:
  // Builds a dialog over new content and attaches it without showing it. The member content is
  // replaced on each call, so buttons for this dialog must be added afterwards. The high z order
  // puts it in front of the toolbars the tests place in the scene.
  KuModalDialog* addDialog(bool removeOnClose = false, engine::Node* parent = nullptr) {
    content = VoLayer::create();
    content->setContentSize(Size(100, 100));
    content->setPosition(Vec2(150, 100));
    KuModalDialog* dialog = KuModalDialog::create(content, removeOnClose);
    // The callbacks are set before the dialog enters the scene and write to the fixture's journal,
    // which makes their number and order checkable.
    dialog->setOnDialogClose([this](KuModalDialog*) { journal.push_back("closed"); });
    dialog->setOnDialogShown([this](KuModalDialog*) { journal.push_back("shown"); });
    (parent ? parent : scene)->addChild(dialog, 99999);
    return dialog;
  }

  // A content button journalled as "button:<tag>".
  VoButton* contentButton(int tag, const Vec2& at = Vec2(50, 50)) {
    // The position is relative to the content: the default (50, 50) lies at (200, 150) in the
    // window.
    VoButton* button = VoButton::create("plate.png");
    button->setTag(tag);
    button->setPosition(at);
    button->setOnClick([this, tag](engine::Node*, VoTouchEvent*) {
      journal.push_back("button:" + std::to_string(tag));
    });
    content->addChild(button);
    return button;
  }

  // Content of the dialog made last; null until a test creates one.
  VoLayer* content = nullptr;
};

TEST_F(ModalDialogTest, ShowFadesTheMaskInAndEndsInTheShownState) {
  KuModalDialog* dialog = addDialog();
  // Before the first show the dialog is in the tree but invisible, its content takes no input and
  // its mask is fully transparent.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(content->isEnabled());
  EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0);

  dialog->show(KuModalDialogAnimationTypeZoom);
  // The state changes with the call itself, and the content is enabled at once, not at the end of
  // the animation. The shown state and its callback follow after the frames below.
  EXPECT_TRUE(dialog->isShowing());
  EXPECT_FALSE(dialog->isShown());
  EXPECT_TRUE(content->isEnabled());
  gfx.stepSeconds(0.6f);
  EXPECT_TRUE(dialog->isShown());
  EXPECT_TRUE(content->isVisible());
  EXPECT_FLOAT_EQ(content->getScale(), 1.f);
  // The mask stops at 150 of 255, so the scene stays visible but dimmed.
  EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 150);
  EXPECT_EQ(take(), Journal{"shown"});
}

TEST_F(ModalDialogTest, ContentIsDisabledUntilShownAndThenGetsBackTheStateItHad) {
  content = VoLayer::create();
  VoButton* on = VoButton::create("plate.png");
  VoButton* off = VoButton::create("plate.png");
  // Switched off before the dialog takes over the content, so this is the state it has to
  // remember. Enabling the content's children wholesale on show would turn this button on by
  // mistake.
  off->setEnabled(false);
  content->addChild(on);
  content->addChild(off);
  KuModalDialog* dialog = KuModalDialog::create(content, false);
  scene->addChild(dialog);
  EXPECT_FALSE(on->isEnabled());
  dialog->show(1);
  EXPECT_TRUE(content->isEnabled());
  EXPECT_TRUE(on->isEnabled());
  EXPECT_FALSE(off->isEnabled());
  // No frame has passed since the show, so this also closes a dialog whose opening is still
  // running.
  dialog->close(1);
  EXPECT_FALSE(on->isEnabled());
}

TEST_F(ModalDialogTest, ShowOnAVisibleDialogStartsNothing) {
  KuModalDialog* dialog = addDialog();
  dialog->show(1);
  gfx.stepSeconds(0.6f);
  EXPECT_EQ(take(), Journal{"shown"});
  // A second show with another type must change neither the stored type nor the state, and the
  // frames after it must not report "shown" again.
  dialog->show(2);
  EXPECT_EQ(dialog->getShowType(), 1);
  EXPECT_TRUE(dialog->isShown());
  gfx.stepSeconds(0.6f);
  EXPECT_TRUE(take().empty());
}

TEST_F(ModalDialogTest, ShowOfAnUnknownTypeDimsButLeavesTheContentHidden) {
  KuModalDialog* dialog = addDialog();
  // Type 0 has no content animation, and the end of that animation is what leads to the shown
  // state. So the dialog remains in the showing state, with the mask at full strength and no
  // callback, however long the frames run.
  dialog->show(0);
  gfx.stepSeconds(1.f);
  EXPECT_TRUE(dialog->isShowing());
  EXPECT_FALSE(dialog->isShown());
  EXPECT_FALSE(content->isVisible());
  EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 150);
  EXPECT_TRUE(take().empty());
}

TEST_F(ModalDialogTest, CloseRunsOncePerShowAndHidesOrRemovesTheDialog) {
  for (bool removeOnClose : {false, true}) {
    KuModalDialog* dialog = addDialog(removeOnClose);
    // With removeOnClose the dialog leaves its parent by itself. The extra reference keeps the
    // pointer valid for the checks that follow and is given back at the end of the loop.
    dialog->retain();
    dialog->show(2);
    gfx.stepSeconds(0.6f);
    take();
    dialog->close(-1);
    // The second close must be ignored. "closed" is journalled during the first call, before any
    // frame of the closing animation, and the content is disabled just as early.
    dialog->close(-1);
    EXPECT_EQ(take(), Journal{"closed"});
    EXPECT_FALSE(content->isEnabled());
    gfx.stepSeconds(0.65f);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->getMaskLayer()->getOpacity(), 0);
    // Removal comes slightly after hiding: the dialog is already invisible after 0.65 s, and its
    // parent is checked a tenth of a second later.
    gfx.stepSeconds(0.1f);
    EXPECT_EQ(dialog->getParent() == nullptr, removeOnClose);
    if (!removeOnClose) {
      // A dialog that stayed can be shown again.
      dialog->show(2);
      gfx.stepSeconds(0.6f);
      EXPECT_TRUE(dialog->isShown());
      EXPECT_EQ(take(), Journal{"shown"});
      // Takes the kept dialog out of the scene so that the second pass starts without it.
      dialog->removeFromParent();
    }
    dialog->release();
  }
}

TEST_F(ModalDialogTest, CloseAnimationFollowsTheTypeAndMinusOneMeansTheShowType) {
  struct Case {
    int showType;
    int closeType;
    float endScale;
  };
  // The springy close shrinks to a tenth of the saved scale, the back-eased one to 0.5.
  const Case cases[] = {{2, -1, 0.5f}, {1, -1, 0.1f}, {1, 2, 0.5f}, {2, 1, 0.1f}};
  for (const Case& c : cases) {
    KuModalDialog* dialog = addDialog();
    dialog->show(c.showType);
    gfx.stepSeconds(0.6f);
    dialog->close(c.closeType);
    // Stops when the content has just been hidden but still has its final scale, which is the
    // value under test.
    gfx.stepSeconds(0.55f);
    EXPECT_NEAR(content->getScale(), c.endScale, 1e-3) << c.showType << " " << c.closeType;
    EXPECT_FALSE(content->isVisible());
    dialog->removeFromParent();
  }
}

TEST_F(ModalDialogTest, BackKeyClicksTheContentsBackButtonOrClosesTheDialog) {
  struct Case {
    std::vector<int> tags;
    int disabledTag;
    Journal expected;
    bool stillShown;
  };
  // 3103 goes before 3104, whatever the order they were added in. A disabled 3103 uses up the key:
  // neither 3104 is clicked nor the dialog closed. Tag 7 is no back button, so the dialog closes
  // as it does with no buttons at all. A disabledTag of 0 means that none is switched off.
  const Case cases[] = {
      {{}, 0, {"closed"}, false},
      {{3104}, 0, {"button:3104"}, true},
      {{3104, 3103}, 0, {"button:3103"}, true},
      {{3104, 3103}, 3103, {}, true},
      {{7}, 0, {"closed"}, false},
  };
  for (const Case& c : cases) {
    KuModalDialog* dialog = addDialog();
    for (int tag : c.tags) contentButton(tag);
    dialog->show(2);
    gfx.stepSeconds(0.6f);
    if (c.disabledTag) {
      static_cast<VoButton*>(content->getChildByTag(c.disabledTag))->setEnabled(false);
    }
    take();
    gfx.pressBack();
    EXPECT_EQ(take(), c.expected) << c.tags.size();
    // Closing disables the content at once, so its enabled state tells whether the dialog is still
    // up without waiting for the animation.
    EXPECT_EQ(content->isEnabled(), c.stillShown);
    dialog->removeFromParent();
    // The time of the last accepted back key is shared by the toolbars and survives the dialog.
    // Without this pause the next case's key would fall within the 800 ms guard.
    advanceMs(1000);
  }
}

TEST_F(ModalDialogTest, DialogsBackKeyWinsOverTheScenesToolbarWhileVisible) {
  KuToolbar* toolbar = addToolbar("scene", 1);
  plate(toolbar, 3103);
  KuModalDialog* dialog = addDialog();
  dialog->show(1);
  gfx.stepSeconds(0.6f);
  take();
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"closed"});
  // One second of frames finishes the closing and outlasts the back key's guard, so the next key
  // can reach the scene's toolbar.
  gfx.stepSeconds(1.f);
  EXPECT_FALSE(dialog->isVisible());
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"scene:3103"});
}

TEST_F(ModalDialogTest, KeyEscapeCloseAddsOneToolbarAndCanBeSwitchedOff) {
  KuModalDialog* dialog = addDialog();
  auto toolbars = [dialog]() {
    int count = 0;
    // Adds 1 for a child that is a toolbar and 0 for another, so a second toolbar from a repeated
    // setKeyEscapeClose(true) would show up.
    for (engine::Node* child : dialog->getChildren()) count += dynamic_cast<KuToolbar*>(child) != nullptr;
    return count;
  };
  EXPECT_EQ(toolbars(), 1);
  dialog->setKeyEscapeClose(true);
  EXPECT_EQ(toolbars(), 1);
  // The negative order puts the toolbar behind the dialog's children of order 0 and above.
  EXPECT_EQ(dialog->getBackKeyToolbar()->getLocalZOrder(), -1);
  dialog->setKeyEscapeClose(false);
  EXPECT_EQ(toolbars(), 0);
  EXPECT_EQ(dialog->getBackKeyToolbar(), nullptr);
  dialog->show(2);
  gfx.stepSeconds(0.6f);
  take();
  // With its toolbar gone the dialog no longer reacts to the key and stays shown.
  gfx.pressBack();
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(dialog->isShown());
}

TEST_F(ModalDialogTest, TouchOutsideTheContentNeverReachesWhatLiesBelow) {
  // A scene button under the dialog, outside the content.
  KuToolbar* toolbar = addToolbar("scene", 1);
  // The content spans 150 to 250 across and 100 to 200 up, so a tap at (50, 50) misses it and
  // would hit this button if the dialog let it through.
  plate(toolbar, 5, Vec2(50, 50));
  KuModalDialog* dialog = addDialog();
  contentButton(6, Vec2(50, 50));
  dialog->show(2);
  gfx.stepSeconds(0.6f);
  take();

  gfx.tap(1, Vec2(50, 50));
  EXPECT_TRUE(take().empty()) << "no click callback: swallowed";
  EXPECT_TRUE(dialog->isShown());

  int outside = 0;
  dialog->setOnClickOutside([&outside](engine::Node*, VoTouchEvent*) { ++outside; });
  gfx.tap(1, Vec2(50, 50));
  EXPECT_EQ(outside, 1);
  gfx.tap(1, Vec2(200, 150));
  EXPECT_EQ(take(), Journal{"button:6"}) << "inside the content the content takes it";
  EXPECT_EQ(outside, 1);

  // Switching this off also silences the click callback: the counter stays at 1, yet the touch is
  // still swallowed.
  dialog->setClickOutsideClose(false);
  gfx.tap(1, Vec2(50, 50));
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(outside, 1);

  // Now the same tap closes the dialog. It still does not reach the scene button, because "closed"
  // is the sole entry.
  dialog->setClickOutsideClose(true);
  gfx.tap(1, Vec2(50, 50));
  EXPECT_EQ(take(), Journal{"closed"});
  gfx.stepSeconds(0.7f);
  EXPECT_FALSE(dialog->isVisible());
  gfx.tap(1, Vec2(50, 50));
  EXPECT_EQ(take(), Journal{"scene:5"}) << "a hidden dialog lets touches through";
}

TEST_F(ModalDialogTest, MaskCoversTheWindowWhereverTheDialogStandsAtEveryShow) {
  engine::Node* holder = engine::Node::create();
  holder->setPosition(Vec2(100, 50));
  scene->addChild(holder);
  KuModalDialog* dialog = addDialog(false, holder);
  // The second round shows that a later show places the mask correctly too. To cover the 400 x 300
  // window from a parent at (100, 50), the mask needs the opposite offset, (-100, -50).
  for (int round = 0; round < 2; ++round) {
    dialog->show(2);
    engine::LayerColor* mask = dialog->getMaskLayer();
    EXPECT_EQ(mask->getPosition(), Vec2(-100, -50)) << round;
    EXPECT_EQ(mask->getContentSize().width, 400.f);
    EXPECT_EQ(mask->getContentSize().height, 300.f);
    gfx.stepSeconds(0.6f);
    dialog->close(-1);
    gfx.stepSeconds(0.8f);
  }
}

TEST_F(ModalDialogTest, DialogWithoutContentIsNotCreated) {
  // The factory answers missing content with null, so callers have to check its result before use.
  EXPECT_EQ(KuModalDialog::create(nullptr, true), nullptr);
}

}  // namespace
}  // namespace widget_test
