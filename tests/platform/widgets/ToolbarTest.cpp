/*
 * Sends back, menu and other keys through the drawing harness and checks which toolbar reacts,
 * which of its buttons is clicked and how soon another key is accepted. The switch for the back
 * key and the time of the last accepted one are static and thus shared by the toolbars, so tests
 * that press repeatedly advance the clock in between. A key goes to the frontmost toolbar able to
 * take it, which clicks its back button and then runs its back-key callback. The remaining tests
 * cover the music button, lookup by tag and a toolbar removed during its own click.
 */
#include <string>
#include <vector>

#include "tests/platform/widgets/WidgetTestSupport.h"

namespace widget_test {
namespace {

using Key = engine::EventKeyboard::KeyCode;

class ToolbarTest : public WidgetTest {};

TEST_F(ToolbarTest, BackKeyClicksTheFirstBackButtonOf3103Then3105Then3104) {
  struct Case {
    std::vector<int> tags;
    int clicked;
  };
  // The tags are ranked 3103, 3105, 3104. The rows add the buttons in differing orders to show
  // that rank decides and not the order among the children.
  const Case cases[] = {
      {{3104, 3103}, 3103}, {{3104, 3105}, 3105}, {{3104}, 3104},
      {{3104, 3105, 3103}, 3103}, {{3105}, 3105},
  };
  for (const Case& c : cases) {
    KuToolbar* toolbar = addToolbar("bar");
    for (int tag : c.tags) plate(toolbar, tag);
    gfx.pressBack();
    EXPECT_EQ(take(), Journal{"bar:" + std::to_string(c.clicked)}) << "buttons " << c.tags.size();
    toolbar->removeFromParent();
    // A new toolbar does not reset the shared guard; the pause lets it run out before the next
    // case.
    advanceMs(1000);
  }
}

TEST_F(ToolbarTest, BackKeyIsAcceptedOnlyMoreThan800MillisecondsAfterTheLastAcceptedOne) {
  KuToolbar* toolbar = addToolbar("bar");
  plate(toolbar, 3103);
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"bar:3103"});
  // The limit is exclusive: at exactly 800 ms the key is still refused, one millisecond later it
  // passes.
  advanceMs(800);
  gfx.pressBack();
  EXPECT_TRUE(take().empty()) << "800 ms after the accepted key";
  advanceMs(1);
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"bar:3103"}) << "801 ms after the accepted key";
  // An ignored key does not restart the guard.
  advanceMs(500);
  gfx.pressBack();
  // 500 + 301 = 801 ms since the last accepted key. Had the ignored key at 500 restarted the
  // guard, just 301 ms would have passed and this key would be refused.
  advanceMs(301);
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"bar:3103"});
}

TEST_F(ToolbarTest, FrontmostToolbarTakesTheBackKeyAndBlocksTheOthersFor800Milliseconds) {
  KuToolbar* back = addToolbar("back", 1);
  KuToolbar* front = addToolbar("front", 2);
  plate(back, 3103);
  plate(front, 3104);
  // The toolbar behind has a better ranked button and a callback as well. Neither runs, because
  // the key goes to one toolbar first and ranks are compared within it.
  journalBackKey(back, "back");
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"front:3104"});
  advanceMs(801);
  front->removeFromParent();
  gfx.pressBack();
  // The button's click is reported before the back-key callback of the same toolbar.
  EXPECT_EQ(take(), (Journal{"back:3103", "back:back"}));
}

TEST_F(ToolbarTest, DisabledBackButtonSwallowsTheKeyButStillRunsTheBackKeyCallback) {
  KuToolbar* back = addToolbar("back", 1);
  KuToolbar* front = addToolbar("front", 2);
  plate(back, 3103);
  // The disabled button is not clicked, yet it still claims the key: the toolbar behind hears
  // nothing, and the key counts as accepted, so the guard starts from the current time.
  plate(front, 3103)->setEnabled(false);
  journalBackKey(front, "front");
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"front:back"});
  EXPECT_EQ(KuToolbar::s_keyBackClickedTime, VoUtils::millisecond());
}

TEST_F(ToolbarTest, ToolbarWithoutBackButtonOrCallbackLetsTheKeyPass) {
  KuToolbar* back = addToolbar("back", 1);
  // In front but with neither a back button nor a back-key callback, so it must not use up the
  // key.
  addToolbar("front", 2);
  plate(back, 3103);
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"back:3103"});
}

TEST_F(ToolbarTest, ToolbarWithOnlyABackKeyCallbackTakesTheKeyUnderTheGuard) {
  KuToolbar* back = addToolbar("back", 1);
  plate(back, 3103);
  int calls = 0;
  // Made with a callback and no buttons. Having a callback is enough to take the key away from the
  // toolbar behind.
  KuToolbar* front = KuToolbar::createBackKey([&calls]() { ++calls; });
  scene->addChild(front, 2);
  gfx.pressBack();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(take().empty());
  advanceMs(800);
  gfx.pressBack();
  // At 800 ms the key is refused here, and it is not passed on to the toolbar behind either.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(take().empty());
}

TEST_F(ToolbarTest, HiddenBackButtonIsClickedOnlyWithTheInvisibleBackKeyFlag) {
  for (bool invisibleBackKey : {false, true}) {
    KuToolbar* back = addToolbar("back", 1);
    KuToolbar* front = addToolbar("front", 2);
    plate(back, 3103);
    // Hiding the back button does not make the toolbar pass the key on; the flag decides merely
    // whether the hidden button is clicked or the key is used up without effect.
    plate(front, 3103)->setVisible(false);
    front->setInvisibleBackKey(invisibleBackKey);
    gfx.pressBack();
    // Either way the front toolbar took the key.
    EXPECT_EQ(take(), invisibleBackKey ? Journal{"front:3103"} : Journal{}) << invisibleBackKey;
    back->removeFromParent();
    front->removeFromParent();
    advanceMs(1000);
  }
}

TEST_F(ToolbarTest, HiddenToolbarOrOneOutsideTheRunningSceneHearsNoKey) {
  KuToolbar* back = addToolbar("back", 1);
  engine::Node* holder = engine::Node::create();
  scene->addChild(holder, 2);
  KuToolbar* hiddenFront = addToolbar("front", 0, holder);
  plate(back, 3103);
  plate(hiddenFront, 3103);
  // The toolbar is still marked visible itself; its parent is hidden. Visibility therefore has to
  // be judged along the whole chain of parents, or this toolbar would take the key from the one
  // behind.
  holder->setVisible(false);
  gfx.pressBack();
  EXPECT_EQ(take(), Journal{"back:3103"});

  advanceMs(1000);
  KuToolbar* detached = KuToolbar::create(VoTouchCallback());
  // It has no parent to hold it, so the test keeps a reference until the check is done.
  detached->retain();
  journalBackKey(detached, "detached");
  // With the visible toolbar gone, an entry in the journal could come from nowhere but the
  // detached one.
  back->removeFromParent();
  gfx.pressBack();
  EXPECT_TRUE(take().empty());
  detached->release();
}

TEST_F(ToolbarTest, SwitchedOffBackKeyIsIgnoredWhileTheMenuKeyStillSendsItsAction) {
  KuToolbar* toolbar = addToolbar("bar");
  plate(toolbar, 3103);
  journalBackKey(toolbar, "bar");
  KuToolbar::setBackKeyEnabled(false);
  gfx.pressBack();
  EXPECT_TRUE(take().empty());
  // An ignored key must not start the guard, or the back key might be refused right after it is
  // switched on again.
  EXPECT_EQ(KuToolbar::s_keyBackClickedTime, 0);

  gfx.pressKey(Key::KEY_MENU);
  ASSERT_NE(JavaBridge::lastRequest(16), nullptr);
  EXPECT_EQ(JavaBridge::lastRequest(16)->data, "");
  EXPECT_EQ(sentCount(16), 1);
  // The menu key has the same exclusive limit of 800 ms as the back key, although the back key is
  // switched off.
  advanceMs(800);
  gfx.pressKey(Key::KEY_MENU);
  EXPECT_EQ(sentCount(16), 1);
  advanceMs(1);
  gfx.pressKey(Key::KEY_MENU);
  EXPECT_EQ(sentCount(16), 2);

  KuToolbar::setBackKeyEnabled(true);
  // Accepted in the same millisecond as the last menu key, so the two keys keep separate guard
  // times.
  gfx.pressBack();
  EXPECT_EQ(take(), (Journal{"bar:3103", "bar:back"}));
}

TEST_F(ToolbarTest, MenuKeyIsSentOnceWhateverTheNumberOfToolbars) {
  addToolbar("a", 1);
  addToolbar("b", 2);
  gfx.pressKey(Key::KEY_MENU);
  // Both toolbars listen for the key, but the request must leave once. The space key after it adds
  // no request, and neither key clicks a button.
  EXPECT_EQ(sentCount(16), 1);
  gfx.pressKey(Key::KEY_SPACE);
  EXPECT_EQ(JavaBridge::requests().size(), 1u);
  EXPECT_TRUE(take().empty());
}

TEST_F(ToolbarTest, MusicButtonTogglesMusicAndEffectsAndShowsTheirImage) {
  KuToolbar* toolbar = addToolbar("bar");
  toolbar->setMusicButtonFile("plate.png", "cup.png");
  VoButton* music = plate(toolbar, 3102);
  // Brings the button's image in line with the current setting; with sound on it is the first of
  // the two files.
  toolbar->musicButtonStatus();
  EXPECT_STREQ(music->getSpriteFileName(), "plate.png");

  // Called directly with a null event, as a click without a touch would be. Both mute settings
  // change together, the image follows, and the toolbar's own click callback still runs.
  toolbar->onMenuButtonClick(music, nullptr);
  EXPECT_TRUE(VoUtils::getIsBGMusicMute());
  EXPECT_TRUE(VoUtils::getIsEffectMute());
  EXPECT_STREQ(music->getSpriteFileName(), "cup.png");
  EXPECT_EQ(take(), Journal{"bar:3102"});

  // The same toggle again, now through a real touch at the place where plate puts a button by
  // default.
  gfx.tap(1, Vec2(200, 150));
  EXPECT_FALSE(VoUtils::getIsBGMusicMute());
  EXPECT_FALSE(VoUtils::getIsEffectMute());
  EXPECT_STREQ(music->getSpriteFileName(), "plate.png");
  EXPECT_EQ(take(), Journal{"bar:3102"});
}

TEST_F(ToolbarTest, MusicButtonFallsBackToTheDefaultImagesAndFollowsTheSettingOnEnter) {
  // Set before the toolbar exists. The button must pick up the muted state when the toolbar enters
  // the scene, without a call to musicButtonStatus. No image files are set, so the default pair is
  // used.
  VoUtils::setIsBGMusicMute(true);
  KuToolbar* toolbar = KuToolbar::create(VoTouchCallback());
  VoButton* music = plate(toolbar, 3102);
  scene->addChild(toolbar);
  EXPECT_STREQ(music->getSpriteFileName(), KuToolbar::kDefaultMusicOffFile);
  toolbar->onMenuButtonClick(music, nullptr);
  EXPECT_STREQ(music->getSpriteFileName(), KuToolbar::kDefaultMusicOnFile);
}

TEST_F(ToolbarTest, ButtonsAreFoundByTagOnlyWhenTheyAreFrameworkButtons) {
  KuToolbar* toolbar = addToolbar("bar");
  VoButton* button = plate(toolbar, 7, Vec2(50, 60));
  engine::Node* plain = engine::Node::create();
  plain->setTag(8);
  toolbar->addChild(plain);
  EXPECT_EQ(toolbar->getButtonByTag(7), button);
  // The node with tag 8 exists but is no VoButton. The lookup returns null for it just as for a
  // missing tag, so the result can be used as a button once it has been checked.
  EXPECT_EQ(toolbar->getButtonByTag(8), nullptr);
  EXPECT_EQ(toolbar->getButtonByTag(9), nullptr);
  EXPECT_EQ(button->getPosition(), Vec2(50, 60));
  EXPECT_TRUE(button->isTouchSwallowsTouches());
  gfx.tap(1, Vec2(50, 60));
  EXPECT_EQ(take(), Journal{"bar:7"});
}

TEST_F(ToolbarTest, BackButtonThatRemovesItsToolbarLeavesTheKeyHandlingSound) {
  KuToolbar* toolbar = KuToolbar::create([](engine::Node* node, VoTouchEvent*) {
    // The toolbar leaves the scene in the middle of handling its own key, which drops the scene's
    // reference to it. The callback set below must still run afterwards, so the toolbar has to
    // stay alive until the key is finished.
    node->getParent()->removeFromParent();
  });
  scene->addChild(toolbar);
  plate(toolbar, 3103);
  int calls = 0;
  toolbar->setOnBackKey([&calls]() { ++calls; });
  gfx.pressBack();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // One more frame, to show that the scene still runs after the removal.
  gfx.step();
}

}  // namespace
}  // namespace widget_test
