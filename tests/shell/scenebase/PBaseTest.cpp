/*
 * Boots the game without a screen, enters small scenes built on the scene base and checks what
 * that base gives them: buttons, routes, hints, delayed calls, boards and the banner. A scene
 * number is registered with a create and a preload function, the harness enters it through the
 * scene switch, and the test then taps, steps time and reads back which scenes, sounds and
 * platform requests were asked for. Those records pile up across steps, so they are cleared just
 * before the action under test. Static fields of the helper scenes outlive a test and have to be
 * put back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "platform/JavaBridge.h"
#include "platform/KuPopupMenu.h"
#include "platform/KuToolbar.h"
#include "platform/KuSnapshotLayer.h"
#include "platform/VoUtils.h"
#include "gameplay/Interaction.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "support/GameHarness.h"
#include "tables/ConfigLanguageSetting.h"

namespace {

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;

// A scene on the scene base alone: its number is its template argument, its document the one the
// test names (the progress bar's document stands for a real scene's).
template <GameNumber N>
class BaseScene : public PBase {
 public:
  // A static of a class template exists once per scene number, so giving GAME_P002_02 another
  // document leaves the restaurant and the other scenes with theirs.
  static inline std::string document = "game/json/progressDefault.json";
  static inline BaseScene* last = nullptr;

  static engine::Node* create(void* data) {
    BaseScene* scene = PBase::createScene<BaseScene>(data);
    if (scene) last = scene;
    return scene;
  }
  static void preload() {}

  bool init() override {
    if (!PBase::init()) return false;
    // The outcome of loading the document is not part of the result: a scene whose document is
    // missing still initialises, with a null sceneJson. The base must be initialised first, since
    // its failure ends the method before any document is read.
    initSceneJson(document.c_str());
    return true;
  }
  GameNumber getGameNumber() override { return N; }
  void onNextButtonClick() override {
    // Counted before the base handles the click, so the number tells how often the button
    // answered, whatever the base does next.
    ++nextClicks;
    PBase::onNextButtonClick();
  }
  int nextClicks = 0;
};

// The game booted headless with stand-ins for the restaurant, the recipe book and every scene the
// tests enter, so that the routes between them run through the real switch.
class PBaseTest : public ::testing::Test {
 public:
  // GoogleTest builds the fixture's members before it calls SetUp, so the bridge is reset after
  // the game has booted and a test starts with no requests left from the boot. The document is
  // restored because one test swaps it for a missing one and the static would carry that over.
  void SetUp() override {
    JavaBridge::reset();
    BaseScene<GAME_P002_02>::document = "game/json/progressDefault.json";
  }

  // The events of the analytics action, as "name,value".
  static std::vector<std::string> analytics() {
    // Keeps the order in which the requests were made and covers those since the last reset or
    // clearRequests, so callers can compare the whole list and also catch an unwanted extra event.
    std::vector<std::string> events;
    for (const JavaBridge::Request& r : JavaBridge::requests()) {
      if (r.action == 43) events.push_back(r.data);
    }
    return events;
  }

  // Must stay the first member: members are constructed in this order and destroyed in reverse, so
  // the harness is there before the first registration and outlives the last one.
  GameHarness game;
  ScopedSceneRegistration restaurant{GAME_P051, &BaseScene<GAME_P051>::create, &BaseScene<GAME_P051>::preload};
  ScopedSceneRegistration book{GAME_P053, &BaseScene<GAME_P053>::create, &BaseScene<GAME_P053>::preload};
  ScopedSceneRegistration salad{GAME_P001, &BaseScene<GAME_P001>::create, &BaseScene<GAME_P001>::preload};
  ScopedSceneRegistration steak{GAME_P002_02, &BaseScene<GAME_P002_02>::create, &BaseScene<GAME_P002_02>::preload};
  ScopedSceneRegistration staff{GAME_P031, &BaseScene<GAME_P031>::create, &BaseScene<GAME_P031>::preload};
  ScopedSceneRegistration result{GAME_P021, &BaseScene<GAME_P021>::create, &BaseScene<GAME_P021>::preload};
  ScopedSceneRegistration lastDrink{GAME_P005_04, &BaseScene<GAME_P005_04>::create, &BaseScene<GAME_P005_04>::preload};
};

// A scene that notes what its initialisation found already settled, and fails it when asked.
class SettledScene : public PBase {
 public:
  // Static because the findings have to be readable when creation fails and the test gets no scene
  // pointer to ask.
  static inline bool failInit = false;
  static inline void* dataSeen = nullptr;
  static inline GameNumber numberSeen = GAME_NONE;

  explicit SettledScene(GameNumber number) : number_(number) {}
  static void asyncLoadSceneResource() {}
  bool init() override {
    // Noted before the base's init runs, so the values can only have been settled by whoever
    // created the scene, not by the base's own initialisation.
    dataSeen = sceneData;
    numberSeen = getGameNumber();
    // The base initialises first even when a failure is asked for, so the failing case gives up a
    // scene that has already been set up rather than an untouched one.
    return PBase::init() && !failInit;
  }
  GameNumber getGameNumber() override { return number_; }

 private:
  GameNumber number_;
};

TEST_F(PBaseTest, TheCreateTemplateSettlesNumberAndDataBeforeInitAndAFailedInitMakesNoScene) {
  // Only the address matters: the scene has to receive this very pointer, and the value behind it
  // is not read.
  int data = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    SettledScene::failInit = fail;
    // Cleared in each round, or the failing round could pass on what the succeeding round left in
    // the statics.
    SettledScene::dataSeen = nullptr;
    SettledScene::numberSeen = GAME_NONE;
    SettledScene* scene = PBase::createScene<SettledScene>(&data, GAME_P031);
    EXPECT_EQ(SettledScene::dataSeen, &data);
    EXPECT_EQ(SettledScene::numberSeen, GAME_P031);
    EXPECT_EQ(scene != nullptr, !fail);
  }
  SettledScene::failInit = false;
  // The pool frees the scene that was not handed out.
  game.step();
}

TEST_F(PBaseTest, TheSwitchMakesASceneThroughTheTemplateAndShowsAStandInForOneThatFails) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    SettledScene::failInit = fail;
    {
      // What a scene source's one-line registration puts in the registry.
      ScopedSceneRegistration registration{GAME_P013, &PBase::createSceneNode<SettledScene, GAME_P013>,
                                           &PBase::preloadScene<SettledScene>};
      int data = 0;
      ASSERT_NE(Loading::gotoScene(GAME_P013, &data), nullptr);
      // The switch runs over several frames, so the test waits until it is over and a root exists;
      // the limit of 10 keeps a stuck switch from hanging the test.
      ASSERT_TRUE(game.stepUntil([&] { return !Loading::isSwitching() && game.sceneRoot(); }, 10.f));
      engine::Node* root = game.sceneRoot();
      // In the failing round a root is still present, but it is not a SettledScene: the switch has
      // put another node in its place, and the back key works there too.
      EXPECT_EQ(dynamic_cast<SettledScene*>(root) != nullptr, !fail);
      EXPECT_EQ(SettledScene::dataSeen, &data);
      EXPECT_EQ(SettledScene::numberSeen, GAME_P013);
      EXPECT_TRUE(KuToolbar::s_backKeyEnabled);
      // Leaves GAME_P013 while its registration is still in scope, so the next round enters it
      // afresh instead of finding it already running.
      game.enterScene(GAME_P051);
    }
  }
  SettledScene::failInit = false;
}

TEST_F(PBaseTest, TheBackButtonLeavesForTheBookOrTheRestaurant) {
  struct Case {
    GameNumber from;
    int pokedexPage;
    GameNumber to;
    const char* image;
    const char* event;  // "" for none
    int gamesCounted;
  };
  // From the steak step, page -1 leads to the restaurant and page 2 to the book. Leaving the book
  // with -1 also leads to the restaurant. Only the dish step shows the back image, sends an event
  // and counts a game; the other two rows show the home image and do neither.
  const std::vector<Case> cases = {
      {GAME_P002_02, -1, GAME_P051, "button/back.png", "gameBack_dish,p002_steak", 1},
      {GAME_P002_02, 2, GAME_P053, "button/back.png", "gameBack_dish,p002_steak", 1},
      {GAME_P053, -1, GAME_P051, "button/home.png", "", 0},
      {GAME_P031, 1, GAME_P053, "button/home.png", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " page " << c.pokedexPage);
    auto* scene = dynamic_cast<PBase*>(game.enterScene(c.from));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->backButton, nullptr);
    EXPECT_STREQ(scene->backButton->getSpriteFileName(), c.image);
    GameSaveData* save = GameSaveData::getInstance();
    // Set after the scene has been entered, so the route has to be chosen from the page at the
    // moment of the tap and not from the one at creation.
    save->setPokedexPageIdx(c.pokedexPage);
    // The save data is one shared object whose count runs on from row to row, so only the
    // difference made by this tap is compared.
    const int counted = save->getIntoGameCount();
    JavaBridge::clearRequests();
    game.clearAsked();
    game.stepSeconds(0.2f);  // past the game-wide click throttle
    game.tapAt(GameHarness::worldPoint(scene->backButton));
    game.step(2);
    EXPECT_EQ(game.lastSceneAsked(), c.to);
    EXPECT_TRUE(game.wasSoundAsked("Common:button"));
    // The button is off as soon as the tap is handled, which keeps a second tap from asking for
    // another scene while the first switch is still under way.
    EXPECT_FALSE(scene->backButton->isEnabled());
    EXPECT_EQ(save->getIntoGameCount() - counted, c.gamesCounted);
    std::vector<std::string> expected;
    // An empty event leaves the expected list empty, so those rows demand that no event at all was
    // sent.
    if (*c.event) expected.push_back(c.event);
    EXPECT_EQ(analytics(), expected);
    // Lets the switch asked for by the tap finish before the next row enters a scene of its own.
    ASSERT_NE(game.waitForScene(c.to), nullptr);
  }
}

TEST_F(PBaseTest, TheBackKeyActsAsTheBackButtonOnlyWhileItIsEnabled) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  scene->hideBackButton();
  EXPECT_FALSE(scene->backButton->isVisible());
  game.clearAsked();
  game.stepSeconds(1.f);
  game.pressBack();
  // Gives a route that starts late time to show up before the test concludes that none was asked
  // for; after clearAsked, GAME_NONE stands for that.
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  // Brings the back button into play again after hideBackButton, so the same key press that was
  // ignored above now leads to the restaurant.
  scene->onBackNoClick(nullptr, nullptr);
  game.stepSeconds(1.f);
  game.pressBack();
  game.step(2);
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
}

TEST_F(PBaseTest, TheResultSceneHasNoBackButtonAndTheRestaurantHasItsMenu) {
  auto* result = dynamic_cast<PBase*>(game.enterScene(GAME_P021));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->backButton, nullptr);
  EXPECT_EQ(result->popupMenu, nullptr);

  auto* restaurant = dynamic_cast<PBase*>(game.enterScene(GAME_P051));
  ASSERT_NE(restaurant, nullptr);
  EXPECT_EQ(restaurant->backButton, nullptr);
  ASSERT_NE(restaurant->popupMenu, nullptr);
  EXPECT_NE(restaurant->popupMenu->getButtonByTag(3105), nullptr);
  EXPECT_NE(restaurant->popupMenu->getButtonByTag(109), nullptr);
  // The menu belongs to the top layer, which keeps its place when a banner raises the bottom
  // layer.
  EXPECT_EQ(restaurant->popupMenu->getParent(), restaurant->uiTopLayer);
  // The snapshot-only camera waits hidden, parked to the left of its place.
  ASSERT_NE(restaurant->snapshotButton, nullptr);
  EXPECT_FALSE(restaurant->snapshotButton->isVisible());
  EXPECT_EQ(restaurant->snapshotButton->getPosition(), restaurant->snapshotButton->getSavedPosition() - Vec2(150, 0));
}

TEST_F(PBaseTest, DelayedCallsOfASceneAreDroppedWithIt) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  int ran = 0;
  // Counting runs instead of setting a flag also catches a call that fires twice.
  scene->delayExecute(0.5f, [&ran] { ++ran; });
  game.stepSeconds(0.6f);
  EXPECT_EQ(ran, 1);
  // A call still waiting when the scene goes never runs, also into the next scene.
  scene->delayExecute(3.f, [&ran] { ++ran; });
  // Would switch scenes if it outlived its own, so a leaked call shows in two ways: ran becomes 2,
  // or the last scene asked for becomes GAME_P053.
  scene->delayExecute(3.f, [] { Loading::gotoScene(GAME_P053, nullptr); });
  game.clearAsked();
  ASSERT_NE(game.enterScene(GAME_P051), nullptr);
  // Longer than the 3 s delays, so both calls would have come due by now. The entry into the
  // restaurant itself counts as asked for, hence GAME_P051 below and not GAME_NONE.
  game.stepSeconds(5.f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  EXPECT_EQ(game.runningGameNumber(), GAME_P051);
}

TEST_F(PBaseTest, ASceneWithoutItsDocumentIsEmptyAndItsHintsAndBurstsDoNothing) {
  // Must be set before the scene is entered, since init reads it; SetUp restores it for the next
  // test.
  BaseScene<GAME_P002_02>::document = "game/json/no_such_scene.json";
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->sceneJson, nullptr);
  scene->playFingerTip(Vec2(0, 0), Vec2(100, 100), 0.f, 1.f, true, 0, 500.f);
  scene->playFingerTipRound(Vec2(0, 0), Vec2(100, 100), 0.f, 1.f, true, 0, 500.f);
  scene->stopFingerTip();
  EXPECT_EQ(scene->playStepParticle(nullptr, Vec2::ZERO), nullptr);
  EXPECT_EQ(scene->playEndParticle(nullptr, Vec2::ZERO), nullptr);
  EXPECT_EQ(scene->playFinishParticle(nullptr, Vec2::ZERO), nullptr);
  // The forms with a leading time act only after 0.5 s, so a missing particle could do harm only
  // later; the full second stepped below carries the test past that moment.
  scene->playStepParticle(0.5f, nullptr, Vec2::ZERO);
  scene->playFinishParticle(0.5f, nullptr, Vec2::ZERO);
  scene->showPopNode({});
  game.stepSeconds(1.f);
  EXPECT_EQ(game.runningGameNumber(), GAME_P002_02);
  // The standard buttons are there all the same.
  EXPECT_NE(scene->backButton, nullptr);
  EXPECT_NE(scene->nextButton, nullptr);
}

TEST_F(PBaseTest, EnteringAStepPlaysTheDishMusicAndOnlyAFirstStepSendsItsEvent) {
  ASSERT_NE(game.enterScene(GAME_P002_02), nullptr);
  EXPECT_EQ(GameSaveData::getInstance()->getFoodIdxIntoGame(), 1);
  // Only a part of the name is looked for, so the test does not depend on which music file was
  // chosen.
  EXPECT_NE(VoUtils::s_currentBGMusic.find("bgm"), std::string::npos);
  EXPECT_TRUE(analytics().empty());
  EXPECT_EQ(GameSaveData::getInstance()->getGameUmengName(), "");

  // Separates the two entries: the list compared below then holds only what entering GAME_P001
  // sent.
  JavaBridge::clearRequests();
  ASSERT_NE(game.enterScene(GAME_P001), nullptr);
  EXPECT_EQ(GameSaveData::getInstance()->getFoodIdxIntoGame(), 0);
  EXPECT_EQ(analytics(), std::vector<std::string>{"gameIn_dish,p001_salad"});
  EXPECT_EQ(GameSaveData::getInstance()->getGameUmengName(), "p001_salad");
  // The scene left last is recorded as it goes.
  EXPECT_EQ(GameSaveData::getInstance()->getPreGameNumber(), GAME_P002_02);
}

TEST_F(PBaseTest, TheNextButtonPopsInPulsesAndAnswersOnlyAFingerLiftedOnIt) {
  // Cast to the test's own scene class and not just to PBase, because the click counter lives
  // there.
  auto* scene = dynamic_cast<BaseScene<GAME_P002_02>*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  VoSprite* next = scene->nextButton;
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isVisible());
  EXPECT_FALSE(next->isEnabled());
  game.clearAsked();
  scene->showNextButton();
  game.stepSeconds(0.4f);
  EXPECT_TRUE(game.wasSoundAsked("Common:007"));
  EXPECT_TRUE(next->isVisible());
  EXPECT_TRUE(next->isEnabled());
  EXPECT_TRUE(Interaction::isTip(next));
  game.clearAsked();
  scene->showNextButton();  // visible already: nothing
  game.step();
  EXPECT_FALSE(game.wasSoundAsked("Common:007"));

  // Pressed, slid off and lifted elsewhere: no click.
  const Vec2 on = GameHarness::worldPoint(next);
  game.touchBegin(0, on);
  game.step();
  // The press enlarges the button to 1.1. Sliding 300 off in both directions must bring it back to
  // 1, and lifting the finger out there must not count as a click.
  EXPECT_FLOAT_EQ(next->getScale(), 1.1f);
  game.touchMove(0, on + Vec2(-300, -300));
  game.step(3);
  game.touchEnd(0, on + Vec2(-300, -300));
  game.step(2);
  EXPECT_FLOAT_EQ(next->getScale(), 1.f);
  EXPECT_EQ(scene->nextClicks, 0);

  game.tapAt(on);
  game.step(2);
  EXPECT_EQ(scene->nextClicks, 1);
  // Disabled at once but hidden only after its exit has played, so a second tap during that time
  // cannot count as another click.
  EXPECT_FALSE(next->isEnabled());
  game.stepSeconds(0.6f);
  EXPECT_FALSE(next->isVisible());
}

TEST_F(PBaseTest, HidingThePhotoButtonHidesThePhotoButton) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  // A zero position does not put the button at the origin: it takes the place of the next button.
  scene->initPhotoButton(Vec2::ZERO);
  ASSERT_NE(scene->photoButton, nullptr);
  EXPECT_EQ(scene->photoButton->getPosition(), scene->nextButton->getPosition());
  // With both buttons sharing one place, the next button is shown first so that hiding the wrong
  // one of the two would be noticed.
  scene->showNextButton();
  game.stepSeconds(0.5f);
  scene->hidePhotoButton();
  EXPECT_FALSE(scene->photoButton->isVisible());
  EXPECT_TRUE(scene->nextButton->isVisible());
  scene->showPhotoButton();
  game.stepSeconds(0.5f);
  EXPECT_TRUE(scene->photoButton->isVisible());
  EXPECT_TRUE(scene->photoButton->isEnabled());
}

TEST_F(PBaseTest, AGradeLabelGrowsRisesFadesAndHides) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->scoreJson, nullptr);
  engine::Label* perfect = scene->scoreJson->getSubLabel("perfect");
  ASSERT_NE(perfect, nullptr);
  ConfigLanguageSetting::instance()->setCurLanguage(1);  // Chinese
  game.clearAsked();
  int ends = 0;
  scene->showScore(ScoreKind::Perfect, Vec2(400, 300), engine::CallFunc::create([&ends] { ++ends; }));
  EXPECT_EQ(scene->scoreJson->getPosition(), Vec2(400, 300));
  EXPECT_TRUE(perfect->isVisible());
  EXPECT_EQ(perfect->getString(), " 非常好！");
  // The label starts at half of perfectScale, reaches the full scale within about a quarter of a
  // second, and is hidden, with the callback run once, after another second.
  EXPECT_FLOAT_EQ(perfect->getScale(), scene->perfectScale / 2.f);
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Dazer:praise"));
  game.stepSeconds(0.25f);
  EXPECT_NEAR(perfect->getScale(), scene->perfectScale, 1e-3);
  game.stepSeconds(1.f);
  EXPECT_FALSE(perfect->isVisible());
  EXPECT_EQ(ends, 1);
  // Measured inside the score document, so it is independent of the 300 at which the document
  // itself was placed.
  EXPECT_NEAR(perfect->getPositionY(), 20.f, 1e-3);

  game.clearAsked();
  // A grade outside the praised one, with no end action: the document is still shown, but no
  // praise is spoken.
  scene->showScore(static_cast<SCORE_TYPE>(4), Vec2(10, 10), nullptr);
  game.step();
  EXPECT_FALSE(game.wasSoundAsked("Dazer:praise"));
  EXPECT_TRUE(scene->scoreJson->isVisible());
}

TEST_F(PBaseTest, PopInsFollowTheirOrderAndTheCallbackWaitsForTheLastListed) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  std::vector<VoLayer*> nodes;
  // The order differs from the listing on purpose: nodes[0] has order 0, nodes[1] order 2 and
  // nodes[2], listed last, order 1. The callback therefore comes between 0.85 s and 0.9 s, with
  // nodes[2], while nodes[1] still needs up to 0.4 s more.
  for (int order : {0, 2, 1}) {
    VoLayer* n = VoLayer::create();
    scene->addChild(n);
    scene->pushPopNodeToList(n, order);
    nodes.push_back(n);
  }
  bool called = false;
  scene->showPopNode([&called] { called = true; });
  // Nodes waiting for their turn are shrunk to nothing as soon as the showing starts, so they do
  // not stand at full size until then.
  EXPECT_FLOAT_EQ(nodes[2]->getScale(), 0.f);
  game.stepSeconds(0.85f);
  EXPECT_FALSE(called);
  game.stepSeconds(0.05f);
  EXPECT_TRUE(called);
  EXPECT_NE(nodes[1]->getScale(), 1.f) << "the order-2 node is still appearing";
  game.stepSeconds(0.4f);
  EXPECT_FLOAT_EQ(nodes[1]->getScale(), 1.f);
}

TEST_F(PBaseTest, ASideBoardParksOutsideTheRightEdgeAndSlidesInFlushWithIt) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  VoLayer* board = VoLayer::create();
  engine::Node* sidebar = engine::Node::create();
  // The board gets no size of its own; the width that counts is this child's 300. With the right
  // edge at 1513 the board rests at 1513 - 300 = 1213 and parks at 1513, just outside. Its x of 0
  // is replaced, while its y of 200 is kept.
  sidebar->setContentSize(engine::Size(300, 600));
  sidebar->setName("sidebar");
  board->addChild(sidebar);
  board->setPosition(Vec2(0, 200));
  scene->addChild(board);
  scene->initBoardLayer(board);
  EXPECT_FLOAT_EQ(board->getSavedPosition().x, 1213.f);
  EXPECT_FLOAT_EQ(board->getPositionX(), 1513.f);
  scene->moveBoardLayerIn(board, 0.f, 0.5f, nullptr);
  game.stepSeconds(0.6f);
  EXPECT_EQ(board->getPosition(), Vec2(1213, 200));
  scene->moveBoardLayerOut(board, 0.f, 0.5f, nullptr);
  game.stepSeconds(0.6f);
  EXPECT_EQ(board->getPosition(), Vec2(1513, 200));
}

TEST_F(PBaseTest, ABannerAtTheBottomRaisesTheBottomLayerWhileItIsOnScreen) {
  VoUtils::start();
  // Answered before the scene is entered, because the banner's background is already sized from it
  // when the entry returns.
  JavaBridge::setAnswer(102, "{1363,100}");
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(JavaBridge::lastRequest(12), nullptr) << "every step asks for the banner";
  EXPECT_EQ(VoUtils::getAdsLastPosY(), -2);
  // Read back rather than taken as 100, since the converted height may be off by up to 1; the
  // positions below are all worked out from this value.
  const float h = scene->adsBannerBack->getContentSize().height;
  EXPECT_NEAR(h, 100.f, 1.f);
  EXPECT_EQ(scene->adsBannerBack->getPosition(), Vec2(0, scene->visibleRect.getMaxY() + h + 5.f));
  EXPECT_FALSE(scene->adsBannerShown);

  JavaBridge::setAnswer(57, "Y");
  // The scene notices the changed answer by itself as time passes. With h near 100, the bottom
  // layer then stands about 110 higher, and the background moves from above the top edge to about
  // 100 above the bottom one.
  game.stepSeconds(0.6f);
  EXPECT_TRUE(scene->adsBannerShown);
  EXPECT_EQ(scene->uiBottomLayer->getPosition(), scene->uiBottomLayer->getSavedPosition() + Vec2(0, h + 10.f));
  EXPECT_EQ(scene->adsBannerBack->getPosition(), Vec2(0, scene->visibleRect.getMinY() + h));
  EXPECT_EQ(scene->uiTopLayer->getPosition(), scene->uiTopLayer->getSavedPosition());

  JavaBridge::setAnswer(57, "N");
  game.stepSeconds(0.6f);
  EXPECT_FALSE(scene->adsBannerShown);
  EXPECT_EQ(scene->uiBottomLayer->getPosition(), scene->uiBottomLayer->getSavedPosition());

  // The restaurant and the last drink step never ask for one.
  for (GameNumber quiet : {GAME_P051, GAME_P005_04}) {
    SCOPED_TRACE(quiet);
    // Without this, the request made by the steak step would still be found and the quiet scenes
    // would seem to have asked.
    JavaBridge::clearRequests();
    ASSERT_NE(game.enterScene(quiet), nullptr);
    EXPECT_EQ(JavaBridge::lastRequest(12), nullptr);
  }
}

// A fixture of its own, because the screen size is handed to the harness at construction; deriving
// from PBaseTest would boot a second game at the default size.
class PBaseWideScreenTest : public ::testing::Test {
 public:
  GameHarness game{GameHarness::Options{engine::Size(2436, 1125)}};
  ScopedSceneRegistration steak{GAME_P002_02, &BaseScene<GAME_P002_02>::create, &BaseScene<GAME_P002_02>::preload};
};

TEST_F(PBaseWideScreenTest, AWideScreenCentresThePlayableAreaBetweenWhiteBars) {
  auto* scene = dynamic_cast<PBase*>(game.enterScene(GAME_P002_02));
  ASSERT_NE(scene, nullptr);
  // The screen is scaled to a height of 768: 2436 * 768 / 1125 gives about 1663. The playable
  // width stays 1363, so (1663 - 1363) / 2 = 150 is left on either side.
  EXPECT_NEAR(scene->winSize.width, 1663.f, 1.f);
  EXPECT_EQ(scene->visibleSize, engine::Size(1363, 768));
  EXPECT_NEAR(scene->visibleOrigin.x, 150.f, 0.5f);
  int bars = 0;
  for (engine::Node* child : scene->getChildren()) {
    auto* bar = dynamic_cast<engine::LayerColor*>(child);
    // Other children, including colour layers at another depth, are passed over, so only the side
    // bars are counted. Each must be as wide as the margin it covers.
    if (!bar || child->getLocalZOrder() != PBase::kSideBarZOrder) continue;
    ++bars;
    EXPECT_NEAR(bar->getContentSize().width, scene->visibleOrigin.x, 1e-3);
    EXPECT_EQ(bar->getColor(), engine::Color3B(255, 255, 255));
  }
  EXPECT_EQ(bars, 2);
  // The back button sits 10 in from the playable area's upper-left corner.
  EXPECT_NEAR(scene->backButton->getPositionX(), scene->visibleOrigin.x + 10.f, 1e-3);
}

}  // namespace
