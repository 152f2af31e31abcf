// Every registered scene on a layout document that has none of its nodes (the progress bar's):
// the scene is built, names in the log the nodes it looked for, and runs on without them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SceneClasses.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "scenes/dishes/EggCracking.h"
#include "scenes/dishes/SeasoningStage.h"
#include "scenes/dishes/WokFrying.h"
#include "shell/Common.h"
#include "shell/EmptyScene.h"
#include "shell/Food.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/SceneOnDocument.h"

namespace {

using engine::Vec2;
using scene_classes::sceneClassOf;
using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneOnDocument;

constexpr const char* kBareDocument = "game/json/progressDefault.json";

using Check = std::function<void(GameHarness&, engine::Node*)>;

// A check of what the scene shows without its nodes, on the scene's own class.
template <typename Scene>
Check then(void (*check)(GameHarness&, Scene&)) {
  // Wraps a check on a concrete scene class into the common signature. The parameter is a plain
  // function pointer, so the lambdas in the table must not capture anything, and the class has to
  // be spelled out, as in then<P002_02>, because it cannot be deduced from a lambda.
  return [check](GameHarness& game, engine::Node* root) {
    auto* scene = dynamic_cast<Scene*>(root);
    // A failed assertion leaves only this lambda: the scene's check is skipped, but the test body
    // still goes on to its last step.
    ASSERT_NE(scene, nullptr);
    check(game, *scene);
  };
}

// A number and names are enough for a scene with nothing special to check. The function in before
// runs ahead of entering the scene, and the one in check runs after the names were looked up in
// the log.
struct MissingNodesCase {
  GameNumber scene;
  std::vector<const char*> names;           // nodes the scene names in the log
  Check check = nullptr;                    // what is the scene's own, right after entering
  std::function<void()> before = nullptr;   // what the step before would have left
};

// A drag from left to right across the middle, where the step's pieces would be.
void dragAcross(GameHarness& game) {
  // Requests made while entering are dropped, so the expectation at the end covers only the drag
  // and the second on either side of it.
  game.clearAsked();
  game.stepSeconds(1.f);
  game.drag({Vec2(300.f, 400.f), Vec2(600.f, 400.f)}, 0.3f);
  game.stepSeconds(1.f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE) << "no touch leads anywhere";
}

const std::vector<MissingNodesCase>& cases() {
  // Built on the first call and then shared, so the test suite and the check of the table work on
  // the same rows.
  static const std::vector<MissingNodesCase> all = {
      {GAME_P001, {"sidebar", "progressBar_pos", "bolw_salad", "spotLayer"}},
      {GAME_P002_01, {"progressBar_pos", "chopping_board", "layer_sidebar01", "steak01", "steak_box01"}},
      {GAME_P002_02, {"steakLayer", "truner", "furnace", "wok", "ani_oil"},
       then<P002_02>([](GameHarness& game, P002_02& scene) {
         EXPECT_EQ(scene.getTurner(), nullptr);
         EXPECT_EQ(scene.getSteak(), nullptr);
         // The tap falls between two waits, so the scene's opening and its reaction to a touch
         // both run with the turner and the steak null before the step is found still incomplete.
         game.stepSeconds(2.f);
         game.tapAt({600.f, 380.f});
         game.stepSeconds(1.f);
         EXPECT_FALSE(scene.isCompleted());
       })},
      {GAME_P002_03, {"plate", "layer_sidebar01", "layer_chesse", "steakLayer", "dishes08"},
       then<P002_03>([](GameHarness& game, P002_03& scene) {
         game.stepSeconds(3.f);
         game.tapAt({600.f, 380.f});
         // The step is completed by hand, as there is no plate or steak to play it with. The food
         // stays null, and the result scene must still come up within eight seconds.
         scene.completeGame();
         EXPECT_EQ(GameSaveData::getInstance()->getFood(), nullptr) << "no dish to hand on";
         ASSERT_NE(game.waitForScene(GAME_P021, 8.f), nullptr);
       })},
      {GAME_P003_01, {"chopping_board", "layer_sidebar", "layer_fish", "cod_back", "knife"},
       then<P003_01>([](GameHarness& game, P003_01& scene) {
         EXPECT_EQ(scene.getKnife(), nullptr);
         // The seasoning part exists even on the bare document; it simply holds no cells.
         EXPECT_TRUE(scene.getSeasoning().getCells().empty());
         game.stepSeconds(2.f);
         game.tapAt({600.f, 380.f});
         game.stepSeconds(1.f);
         // Without a knife the tap must not count as a cut, so the count stays at 0 and the step
         // stays open.
         EXPECT_EQ(scene.getCutCount(), 0);
         EXPECT_FALSE(scene.isFinished());
       })},
      {GAME_P003_02,
       {"sidebar", "ani_ginger", "pos_fish", "cod_water", "wok_front", "button_on", "button_off", "glow",
        "Particle_smoke", "layerFish", "wok_back"},
       then<P003_02>([](GameHarness& game, P003_02& scene) {
         EXPECT_EQ(scene.getGinger(), nullptr);
         EXPECT_EQ(scene.getRawFish(), nullptr);
         game.stepSeconds(2.f);
         game.tapAt({600.f, 380.f});
         game.stepSeconds(1.f);
         EXPECT_FALSE(scene.isFireOff());
       })},
      {GAME_P003_03,
       {"foodLayer", "plate", "layer_sidebar01", "layer_sidebar02", "layer_sidebar03", "pos_cod", "face_up",
        "face_down"},
       then<P003_03>([](GameHarness& game, P003_03& scene) {
         game.stepSeconds(2.f);
         game.tapAt({600.f, 380.f});
         // The step is driven through its phases by hand: the first part is finished, then the
         // next button is clicked twice, with a second between the calls for delayed actions. The
         // second click must set the finished flag at once, while the result scene has up to ten
         // seconds to appear.
         scene.step01Finish();
         game.stepSeconds(1.f);
         scene.onNextButtonClick();
         game.stepSeconds(1.f);
         scene.onNextButtonClick();
         EXPECT_TRUE(scene.isFinished());
         EXPECT_EQ(GameSaveData::getInstance()->getFood(), nullptr) << "no food layer to hand on";
         ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr);
       })},
      {GAME_P004_01, {"thing", "wok", "glow", "bottleLayer", "truner"},
       then<P004_01>([](GameHarness& game, P004_01& scene) {
         game.clearAsked();
         game.stepSeconds(2.f);
         // With its nodes gone the scene must neither put pieces in the wok nor ask for another
         // scene by itself in these two seconds.
         EXPECT_EQ(scene.getWokPieces().size(), 0u);
         EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
       })},
      {GAME_P004_02, {"glow", "truner", "wok_pot", "layer_sidebar01", "layer_sidebar04", "attach_node"},
       [](GameHarness& game, engine::Node*) {
         // This check expects nothing of its own: it passes if the scene gets through the waits
         // and the tap without crashing.
         game.stepSeconds(3.f);
         game.tapAt({600.f, 400.f});
         game.stepSeconds(1.f);
       }},
      {GAME_P005_01, {"layer_aniBox", "layer_aniWaterbox"}},
      {GAME_P005_02, {"aniFreezer", "icebox_layer", "aniClock", "icebox_pos"}},
      {GAME_P005_03, {"a001_juicerLayer", "layer_sidebar", "ka_position"}},
      {GAME_P005_04, {"cupchooseLayer", "touchLayer", "cupPosition", "juicer_cup", "layer_sidebar_01"}},
      {GAME_P006_01, {"stick", "dough_02", "hammer"}},
      {GAME_P006_02, {"thing"}},
      {GAME_P006_03, {"cake", "layer_sidebar01", "fork01"}},
      {GAME_P007_01, {"knife", "clipCarrot", "onion", "onion_chip_layer"},
       [](GameHarness& game, engine::Node*) {
         game.clearAsked();
         game.stepSeconds(2.f);
         game.tapAt(Vec2(600.f, 400.f));
         game.stepSeconds(1.f);
         EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
       }},
      {GAME_P007_02, {"sidebar01", "sidebar02", "bowlCenter", "bowl_lid"},
       [](GameHarness& game, engine::Node*) { dragAcross(game); }},
      {GAME_P007_03, {"switch", "glow", "bottleLayer", "anigGoseliver", "layer_gooseliver"},
       [](GameHarness& game, engine::Node*) { dragAcross(game); }},
      {GAME_P007_04, {"gooseliver", "layer_sidebar01", "layer_sidebar02", "layer_sidebar03"},
       [](GameHarness& game, engine::Node*) {
         // The same gesture as in dragAcross, but with two seconds of waiting before it in place
         // of one.
         game.clearAsked();
         game.stepSeconds(2.f);
         game.drag({Vec2(300.f, 400.f), Vec2(600.f, 400.f)}, 0.3f);
         game.stepSeconds(1.f);
         EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
       }},
      {GAME_P008_01, {"thing", "wok", "wokoilanimation", "furnace", "glow", "bottleLayer", "truner", "layer_sidebar01"},
       then<P008_01>([](GameHarness& game, P008_01& scene) {
         game.stepSeconds(1.f);
         // After one second the frying must still be in its intro phase, with none of the later
         // phases begun on missing nodes.
         EXPECT_EQ(scene.getWok().getPhase(), WokFrying::Phase::Intro);
       })},
      {GAME_P008_02, {"thing", "touchLayer", "egganimation01", "egg_pos", "eggside_pos", "bowl_side_back"},
       then<P008_02>([](GameHarness& game, P008_02& scene) {
         game.stepSeconds(2.f);
         EXPECT_TRUE(scene.getEggs().getEggs().empty());
       })},
      {GAME_P008_03, {"step3", "layer_sidebar", "progress_pos"}},
      {GAME_P008_04, {"thing", "p008_layer"}},
      {GAME_P009_01, {"layer_onion", "knife", "finger"},
       then<P009_01>([](GameHarness& game, P009_01& scene) {
         game.stepSeconds(3.f);
         EXPECT_EQ(scene.getCutCount(), 0);
       })},
      {GAME_P009_02, {"wok_layer", "layer_onion", "layer_sidebar01", "layer_sidebar02", "arrowBend"},
       then<P009_02>([](GameHarness& game, P009_02& scene) {
         // Its controller runs to the end without the nodes.
         game.step();
         // The pause after each call leaves room for the step's delayed actions before the next
         // one is asked for. Eight calls, 4.8 seconds in all, must bring the scene to Done.
         for (int k = 0; k < 8; ++k) {
           scene.nextStep();
           game.stepSeconds(0.6f);
         }
         EXPECT_EQ(scene.getStage(), P009_02::Stage::Done);
       })},
      {GAME_P009_03, {"layer_soup", "layer_bread", "layer_sidebar", "layer_chesse"},
       then<P009_03>([](GameHarness& game, P009_03& scene) {
         for (int k = 0; k < 4; ++k) {
           scene.nextStep();
           game.stepSeconds(0.6f);
         }
         EXPECT_EQ(scene.getStage(), P009_03::Stage::Finished);
         // The replace node is looked at only after a further wait, so that a late handover would
         // show up too.
         game.stepSeconds(3.5f);
         EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr) << "it carries no bowl";
       })},
      {GAME_P009_04, {"thing"},
       [](GameHarness&, engine::Node*) {
         // The row's last function puts a node in the manager before the scene is entered.
         // Entering must clear it although the scene has no place to show it.
         EXPECT_EQ(GameManager::getInstance()->getReplaceNode(), nullptr) << "what was carried is let go";
       },
       [] { GameManager::getInstance()->setReplaceNode(engine::Node::create(), 20160901); }},
      {GAME_P010_01, {"flour_sack", "butter", "egg_sk", "bowl_side", "areaIn"},
       then<P010_01>([](GameHarness&, P010_01& scene) { EXPECT_TRUE(scene.getButterPieces().empty()); })},
      {GAME_P010_02, {"daughlayer", "daugh3", "chopping_board", "cake_mould", "max_edge", "souceLayer"}},
      {GAME_P010_03, {"thing", "smoke_pos", "p010_tart"}},
      {GAME_P011, {"lampout", "switchoff", "pos_control", "plate"}},
      {GAME_P012, {"floor", "wareBox", "layer_dirtyPlate01", "layer_tablecloth", "vail_layer"}},
      {GAME_P013, {"polishmachine", "carpet", "stain", "dirtymachine", "layer_sidebar01"}},
      {GAME_P020, {"burntbulb_01", "lampshade_01", "lampholder_01", "burntbulb_02"}},
      {GAME_P021, {"plate", "uiLayer", "seal", "ok", "portraitLayer"}},
      {GAME_P031, {"changeLayer", "front_shadow", "uiLayer", "camera", "cloth_btn"}},
      {GAME_P051, {"f2_water", "dirty", "boardLayer", "play", "sceneLayer"}},
      {GAME_P053, {"ani_book", "practice", "arrow_right", "textLayer"}},
      // The story names its skip button and its layers, and goes on without them: a tap shows no
      // button, and the story still moves on.
      {GAME_P054, {"skip", "01", "07"},
       then<P054>([](GameHarness& game, P054& scene) {
         EXPECT_EQ(scene.getSkipButton(), nullptr);
         game.tapAt(Vec2(600.f, 400.f));
         // Stepping stops as soon as the story starts to leave; if that has not happened within
         // two seconds, the check fails.
         EXPECT_TRUE(game.stepUntil([&] { return scene.isLeaving(); }, 2.f));
       })},
  };
  return all;
}

void PrintTo(const MissingNodesCase& c, std::ostream* out) { *out << Common::getGameName(c.scene); }

class MissingNodes : public ::testing::TestWithParam<MissingNodesCase> {
 protected:
  void TearDown() override {
    // Food and the carried node are held by singletons, so what one row leaves there would reach
    // the next. The cast gives null both for no food and for a node of another class, and gtest
    // runs this even when an assertion ended the test body early.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
    GameManager::getInstance()->releaseReplace();
  }
};

TEST_P(MissingNodes, TheSceneNamesTheNodesItLacksAndRunsOnWithoutThem) {
  const MissingNodesCase& c = GetParam();
  const auto* scene = sceneClassOf(c.scene);
  ASSERT_NE(scene, nullptr);
  GameHarness game;
  ScopedSceneOnDocument bare(c.scene, scene->onOtherDocument, kBareDocument);
  LogCapture log;
  // Has to come before the scene is entered, because it sets up what the scene finds there while
  // it is being built.
  if (c.before) c.before();
  engine::Node* root = game.enterScene(c.scene);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(dynamic_cast<EmptyScene*>(root), nullptr) << "the scene itself, not its stand-in page";
  // The quotes are part of the search, so a message about "wok_front" does not pass for "wok". At
  // least one message is asked for, not exactly one, as a scene may look for a node more than
  // once.
  for (const char* name : c.names) EXPECT_GE(log.count(std::string("\"") + name + "\""), 1) << name;
  if (c.check) c.check(game, root);
  // Every row ends with three more seconds, so that actions scheduled on entering or by the check
  // also run. For rows without a check this is the only time the scene is stepped here.
  game.stepSeconds(3.f);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MissingNodes, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return Common::getGameName(info.param.scene); });

// A scene registered later gets a row here; only the developer's test scene builds no document.
TEST(MissingNodesTable, HoldsEveryRegisteredSceneThatBuildsADocument) {
  scene_classes::expectARowForEveryScene(cases());
}

}  // namespace
