/*
 * Drives buttons through real touch sequences and checks clicks, sounds, tagged animations, the
 * disabled look and titles. Animations are observed from outside by their action tag and by the
 * scale after a stepped time, sounds by the ids the sound engine hands out. The click and idle
 * types and the click sound have class-wide defaults that a new button takes over, so the fixture
 * puts them back after a test. Checks that need sound or a working GL context are left out where
 * these are missing.
 */
#include <string>

#include "engine/nodes/Label.h"
#include "framework/VoButton.h"
#include "platform/VoUtils.h"
#include "tests/framework/sprite/SpriteTestSupport.h"
#include "support/GLRequirement.h"

namespace sprite_test {
namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ButtonTest : public SpriteTest {
 public:
  // The base class goes first here and last in TearDown, so the sound is registered and cleared
  // while the base fixture is up.
  void SetUp() override {
    SpriteTest::SetUp();
    VoUtils::addEffect("tap", std::string(POMEL_FIXTURES_DIR) + "/audio/silence.mp3");
  }
  void TearDown() override {
    VoUtils::clearAllEffect();
    // These defaults are static and outlive the test; left set, they would give the buttons of
    // later tests animations and a sound they do not expect.
    VoButton::setDefaultClickAniType(0);
    VoButton::setDefaultNormalAniType(0);
    VoButton::setDefaultClickSoundName("");
    SpriteTest::TearDown();
  }

  // A plate button (20 x 10) at scale 2 in the middle of the frame, counting its clicks.
  VoButton* addButton(ClickAniType click = 0, const std::string& sound = "") {
    // At scale 2 the plate covers 80..120 by 65..85 around (100, 75), which decides which touch
    // points below are in or out.
    VoButton* button = VoButton::create("plate.png");
    button->setClickAniType(click);
    button->setClickSoundName(sound);
    button->setScale(2.f);
    button->setPosition(Vec2(100, 75));
    button->setOnClick([this](engine::Node*, VoTouchEvent*) { ++clicks; });
    scene->addChild(button);
    return button;
  }

  // The id the sound engine gives a play now; the gap between two probes counts the plays made
  // in between. -1 without sound.
  static int probe() {
    // A probe uses up an id itself: with nothing played in between, 7 is followed by 8, and one
    // click sound in between makes it 9. Hence the + 1 and + 2 in the tests. It is stopped at
    // once, as only its id is wanted.
    const int id = VoUtils::playEffectForce("tap");
    VoUtils::stopEffect(id);
    return id;
  }

  static bool running(VoButton* button, int tag) { return button->getActionByTag(tag) != nullptr; }

  int clicks = 0;
};

TEST_F(ButtonTest, ButtonWithTheClassDefaultsPlaysNothingOnClick) {
  VoButton* button = addButton();
  EXPECT_EQ(button->getClickAniType(), 0);
  EXPECT_EQ(button->getNormalAniType(), 0);
  EXPECT_EQ(button->getClickSoundName(), "");
  const int before = probe();
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
  // Without sound both probes give -1 and the difference would mean nothing.
  if (before >= 0) {
    EXPECT_EQ(probe(), before + 1);
  }
}

TEST_F(ButtonTest, ClassDefaultsReachOnlyButtonsBuiltAfterwards) {
  // Built before the defaults change and read after: its type is still 0, so a button copies the
  // defaults when it is made and does not look them up later.
  VoButton* early = VoButton::create("plate.png");
  VoButton::setDefaultClickAniType(1);
  VoButton::setDefaultNormalAniType(3);
  VoButton::setDefaultClickSoundName("tap");
  VoButton* late = VoButton::create("plate.png");
  EXPECT_EQ(early->getClickAniType(), 0);
  EXPECT_EQ(late->getClickAniType(), 1);
  EXPECT_EQ(late->getNormalAniType(), 3);
  EXPECT_EQ(late->getClickSoundName(), "tap");
}

TEST_F(ButtonTest, ClickDuringTheBounceIsSwallowedWhole) {
  VoButton* button = addButton(1, "tap");
  const int before = probe();
  // Counting ids is the only way this test can tell a swallowed sound from a played one, so it is
  // skipped without sound.
  if (before < 0) GTEST_SKIP() << "no sound";
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(running(button, VoButton::kClickBounceTag));
  // The second tap falls into the running bounce: no click and no sound, or the probe below would
  // be 3 ahead.
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe(), before + 2);  // one click sound, then this probe

  // Long enough for the bounce to end. The scale must be back at 2, since a rest left over would
  // add up from click to click.
  gfx.stepSeconds(0.7f);
  EXPECT_FALSE(running(button, VoButton::kClickBounceTag));
  EXPECT_FLOAT_EQ(button->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 2.f);
  // A new starting id, because the earlier probe has moved the count on.
  const int again = probe();
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe(), again + 2);
}

// A sound name that was not registered must not keep the click handler from running.
TEST_F(ButtonTest, UnregisteredClickSoundStillClicks) {
  addButton(0, "no_such_sound");
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressAndHoldSquashesLeavesAndComesBackWithoutMoving) {
  VoButton* button = addButton(2);
  // The button can be moved, so the wandering finger below could drag it along; home is compared
  // at the end to show that it did not.
  EXPECT_TRUE(button->isMoveAble());
  const Vec2 home = button->getPosition();

  gfx.touchBegin(1, Vec2(100, 75));
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(running(button, VoButton::kPressTag));
  gfx.stepSeconds(0.2f);
  // The squash is relative to the saved scale of 2: 1.1 times in width is 2.2, 0.8 times in height
  // is 1.6.
  EXPECT_NEAR(button->getScaleX(), 2.2f, 1e-3);
  EXPECT_NEAR(button->getScaleY(), 1.6f, 1e-3);

  gfx.touchMove(1, Vec2(100, 140));  // out of the button
  EXPECT_FALSE(button->isPressed());
  EXPECT_TRUE(running(button, VoButton::kReleaseTag));
  gfx.stepSeconds(0.7f);
  EXPECT_NEAR(button->getScaleX(), 2.f, 1e-3);

  // Coming back starts the press again and must stop the release that undid it, as two actions on
  // the scale at once would work against each other.
  gfx.touchMove(1, Vec2(102, 76));  // back in
  EXPECT_TRUE(button->isPressed());
  EXPECT_TRUE(running(button, VoButton::kPressTag));
  EXPECT_FALSE(running(button, VoButton::kReleaseTag));
  gfx.touchEnd(1, Vec2(102, 76));
  EXPECT_TRUE(running(button, VoButton::kReleaseTag));
  gfx.stepSeconds(1.f);
  EXPECT_NEAR(button->getScaleX(), 2.f, 1e-3);
  EXPECT_NEAR(button->getScaleY(), 2.f, 1e-3);
  EXPECT_EQ(button->getPosition(), home);
  EXPECT_EQ(clicks, 0);  // the finger wandered off: no tap

  // A fresh tap still clicks, so the lost one has left no state behind.
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, RefusedTouchTakesTheSquashBack) {
  VoButton* button = addButton(2);
  // The handler returns false and so refuses the touch. The button must then give up both the
  // press action and any squash already applied, or it would stay flattened with no release to
  // follow.
  button->setOnTouchAble([](engine::Node*, VoTouchEvent*) { return false; });
  gfx.touchBegin(1, Vec2(100, 75));
  gfx.stepSeconds(0.2f);
  EXPECT_FALSE(button->isPressed());
  EXPECT_FALSE(running(button, VoButton::kPressTag));
  EXPECT_FLOAT_EQ(button->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 2.f);
  gfx.touchEnd(1, Vec2(100, 75));
}

TEST_F(ButtonTest, IdleAnimationsByType) {
  struct Case {
    NormalAniType type;
    float after;  // seconds stepped
    float scaleX;
    float scaleY;
  };
  // Saved scale 2: breathing reaches 0.8 s after 1 s; the squash (0.95 s, s); the bounce has not
  // begun within its first 5 s.
  const Case cases[] = {{1, 1.f, 2.f, 2.f}, {2, 1.f, 1.6f, 1.6f}, {3, 1.f, 1.9f, 2.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VoButton* button = VoButton::create("plate.png");
    button->setScale(2.f);
    button->setNormalAniType(c.type);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);  // not running: only stored
    scene->addChild(button);
    // Adding the button to the running scene starts the stored type without another call.
    EXPECT_TRUE(running(button, VoButton::kIdleTag));
    gfx.stepSeconds(c.after);
    EXPECT_NEAR(button->getScaleX(), c.scaleX, 0.02f);
    EXPECT_NEAR(button->getScaleY(), c.scaleY, 0.02f);
    // Type 0 stops the idle animation at once, without waiting for its cycle to end.
    button->setNormalAniType(0);
    EXPECT_FALSE(running(button, VoButton::kIdleTag));
    button->removeFromParent();
  }
}

TEST_F(ButtonTest, ClickBounceStopsTheIdleAnimationAndStartsItAgain) {
  VoButton* button = addButton(1);
  button->setNormalAniType(2);
  EXPECT_TRUE(running(button, VoButton::kIdleTag));
  gfx.tap(1, Vec2(100, 75));
  // Both animations change the scale, so the idle one pauses for the bounce and is started again
  // when that ends, within the 0.7 s stepped below.
  EXPECT_FALSE(running(button, VoButton::kIdleTag));
  gfx.stepSeconds(0.7f);
  EXPECT_TRUE(running(button, VoButton::kIdleTag));
}

TEST_F(ButtonTest, JumpHopsAndStopsTheIdleAnimation) {
  VoButton* button = addButton();
  button->setNormalAniType(2);
  button->playJumpAni();
  EXPECT_FALSE(running(button, VoButton::kIdleTag));
  EXPECT_TRUE(running(button, VoButton::kJumpTag));
  gfx.stepSeconds(0.3f);
  // The button rests at 75; after 0.3 s it is about 5 points higher.
  EXPECT_NEAR(button->getPositionY(), 80.f, 0.5f);
}

TEST_F(ButtonTest, DisabledButtonTakesNoClickPlaysNothingAndKeepsItsSize) {
  VoButton* button = addButton(1, "tap");
  // Twice the size of the plate, so that changing the picture would show if it reset the size to
  // that of the image.
  button->setContentSize(Size(40, 20));
  // The suffix goes before the extension, plate.png to plate_d.png, and is set before disabling,
  // when the picture is swapped.
  button->setDisabledSpriteSuffix("_d");
  button->setEnabled(false);
  EXPECT_STREQ(button->getSpriteFileName(), "plate_d.png");
  EXPECT_EQ(button->getContentSize(), Size(40, 20));
  const int before = probe();
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(running(button, VoButton::kClickBounceTag));
  if (before >= 0) {
    EXPECT_EQ(probe(), before + 1);
  }
  // The name alone does not prove that the picture changed; where drawing works, the blue of the
  // disabled image is read from the frame too.
  if (gfx.ok()) {
    gfx.step();
    EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(0, 0, 255, 255));
  }
  button->setEnabled(true);
  EXPECT_STREQ(button->getSpriteFileName(), "plate.png");
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TitleIsMadeOnceShownByItsTextAndKeptWhenEmpty) {
  VoButton* button = VoButton::create("plate.png");
  EXPECT_EQ(button->getTitleControl(), nullptr);
  // The label is created by the first title and put in the middle of the plate, (10, 5) of 20 x
  // 10, in the button's own unscaled points.
  button->setTitle("Go");
  engine::Label* label = button->getTitleControl();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getParent(), button->getProtectedNode());
  EXPECT_EQ(label->getLocalZOrder(), 1);
  EXPECT_EQ(label->getString(), "Go");
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->getPosition(), Vec2(10, 5));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

  button->setTitle("");
  EXPECT_FALSE(label->isVisible());
  // A null title counts as an empty one: the label is hidden and emptied but kept, so pointers to
  // it stay valid.
  button->setTitle(nullptr);
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->getString(), "");
  EXPECT_EQ(button->getTitleControl(), label);

  // A font title on a button that has a title changes nothing.
  button->setTitle("Other", kFont, 20.f, engine::Color3B::RED);
  EXPECT_EQ(button->getTitleControl(), label);
  EXPECT_EQ(label->getString(), "");

  button->setTitleColor(engine::Color3B(1, 2, 3));
  EXPECT_EQ(label->getColor(), engine::Color3B(1, 2, 3));
  button->setTitleFontSize(30.f);
  EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30.f);
  button->setTitleFont(kFont);
  EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont);
  // The size follows the kind of font in use: before setTitleFont it went to the system font size,
  // now it goes into the TTF configuration.
  button->setTitleFontSize(18.f);
  EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 18.f);
}

TEST_F(ButtonTest, FontTitlesAreMadeShownAndColoured) {
  VoButton* ttf = VoButton::create("plate.png");
  ttf->setTitle("Go", kFont, 20.f, engine::Color3B(0, 255, 0));
  ASSERT_NE(ttf->getTitleControl(), nullptr);
  EXPECT_TRUE(ttf->getTitleControl()->isVisible());
  // The colour given with a font title becomes the text colour of the label, whereas setTitleColor
  // above changes the node colour.
  EXPECT_EQ(ttf->getTitleControl()->getTextColor(), Color4B(0, 255, 0, 255));
  EXPECT_EQ(ttf->getTitleControl()->getPosition(), Vec2(10, 5));

  VoButton* missing = VoButton::create("plate.png");
  missing->setTitle("Go", "no_such_font.ttf", 20.f, engine::Color3B::WHITE);
  // A font that cannot be loaded leaves the button without a label, so callers have to expect null
  // here.
  EXPECT_EQ(missing->getTitleControl(), nullptr);

  VoButton* system = VoButton::create("plate.png");
  system->setTitleSystemFont("Go", "", 16.f, engine::Color3B::WHITE);
  ASSERT_NE(system->getTitleControl(), nullptr);
  EXPECT_EQ(system->getTitleControl()->getString(), "Go");
}

TEST_F(ButtonTest, TitleIsDrawnOverThePicture) {
  POMEL_REQUIRE_GL(gfx.ok());
  VoButton* button = VoButton::create("plate.png");
  button->setContentSize(Size(100, 50));
  button->setScale9Enabled(true);
  button->setPosition(Vec2(100, 75));
  button->setTitle("HH", kFont, 40.f, engine::Color3B(0, 255, 0));
  scene->addChild(button);
  auto greenPixels = [this] {
    // The rectangle is the button itself: 100 x 50 around (100, 75) starts at (50, 50).
    const std::vector<uint8_t> px = gfx.readPixels(50, 50, 100, 50);
    int count = 0;
    // Four bytes for a pixel, red first, so i + 1 is green. Green must be high and red low, which
    // leaves out white and grey pixels.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      if (px[i + 1] > 200 && px[i] < 60) ++count;
    }
    return count;
  };
  gfx.step();
  EXPECT_GT(greenPixels(), 20);
  // The counter-check: with the label hidden no green is left, so the pixels counted before came
  // from the title and not from the plate.
  button->getTitleControl()->setVisible(false);
  gfx.step();
  EXPECT_EQ(greenPixels(), 0);
}

}  // namespace
}  // namespace sprite_test
