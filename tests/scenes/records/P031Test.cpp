/*
 * Drives the staff room scene as a player would and checks what the player, the saved settings and
 * the sound requests show afterwards. A test writes its starting values first, then enters the
 * room, because the scene is built from what is stored at that moment. Taps and drags go to world
 * points, and simulated time is stepped forward until a swap, slide or glide has ended. The
 * fixture owns the harness that runs the scene, and its helpers look nodes up by their layout
 * names. Several tests loop over cases and enter a fresh room for each, so values left by one case
 * must be overwritten before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/Random.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "scenes/records/P031.h"
#include "scenes/records/StaffBoard.h"
#include "scenes/records/StaffChefs.h"
#include "scenes/records/StaffToolList.h"
#include "scenes/records/StaffToolPanel.h"
#include "scenes/records/StaffWardrobe.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/P051.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PopDialog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "tables/MessageTemplate.h"
#include "RecordsTestSupport.h"

using test_support::GameHarness;
using test_support::LogCapture;
using test_support::ScopedSceneRegistration;

namespace {

// A key without a row gives an empty string, so a mistaken key makes a text comparison fail
// instead of dereferencing null.
std::string message(const std::string& key) {
  const MessageTemplate* row = ConfigDataTemplate<MessageTemplate>::Find(key);
  return row ? row->text : std::string();
}

// Replaces only the first "%d", and returns a text without one unchanged. "Level %d" with 2
// becomes "Level 2".
std::string withNumber(const std::string& text, int number) {
  std::string out = text;
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

// The text a label shows for a text with colour spans.
std::string withoutColours(const std::string& text) {
  std::string out = text;
  // Each erase shortens the string and the search starts again from its beginning, so several
  // spans are removed and the loop ends when the mark is no longer found.
  for (const std::string& mark : {std::string("</color>"), std::string("<color=")}) {
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark)) {
      // The opening mark is 7 characters long and is erased with the 7 that follow, six for the
      // colour value and one for the bracket: "<color=ff0000>" is 14 characters. A colour written
      // at another length would leave remains or eat into the text.
      out.erase(at, mark == "<color=" ? mark.size() + 7 : mark.size());
    }
  }
  return out;
}

// The staff room that notes what is on screen while its picture is taken.
class P031Watched : public P031 {
 public:
  // Static, because the scene is created through the registered function and the test reads the
  // list without holding a P031Watched.
  static inline std::vector<std::string> shownDuringPhoto;
  static engine::Node* create(void* data) { return PBase::createSceneNode<P031Watched>(data); }
  static void preload() {}
  // The notes are taken before the base method runs, since the test expects the hidden nodes to be
  // visible again once the photo is over. The list is cleared first, so it describes the latest
  // photo alone.
  void onSnapshotAfter() override {
    shownDuringPhoto.clear();
    // A null node is skipped just like a hidden one, so the list holds only nodes that exist and
    // are visible. The order of the calls below is the order of the names in it.
    auto note = [](const char* name, engine::Node* node) {
      if (node && node->isVisible()) shownDuringPhoto.push_back(name);
    };
    note("uiLayer", sceneJson->getSubNode("uiLayer"));
    note("backNpc", chefs().back());
    note("backButton", backButton);
    note("back_shadow", sceneJson->getSubNode("back_shadow"));
    note("boardLayer", sceneJson->getSubNode("boardLayer"));
    note("detailLayer", sceneJson->getSubNode("detailLayer"));
    note("frontNpc", chefs().front());
    P031::onSnapshotAfter();
  }
};

// Adds the harness and the room's lookups to the shared records fixture. The harness lives inside
// the base fixture's set-up and tear-down: it is made after the one and destroyed before the
// other.
class P031Test : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    game = std::make_unique<GameHarness>();
  }
  // A chef in its default clothes at a level, in front or behind by `npcSelected`.
  void seedDressedChef(int npcSelected, int level, int exp) {
    // Both chefs get the default numbers, 1 for the hat, 2 for the cloth and 3 for the shoes, so a
    // test can read either chef's keys after a swap and find a stored value.
    seedChef(npcSelected, level, exp);
    for (const char* chef : {"boy", "girl"}) {
      settings()->setIntegerForKey((std::string(chef) + "Hat").c_str(), 1);
      settings()->setIntegerForKey((std::string(chef) + "Cloth").c_str(), 2);
      settings()->setIntegerForKey((std::string(chef) + "Shoes").c_str(), 3);
    }
  }
  void TearDown() override {
    engine::Random::scriptRand({});
    // Destroyed before the base tears down, so the scene is gone while the settings it works on
    // are still set up.
    game.reset();
    RecordsTest::TearDown();
  }

  P031* room() const { return game->sceneAs<P031>(); }
  engine::Node* named(const char* name) const {
    // Gives null when there is no room, when it has no layout, or when the lookup finds nothing,
    // so callers can ask before the room is up.
    return room() && room()->sceneJson ? room()->sceneJson->getSubNode(name) : nullptr;
  }
  // A node that does not exist counts as hidden. Only a true answer therefore proves that the name
  // is in the layout.
  bool shown(const char* name) const {
    engine::Node* node = named(name);
    return node && node->isVisible();
  }
  // Returns null if the scene that came up is not the staff room, which the tests assert on. The
  // extra step gives the new scene one frame before anything is measured or touched.
  P031* enter() {
    auto* scene = dynamic_cast<P031*>(game->enterScene(GAME_P031));
    if (scene) game->step();
    return scene;
  }
  int soundCount(const std::string& key) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, so repeats of one sound are counted.
    // Tests call clearAsked first to count from a known moment.
    for (const auto& sound : game->soundsAsked()) n += sound.key == key;
    return n;
  }
  engine::Vec2 figurePoint(Chef* chef) const { return GameHarness::worldPoint(chef->getSkeleton()); }

  // Opens a board by its menu button and waits until it stands and its list has glided.
  void openBoard(const char* button) {
    // A failed assertion here leaves only this helper. The calling test goes on and fails at its
    // own checks.
    ASSERT_TRUE(game->tapNode(button));
    // Covers the board's slide and the list's glide, so that item positions read afterwards no
    // longer move.
    game->stepSeconds(1.2f);
  }
  // Builds the layout name with two digits: 2 gives "item02" and 12 gives "item12". The result is
  // null if there is no such child or it is not a VoLayer.
  VoLayer* item(VoScrollLayer* list, int number) const {
    return dynamic_cast<VoLayer*>(list->getChildByName(number < 10 ? "item0" + std::to_string(number)
                                                                   : "item" + std::to_string(number)));
  }
  // Scrolls the list so that the item stands in the middle of the touch area.
  void bringIntoView(VoScrollLayer* list, VoLayer* entry) {
    engine::Node* area = named("scrollTouchArea");
    const float want = GameHarness::worldPoint(area).y;
    const float now = GameHarness::worldPoint(entry).y;
    // A glide still running would write its own position over the one set next.
    list->stopAllActions();
    // Moves the list by the distance the entry is off: with the area at 400 and the entry at 250,
    // the list goes up by 150. This takes one unit of list position to be one unit in the world.
    list->setPositionY(list->getPositionY() + (want - now));
    game->step();
  }

  std::unique_ptr<GameHarness> game;
};

TEST_F(P031Test, TheRoomStandsTheStoredChefInFrontAndHandsItToTheRestaurant) {
  // The stored 7 stands for a value that is neither chef. Everything but 1 puts the girl in front,
  // and the index handed on is then 2, not 7.
  for (int stored : {1, 2, 7}) {
    SCOPED_TRACE(stored);
    seedChef(stored, 3, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    const int boy = stored == 1 ? Model::kBoyChef : Model::kGirlChef;
    EXPECT_EQ(scene->chefs().front()->getModelNO(), boy);
    EXPECT_TRUE(scene->chefs().front()->getIsFront());
    EXPECT_FALSE(scene->chefs().back()->getIsFront());
    EXPECT_EQ(GameSaveData::getInstance()->getPreNpcSelectedIdx(), stored == 1 ? 1 : 2);
    EXPECT_EQ(scene->chefs().front()->getParent(), named("frontLayer"));
    EXPECT_EQ(scene->chefs().back()->getParent(), named("backLayer"));
    EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kNoBoard);
    EXPECT_TRUE(shown("cloth_btn"));
    EXPECT_FALSE(shown("cloth_highlight_btn"));
  }
}

// Each gesture starts from a newly entered room with the boy in front, so all five must lead to
// the same result: the girl in front and 2 stored.
TEST_F(P031Test, ATapOnTheBackChefOrASidewaysDragOnEitherSwapsThemAndTheRoomIsDeafMeanwhile) {
  enum Gesture { kTapBack, kDragFrontLeft, kDragFrontRight, kDragBackLeft, kDragBackRight };
  for (Gesture gesture : {kTapBack, kDragFrontLeft, kDragFrontRight, kDragBackLeft, kDragBackRight}) {
    SCOPED_TRACE(gesture);
    seedChef(1, 1, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    Chef* boy = scene->chefs().front();
    Chef* girl = scene->chefs().back();
    // Places and scales are noted before the gesture, because the end of the swap is checked
    // against the other chef's starting values.
    const engine::Vec2 frontPlace = boy->getPosition();
    const engine::Vec2 backPlace = girl->getPosition();
    const float frontScale = boy->getScale();
    const float backScale = girl->getScale();
    game->clearAsked();
    Chef* touched = gesture == kTapBack || gesture == kDragBackLeft || gesture == kDragBackRight ? girl : boy;
    const engine::Vec2 at = figurePoint(touched);
    if (gesture == kTapBack) {
      game->tapAt(at);
    } else {
      // The finger travels 60 points sideways in two moves with at most 4 points of rise, so for
      // the left drag the points are 0, -20 and -60. The small rise keeps the drag from being
      // perfectly level.
      const float dx = gesture == kDragFrontLeft || gesture == kDragBackLeft ? -60.f : 60.f;
      game->drag({at, at + engine::Vec2(dx / 3.f, 2.f), at + engine::Vec2(dx, 4.f)}, 0.2f);
    }
    game->step();
    EXPECT_TRUE(game->wasSoundAsked("P031:001"));
    // The new choice is stored when the swap begins, one step after the gesture, while the chefs
    // are still on their way. Leaving the room in the middle of a swap therefore keeps the choice.
    EXPECT_EQ(game->savedInt("npcSelected"), 2);
    EXPECT_FALSE(shown("front_shadow"));
    // Nothing takes a touch while they swap.
    game->tapAt(figurePoint(girl));
    game->step(3);
    // The count is still one, so the tap made during the swap did not start another.
    EXPECT_EQ(soundCount("P031:001"), 1);
    // With the steps before it this outlasts the swap. Only now do front() and back() answer with
    // the exchanged chefs.
    game->stepSeconds(0.65f);
    EXPECT_EQ(scene->chefs().front(), girl);
    EXPECT_EQ(scene->chefs().back(), boy);
    EXPECT_TRUE(girl->getIsFront());
    EXPECT_FALSE(boy->getIsFront());
    // Each ends exactly on the other's place.
    EXPECT_EQ(girl->getParent(), named("frontLayer"));
    EXPECT_EQ(boy->getParent(), named("backLayer"));
    EXPECT_NEAR(girl->getPositionX(), frontPlace.x, 0.01f);
    EXPECT_NEAR(girl->getPositionY(), frontPlace.y, 0.01f);
    EXPECT_NEAR(boy->getPositionX(), backPlace.x, 0.01f);
    EXPECT_NEAR(boy->getPositionY(), backPlace.y, 0.01f);
    EXPECT_FLOAT_EQ(girl->getScale(), frontScale);
    EXPECT_FLOAT_EQ(boy->getScale(), backScale);
    EXPECT_TRUE(shown("front_shadow"));
    EXPECT_TRUE(shown("back_shadow"));
    // The store is written, not flushed: the restaurant reads the value in memory.
    EXPECT_EQ(GameSaveData::getInstance()->getPreNpcSelectedIdx(), 1);
    // And the room takes touches again.
    game->tapAt(figurePoint(boy));
    game->step();
    EXPECT_EQ(soundCount("P031:001"), 2);
    game->stepSeconds(0.7f);
    EXPECT_EQ(scene->chefs().front(), boy);
    EXPECT_EQ(game->savedInt("npcSelected"), 1);
  }
}

TEST_F(P031Test, ATapOnTheFrontChefOnlyTurnsIt) {
  seedChef(2, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  Chef* front = scene->chefs().front();
  // The turn is read from the sign of the skeleton's horizontal scale: the size stays and only the
  // sign changes.
  const float facing = front->getSkeleton()->getScaleX();
  game->clearAsked();
  game->tapAt(figurePoint(front));
  game->stepSeconds(0.7f);
  EXPECT_TRUE(game->wasSoundAsked("P031:003"));
  EXPECT_FALSE(game->wasSoundAsked("P031:001"));
  EXPECT_EQ(scene->chefs().front(), front);
  EXPECT_FLOAT_EQ(front->getSkeleton()->getScaleX(), -facing);
  // The selection is still 2, so turning the front chef is not mistaken for choosing the other
  // one.
  EXPECT_EQ(game->savedInt("npcSelected"), 2);
}

// Tries both ways of swapping, the tap on the back chef and the sideways drag on the front one,
// and waits longer than a swap takes before checking that nothing changed.
TEST_F(P031Test, TheChefsTakeNoTouchWhileABoardIsOpen) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("cloth_btn");
  Chef* back = scene->chefs().back();
  game->clearAsked();
  game->tapAt(figurePoint(back));
  const engine::Vec2 at = figurePoint(scene->chefs().front());
  game->drag({at, at + engine::Vec2(-30.f, 0.f), at + engine::Vec2(-60.f, 0.f)}, 0.2f);
  game->stepSeconds(0.7f);
  EXPECT_FALSE(game->wasSoundAsked("P031:001"));
  EXPECT_EQ(scene->chefs().back(), back);
  EXPECT_EQ(game->savedInt("npcSelected", 1), 1);
}

// Pieces of the boy's wardrobe (item number = list place + 3): 4 a hat, 5 a cloth, 6 shoes,
// owned from the start; 7 a hat and 8 a cloth earned at level 2.
struct Piece {
  int number;
  // The settings key under which the boy's worn piece of this part is saved.
  const char* key;
  // The number the part falls back to when the piece is taken off. There is no bare state: the key
  // then holds 1, 2 or 3 according to the part.
  int defaultNumber;
};
const Piece kPieces[] = {{4, "boyHat", 1}, {5, "boyCloth", 2}, {6, "boyShoes", 3}};

// Counts the particle systems that share the node's parent, which is where the effect of a change
// of clothes appears. The node must have a parent.
int particlesBeside(engine::Node* node) {
  int n = 0;
  for (engine::Node* child : node->getParent()->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
  return n;
}

TEST_F(P031Test, ATapOnAPieceWearsItAndASecondTapTakesItOffToThePartsDefault) {
  for (const Piece& piece : kPieces) {
    SCOPED_TRACE(piece.key);
    seedChef(1, 1, 0);
    // Marked as new before the room is entered, so the entry already carries its mark when the
    // board opens.
    GameSaveData::getInstance()->addOneNewCloth(true, piece.number);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("cloth_btn");
    // The list leaves out the three defaults, so piece 4 stands at place 1, piece 5 at place 2 and
    // piece 6 at place 3.
    VoLayer* entry = item(scene->wardrobe().list(), piece.number - 3);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getChildByName("new")->isVisible());
    EXPECT_EQ(entry->getChildByName("clothCircle"), nullptr);
    const int particles = particlesBeside(scene->chefs().front());
    game->clearAsked();
    game->tapAt(GameHarness::worldPoint(entry));
    game->step(2);
    // The click comes when the piece has settled.
    EXPECT_EQ(game->savedInt(piece.key), piece.defaultNumber);
    // Two frames after the tap the old number is still stored, and after a further 0.15 seconds
    // the new one is. A test that reads the setting straight after a tap would see the default.
    game->stepSeconds(0.15f);
    EXPECT_EQ(game->savedInt(piece.key), piece.number);
    // Wearing a piece adds exactly one particle system beside the front chef, and the second tap
    // below must add none.
    EXPECT_EQ(particlesBeside(scene->chefs().front()), particles + 1);
    EXPECT_FALSE(GameSaveData::getInstance()->getOneIsNewCloth(true, piece.number));
    EXPECT_FALSE(entry->getChildByName("new")->isVisible());
    EXPECT_NE(entry->getChildByName("clothCircle"), nullptr);
    EXPECT_FALSE(game->wasSoundAsked("P031:003"));

    game->stepSeconds(0.6f);
    game->clearAsked();
    // Counted again after the wait, since the effect of the first tap may have changed the number
    // in the meantime.
    const int before = particlesBeside(scene->chefs().front());
    game->tapAt(GameHarness::worldPoint(entry));
    game->stepSeconds(0.2f);
    EXPECT_EQ(game->savedInt(piece.key), piece.defaultNumber);
    EXPECT_TRUE(game->wasSoundAsked("P031:003"));
    EXPECT_EQ(particlesBeside(scene->chefs().front()), before);
    EXPECT_EQ(entry->getChildByName("clothCircle"), nullptr);
  }
}

// Makes the same pull twice, with the chef as the target and then with empty space, and checks
// both the moment of release and the time after it.
TEST_F(P031Test, APiecePulledOutAndDroppedOnTheChefIsWornAtOnceAndElsewhereReturnsWithoutChange) {
  for (bool onChef : {true, false}) {
    SCOPED_TRACE(onChef);
    seedDressedChef(1, 1, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("cloth_btn");
    VoLayer* entry = item(scene->wardrobe().list(), 2);
    const engine::Vec2 place = entry->getPosition();
    const engine::Vec2 from = GameHarness::worldPoint(entry);
    // The place away from the chef has the entry's own x and a y of 720, so the piece is let go
    // above the list and not on the figure.
    const engine::Vec2 to = onChef ? figurePoint(scene->chefs().front()) : engine::Vec2(from.x, 720.f);
    // The drag begins sideways, 8 and then 40 points to the left, because that direction pulls a
    // piece out. A drag that begins upwards scrolls the list instead. Only then does it pass the
    // halfway point to the target.
    game->drag({from, from + engine::Vec2(-8.f, 0.f), from + engine::Vec2(-40.f, 10.f), (from + to) * 0.5f, to}, 0.3f);
    // On the chef the touch is finished at the release and the cloth is stored. Elsewhere the
    // state stays kDraggedOut while the piece travels back, and becomes idle within the next
    // quarter of a second.
    EXPECT_EQ(scene->wardrobe().getClothTouch(), onChef ? StaffWardrobe::ClothTouch::kIdle : StaffWardrobe::ClothTouch::kDraggedOut);
    EXPECT_EQ(game->savedInt("boyCloth"), onChef ? 5 : 2);
    game->stepSeconds(0.25f);
    EXPECT_EQ(scene->wardrobe().getClothTouch(), StaffWardrobe::ClothTouch::kIdle);
    EXPECT_EQ(game->savedInt("boyCloth"), onChef ? 5 : 2);
    EXPECT_TRUE(entry->isVisible());
    // The entry itself must be back at its exact place in the list, whichever way the drag ended.
    EXPECT_EQ(entry->getPosition(), place);
    game->stepSeconds(0.6f);
    // The copies are gone: one item of that name in the list, none in the layout.
    int copies = 0;
    // Looks in both the list and the layout, because a copy left in either would share the entry's
    // name. The total of one is the entry itself.
    for (engine::Node* child : scene->wardrobe().list()->getChildren()) copies += child->getName() == "item02";
    for (engine::Node* child : scene->sceneJson->getChildren()) copies += child->getName() == "item02";
    EXPECT_EQ(copies, 1);
  }
}

TEST_F(P031Test, AnUpOrDownMoveScrollsTheListAndWearsNothing) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("cloth_btn");
  VoScrollLayer* list = scene->wardrobe().list();
  const float y = list->getPositionY();
  const engine::Vec2 from = GameHarness::worldPoint(item(list, 3));
  // All moves go straight up, 8, 60 and 150 points from the start, so the touch is taken as a
  // scroll from its first move.
  game->drag({from, from + engine::Vec2(0.f, 8.f), from + engine::Vec2(0.f, 60.f), from + engine::Vec2(0.f, 150.f)}, 0.3f);
  game->stepSeconds(0.5f);
  // Asks for clear movement instead of an exact distance, so the check does not depend on how the
  // list follows the finger.
  EXPECT_GT(list->getPositionY(), y + 20.f);
  EXPECT_EQ(game->savedInt("boyShoes"), 3);
  EXPECT_EQ(scene->wardrobe().getClothTouch(), StaffWardrobe::ClothTouch::kIdle);
}

TEST_F(P031Test, ALevelLockedPieceIsNeverWornAndItsPopUpNamesTheLevel) {
  // The three gestures are the ways a piece could reach the chef. Each must end with the default
  // hat, an idle touch and the pop-up.
  enum Gesture { kTap, kPull, kDropOnChef };
  for (Gesture gesture : {kTap, kPull, kDropOnChef}) {
    SCOPED_TRACE(gesture);
    seedChef(1, 1, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("cloth_btn");
    VoLayer* entry = item(scene->wardrobe().list(), 4);  // hat 7, earned at level 2
    EXPECT_EQ(entry->getUserString(), "levelLock");
    EXPECT_TRUE(entry->getChildByName("lock")->isVisible());
    EXPECT_TRUE(entry->getChildByName("level_back")->isVisible());
    auto* level = dynamic_cast<engine::Label*>(entry->getChildByName("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), withNumber(message("p031:level"), 2));
    const engine::Vec2 from = GameHarness::worldPoint(entry);
    if (gesture == kTap) {
      game->tapAt(from);
      game->stepSeconds(0.15f);
    } else {
      // The pull ends 60 points to the left of the entry, while the drop carries the locked piece
      // all the way to the chef. The second shows that the lock holds even on the target itself.
      const engine::Vec2 to = gesture == kPull ? from + engine::Vec2(-60.f, 0.f) : figurePoint(scene->chefs().front());
      game->drag({from, from + engine::Vec2(-8.f, 0.f), to}, 0.2f);
      game->stepSeconds(0.1f);
      // The pop-up may not stand open while the piece is still being handled. Either it is not
      // visible yet, or the touch is already idle.
      EXPECT_FALSE(scene->getPopDialog()->isVisible() && scene->wardrobe().getClothTouch() != StaffWardrobe::ClothTouch::kIdle);
      game->stepSeconds(0.2f);
    }
    EXPECT_EQ(game->savedInt("boyHat"), 1);
    EXPECT_EQ(scene->wardrobe().getClothTouch(), StaffWardrobe::ClothTouch::kIdle);
    PopDialog* dialog = scene->getPopDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* text = dynamic_cast<engine::Label*>(dialog->getLayout()->getSubNode("text"));
    ASSERT_NE(text, nullptr);
    // The label holds the plain text, so the expected message gets its number first and then loses
    // its colour marks.
    EXPECT_EQ(text->getString(), withoutColours(withNumber(message("pop:level"), 2)));
    EXPECT_TRUE(dialog->getLayout()->getSubNode("close")->isVisible());
    // The pop-up only informs: it can be closed, but there is no question to agree to.
    EXPECT_FALSE(dialog->getLayout()->getSubNode("yes")->isVisible());
  }
}

TEST_F(P031Test, APieceIsWearableFromItsLevelOnAndOwnedPiecesAtAnyLevel) {
  struct Case {
    int level;
    int listPlace;
    bool locked;
  };
  // Levels are tested on both sides of the step. Place 4, which is piece 7, is locked at level 1
  // and open at 2; place 6 is locked at 2 and open at 3; place 26 is locked at 14 and open at 15.
  // Place 1 is open from the first level.
  const Case cases[] = {{1, 1, false}, {1, 4, true}, {2, 4, false}, {2, 6, true}, {3, 6, false},
                        {14, 26, true}, {15, 26, false}, {15, 27, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", item " << c.listPlace);
    seedChef(2, c.level, 0);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("cloth_btn");
    VoLayer* entry = item(scene->wardrobe().list(), c.listPlace);
    ASSERT_NE(entry, nullptr);
    // The entry's user string and its lock picture must agree, since the string is the state the
    // tests read and the picture is what the player sees.
    EXPECT_EQ(entry->getUserString(), c.locked ? "levelLock" : "unlock");
    EXPECT_EQ(entry->getChildByName("lock")->isVisible(), c.locked);
  }
}

TEST_F(P031Test, TheResetButtonWakesWithTheFirstOtherPieceAndPutsTheDefaultsBack) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("cloth_btn");
  auto* reset = dynamic_cast<VoButton*>(named("board_resetBtn"));
  ASSERT_NE(reset, nullptr);
  EXPECT_TRUE(reset->isVisible());
  // Visible but disabled, because the chef wears nothing but the defaults and there is nothing to
  // put back.
  EXPECT_FALSE(reset->isEnabled());
  game->tapAt(GameHarness::worldPoint(item(scene->wardrobe().list(), 1)));
  // Waits out the first change before the next tap, so the two pieces are put on one after the
  // other.
  game->stepSeconds(0.7f);
  game->tapAt(GameHarness::worldPoint(item(scene->wardrobe().list(), 3)));
  game->stepSeconds(0.7f);
  EXPECT_EQ(game->savedInt("boyHat"), 4);
  EXPECT_EQ(game->savedInt("boyShoes"), 6);
  EXPECT_TRUE(reset->isEnabled());
  game->clearAsked();
  ASSERT_TRUE(game->tapNode("board_resetBtn"));
  game->step();
  // One press restores all three parts at once, including the cloth, which was never changed here.
  EXPECT_EQ(game->savedInt("boyHat"), 1);
  EXPECT_EQ(game->savedInt("boyCloth"), 2);
  EXPECT_EQ(game->savedInt("boyShoes"), 3);
  EXPECT_TRUE(game->wasSoundAsked("P031:003"));
  // With the defaults back the button is disabled again, the same state the board opened with.
  EXPECT_FALSE(reset->isEnabled());
  EXPECT_EQ(item(scene->wardrobe().list(), 1)->getChildByName("clothCircle"), nullptr);
}

TEST_F(P031Test, AfterASwapTheWardrobeIsTheNewFrontChefs) {
  seedChef(1, 1, 0);
  // The girl is given level 2 and hat 7 while the boy stays at level 1, where that hat is locked.
  // The unlocked entry with a circle can therefore only come from the girl's values.
  settings()->setIntegerForKey("girlLevel", 2);
  settings()->setIntegerForKey("girlHat", 7);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  game->tapAt(figurePoint(scene->chefs().back()));
  game->stepSeconds(0.7f);
  openBoard("cloth_btn");
  VoLayer* hat = item(scene->wardrobe().list(), 4);
  EXPECT_EQ(hat->getUserString(), "unlock");
  EXPECT_NE(hat->getChildByName("clothCircle"), nullptr);
  game->tapAt(GameHarness::worldPoint(hat));
  game->stepSeconds(0.3f);
  // The tap takes off the girl's hat. The boy's key is checked as well, because the write must go
  // to the chef now in front.
  EXPECT_EQ(game->savedInt("girlHat"), 1);
  EXPECT_EQ(game->savedInt("boyHat"), 1);
}

// ----- kitchen tools -----

TEST_F(P031Test, EachToolIsLockedBelowItsLevelAndTheEquippedGradeOfItsKindCarriesTheCircle) {
  struct Case {
    int level;
    int equippedPlate;  // grade stored for kind 1, 0 for none
    int tool;
    // The entry's user string, compared letter for letter, so "equiped" must keep this spelling.
    const char* state;
  };
  // Tool 2 opens at level 2, tool 3 at level 9 and tool 18 at level 15. With no grade stored the
  // first grade of a kind counts as equipped, as tools 1, 4 and 16 show. Once grade 3 of the first
  // kind is stored, tool 3 has the circle and tool 1 is merely unlocked.
  const Case cases[] = {
      {1, 0, 1, "equiped"}, {1, 0, 2, "lock"},    {2, 0, 2, "unlock"}, {2, 0, 3, "lock"},
      {9, 0, 3, "unlock"},  {9, 3, 3, "equiped"}, {9, 3, 1, "unlock"}, {1, 0, 4, "equiped"},
      {14, 0, 18, "lock"},  {15, 0, 18, "unlock"}, {15, 0, 16, "equiped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", tool " << c.tool);
    seedChef(1, c.level, 0);
    if (c.equippedPlate > 0) {
      settings()->setIntegerForKey("boyEquiped01", c.equippedPlate);
    } else {
      // The key is removed, not set to 0, so the case runs as for a player who has never chosen a
      // tool. It also clears the 3 that an earlier case stored.
      settings()->deleteValueForKey("boyEquiped01");
    }
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("item_btn");
    VoLayer* entry = item(scene->toolList().list(), c.tool);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getUserString(), c.state);
    const bool locked = std::string(c.state) == "lock";
    EXPECT_EQ(entry->getChildByName("circle") != nullptr, std::string(c.state) == "equiped");
    EXPECT_EQ(entry->getChildByName("level")->isVisible(), locked);
    EXPECT_EQ(entry->getChildByName("level_back")->isVisible(), locked);
    // Three tools in a row form a kind, one for each grade: tool 4 is kind 2 grade 1, and tool 18
    // is kind 6 grade 3.
    const int kind = (c.tool - 1) / 3 + 1;
    const int grade = (c.tool - 1) % 3 + 1;
    char picture[64];
    // A locked tool shows the picture with grade 0 of its kind, so tool 18 at level 14 shows
    // item06_0.png and at level 15 item06_3.png.
    std::snprintf(picture, sizeof picture, "game/p031_information/cooker/item%02d_%d.png", kind, locked ? 0 : grade);
    EXPECT_STREQ(dynamic_cast<VoSprite*>(entry->getChildByName("item"))->getSpriteFileName(), picture);
  }
}

TEST_F(P031Test, ThePanelEquipsATool) {
  // Level 9 is the lowest at which tool 3, the third grade of the first kind, can be equipped.
  seedChef(1, 9, 0);
  GameSaveData::getInstance()->addOneNewCookTool(true, 3);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  VoScrollLayer* list = scene->toolList().list();
  VoLayer* top = item(list, 3);
  EXPECT_TRUE(top->getChildByName("new")->isVisible());
  game->clearAsked();
  game->tapAt(GameHarness::worldPoint(top));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 3);
  EXPECT_TRUE(game->wasSoundAsked("P031:004"));
  // The slide sound is asked for once as the panel comes in, next to the tap's own sound above.
  EXPECT_EQ(soundCount("P031:002"), 1);
  EXPECT_TRUE(shown("detailLayer"));
  EXPECT_TRUE(shown("button_back"));
  // The button and the remark exclude each other: the button stands while the tool can still be
  // equipped, and the remark takes its place afterwards.
  EXPECT_FALSE(shown("remark_txt"));
  // Opening the panel clears the tool's new mark.
  EXPECT_FALSE(top->getChildByName("new")->isVisible());
  EXPECT_FALSE(GameSaveData::getInstance()->getOneIsNewCookTool(true, 3));
  auto* button = dynamic_cast<engine::Label*>(named("button_txt"));
  EXPECT_EQ(button->getString(), message("p031:use"));
  auto* name = dynamic_cast<engine::Label*>(named("name_txt"));
  EXPECT_EQ(name->getString(), withoutColours(message("p031:cook01_3_name")));
  // The board cannot be closed while the panel is in.
  EXPECT_FALSE(dynamic_cast<VoButton*>(named("board_closeBtn"))->isEnabled());

  game->clearAsked();
  ASSERT_TRUE(game->tapNode("button_back"));
  game->step();
  // The setting holds the grade within the kind and not the tool number. For the first kind the
  // two are the same, so tool 3 is stored as 3.
  EXPECT_EQ(game->savedInt("boyEquiped01"), 3);
  EXPECT_EQ(top->getUserString(), "equiped");
  EXPECT_NE(top->getChildByName("circle"), nullptr);
  // Only one tool of a kind is equipped at a time, so the first grade gives up its circle and
  // returns to the unlocked state without being touched.
  EXPECT_EQ(item(list, 1)->getChildByName("circle"), nullptr);
  EXPECT_EQ(item(list, 1)->getUserString(), "unlock");
  EXPECT_TRUE(shown("remark_txt"));
  EXPECT_FALSE(shown("button_back"));
  EXPECT_EQ(button->getString(), message("p031:ok"));
  int particles = 0;
  // The effect of equipping is a single particle system placed in the list itself, not in the
  // panel.
  for (engine::Node* child : list->getChildren()) particles += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
  EXPECT_EQ(particles, 1);

  // Close shares the OK's throttle: within a second it is ignored.
  ASSERT_TRUE(game->tapNode("detail_closeBtn"));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 3);
  // Together with the 0.6 seconds before, 1.1 seconds have passed since the OK, so the next tap on
  // the close button is accepted.
  game->stepSeconds(0.5f);
  ASSERT_TRUE(game->tapNode("detail_closeBtn"));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), -1);
  EXPECT_FALSE(shown("detailLayer"));
  // Still one since the last clearing: the ignored tap made no slide sound and only the accepted
  // one did.
  EXPECT_EQ(soundCount("P031:002"), 1);
  EXPECT_TRUE(dynamic_cast<VoButton*>(named("board_closeBtn"))->isEnabled());
}

TEST_F(P031Test, AnotherToolRefillsThePanelWhereItStandsAndTheSameToolClosesIt) {
  seedChef(2, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  VoScrollLayer* list = scene->toolList().list();
  game->tapAt(GameHarness::worldPoint(item(list, 1)));
  game->stepSeconds(0.6f);
  auto* panel = dynamic_cast<VoLayer*>(named("detailLayer"));
  const engine::Vec2 in = panel->getPosition();
  game->clearAsked();
  game->tapAt(GameHarness::worldPoint(item(list, 2)));
  game->step();
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 2);
  EXPECT_TRUE(game->wasSoundAsked("P031:004"));
  EXPECT_FALSE(game->wasSoundAsked("P031:002"));
  // The panel has not moved one step after the tap. Along with the absent slide sound this shows
  // that its contents changed in place, without going out and in.
  EXPECT_EQ(panel->getPosition(), in);
  // Within half a second of the last a tool takes no touch.
  game->tapAt(GameHarness::worldPoint(item(list, 2)));
  game->stepSeconds(0.2f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 2);
  // Brings the time since the panel was refilled to more than half a second, so the next tap on
  // the same tool is taken and closes the panel.
  game->stepSeconds(0.4f);
  game->clearAsked();
  game->tapAt(GameHarness::worldPoint(item(list, 2)));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), -1);
  EXPECT_TRUE(game->wasSoundAsked("P031:002"));
  EXPECT_FALSE(shown("detailLayer"));
  // The panel stood aside: a tap opens it again.
  game->tapAt(GameHarness::worldPoint(item(list, 2)));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 2);
  // The panel returns to the very position it had the first time, so repeated opening does not
  // make it drift.
  EXPECT_EQ(panel->getPosition(), in);
}

TEST_F(P031Test, ALockedToolShowsTheLevelItNeedsAndCannotBeEquipped) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  game->tapAt(GameHarness::worldPoint(item(scene->toolList().list(), 3)));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 3);
  EXPECT_FALSE(shown("button_back"));
  auto* intro = dynamic_cast<engine::Label*>(named("intro_txt"));
  // Tool 3 becomes usable at level 9, and the introduction text is replaced by the message that
  // names this level.
  EXPECT_EQ(intro->getString(), withoutColours(withNumber(message("p031:talk_lock"), 9)));
  // The handler is called directly because the button is hidden for a locked tool. The refusal
  // must therefore come from the handler and not merely from the button being out of reach.
  scene->toolPanel().onDetailOkBtnClicked(nullptr, nullptr);
  game->step();
  // No key at all may have been written, which is stricter than checking for an unchanged grade.
  EXPECT_FALSE(game->hasSavedKey("boyEquiped01"));
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 3);
}

TEST_F(P031Test, ATenPointMoveOnAToolScrollsTheListAndOpensNoPanel) {
  seedChef(1, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  VoScrollLayer* list = scene->toolList().list();
  const float y = list->getPositionY();
  const engine::Vec2 from = GameHarness::worldPoint(item(list, 3));
  // The finger moves 4 points, then 12, then on to 80 and 160. The second move passes the ten
  // points up to which a touch still counts as a tap, so the rest belongs to the list.
  game->drag({from, from + engine::Vec2(0.f, 4.f), from + engine::Vec2(0.f, 12.f), from + engine::Vec2(0.f, 80.f),
              from + engine::Vec2(0.f, 160.f)},
             0.4f);
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), -1);
  EXPECT_GT(list->getPositionY(), y + 20.f);
  // A tap that wobbled leaves the list free to scroll afterwards.
  game->stepSeconds(0.5f);
  const engine::Vec2 again = GameHarness::worldPoint(item(list, 5));
  // This wobble stays within about 2 points, so it remains a tap and opens the panel for tool 5.
  game->drag({again, again + engine::Vec2(1.f, 2.f), again + engine::Vec2(0.f, 1.f)}, 0.1f);
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 5);
  EXPECT_FALSE(list->isScrollPaused());
}

TEST_F(P031Test, TheButtonTextShrinksToItsBoxAndIsNeverEnlarged) {
  seedChef(1, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  auto* text = dynamic_cast<engine::Label*>(named("button_txt"));
  engine::Node* box = named("button_limited");
  const float initial = text->getScale();
  // The row belongs to the shared message table, so a change to it is seen by whatever reads the
  // message later. The first text is kept and written back at the end, and the loop uses only
  // checks that do not leave the test, so that line is reached.
  MessageTemplate* use = const_cast<MessageTemplate*>(ConfigDataTemplate<MessageTemplate>::Find("p031:use"));
  ASSERT_NE(use, nullptr);
  const std::string kept = use->text;
  // The short word comes again after the long one. It must return to the first scale, which fails
  // if the shrinking works from the last scale instead of the initial one.
  for (const std::string& word : {std::string("U"), std::string("A WORD FAR TOO LONG FOR ITS BUTTON"), std::string("U")}) {
    SCOPED_TRACE(word);
    use->text = word;
    // Refills the panel's texts directly, so the changed word is applied without a tap or a wait.
    scene->toolPanel().updateDetailLayer(item(scene->toolList().list(), 2));
    EXPECT_LE(text->getScale(), initial);
    // The width as drawn is the content width times the scale, and it may pass the box only by a
    // rounding margin.
    EXPECT_LE(text->getContentSize().width * text->getScale(), box->getContentSize().width + 0.01f);
    if (word.size() == 1) {
      EXPECT_FLOAT_EQ(text->getScale(), initial);
    }
  }
  use->text = kept;
}

// ----- menu, board, placement, photo -----

TEST_F(P031Test, TheBarShowsTheExperienceShareOfTheLevelsNeedAndStandsFullAtTheTop) {
  struct Case {
    int level;
    int exp;
    float percent;
  };
  // The shares give the need of a level: 125 is half of 250 at level 3, 75 half of 150 at level 1,
  // and 500 half of 1000 at level 14. Level 0 counts as 1, so 30 of 150 is 20 percent, and level
  // 40 counts as 15, where the bar is full whatever the experience. Negative experience gives an
  // empty bar.
  const Case cases[] = {{3, 125, 50.f}, {1, 75, 50.f}, {1, 0, 0.f}, {14, 500, 50.f}, {14, 999, 99.9f},
                        {15, 0, 100.f}, {15, 5000, 100.f}, {0, 30, 20.f}, {40, 0, 100.f}, {2, -50, 0.f},
                        // A figure no play reaches is refused as stored: the bar stands empty.
                        {3, 200000, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", exp " << c.exp);
    seedChef(2, c.level, c.exp);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    openBoard("cloth_btn");
    ASSERT_NE(scene->board().expBar(), nullptr);
    EXPECT_NEAR(scene->board().expBar()->getPercentage(), c.percent, 0.01f);
    auto* level = dynamic_cast<engine::Label*>(named("board_level"));
    // The label shows the level after it has been limited to 1 to 15, so a stored 0 reads as 1 and
    // 40 as 15.
    EXPECT_EQ(level->getString(), withNumber(message("p031:level_short"), std::clamp(c.level, 1, 15)));
    EXPECT_STREQ(dynamic_cast<VoSprite*>(named("board_name"))->getSpriteFileName(), "game/p031_information/girl.png");
  }
}

TEST_F(P031Test, OpeningABoardClearsItsBadgeAndTheOtherStays) {
  seedChef(1, 1, 0);
  GameSaveData* save = GameSaveData::getInstance();
  // The flag's first argument picks the chef, true for the boy. He gets both badges and the girl
  // only the one for tools, so after the swap the two badges must differ.
  save->setIsGotNewCloth(true, true);
  save->setIsGotNewCookTool(true, true);
  save->setIsGotNewCookTool(false, true);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(shown("cloth_new"));
  EXPECT_TRUE(shown("item_new"));
  openBoard("cloth_btn");
  EXPECT_FALSE(shown("cloth_new"));
  // Opening the board clears the stored flag as well as the badge, so the badge does not return
  // with the next visit.
  EXPECT_FALSE(save->getiIsGotNewCloth(true));
  EXPECT_TRUE(shown("item_new"));
  EXPECT_TRUE(save->getIsGotNewCookTool(true));
  // The board has to be closed first, because the chefs take no touch while one is open.
  ASSERT_TRUE(game->tapNode("board_closeBtn"));
  game->stepSeconds(0.6f);
  // The girl's badges come with her.
  game->tapAt(figurePoint(scene->chefs().back()));
  game->stepSeconds(0.7f);
  EXPECT_FALSE(shown("cloth_new"));
  EXPECT_TRUE(shown("item_new"));
}

TEST_F(P031Test, TheMenuOpensSwitchesAndClosesTheBoardWhileTheChefsStepAside) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  auto* board = dynamic_cast<VoLayer*>(named("boardLayer"));
  auto* front = dynamic_cast<VoLayer*>(named("frontLayer"));
  // The saved position is where the board stands when open. Its current position is the parked
  // one, at a y of 768, until a menu button brings it in.
  const engine::Vec2 boardIn = board->getSavedPosition();
  const engine::Vec2 frontHome = front->getPosition();
  EXPECT_FLOAT_EQ(board->getPositionY(), 768.f);
  EXPECT_FLOAT_EQ(boardIn.x, 368.f);
  game->clearAsked();
  openBoard("cloth_btn");
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kClothBoard);
  EXPECT_EQ(board->getPosition(), boardIn);
  EXPECT_FLOAT_EQ(front->getPositionX(), 304.5f);
  // The back chef is faded out by opacity and not hidden. The limits of 10 here and 245 further
  // down leave room for rounding at the ends of the fade.
  EXPECT_LT(scene->chefs().back()->getOpacity(), 10);
  EXPECT_TRUE(shown("cloth_highlight_btn"));
  EXPECT_FALSE(shown("cloth_btn"));
  EXPECT_TRUE(scene->wardrobe().list()->isVisible());
  EXPECT_FALSE(scene->toolList().list()->isVisible());
  EXPECT_TRUE(shown("cloth_frame01"));
  EXPECT_TRUE(game->wasSoundAsked("P031:002"));

  // Tools while the clothes are open: out and in again, the chefs stay aside, the menu waits 1 s.
  ASSERT_TRUE(game->tapNode("item_btn"));
  // Halfway through the switch the menu must still be disabled. The next wait brings the total to
  // 1.15 seconds, past the one second it stays shut.
  game->stepSeconds(0.55f);
  EXPECT_FALSE(dynamic_cast<VoButton*>(named("cloth_btn"))->isEnabled());
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kToolBoard);
  EXPECT_EQ(board->getPosition(), boardIn);
  EXPECT_FLOAT_EQ(front->getPositionX(), 304.5f);
  EXPECT_TRUE(scene->toolList().list()->isVisible());
  EXPECT_FALSE(scene->wardrobe().list()->isVisible());
  EXPECT_FALSE(shown("cloth_frame01"));
  EXPECT_FALSE(shown("board_resetBtn"));
  EXPECT_TRUE(shown("item_highlitht_btn"));
  EXPECT_TRUE(shown("cloth_btn"));
  EXPECT_TRUE(dynamic_cast<VoButton*>(named("cloth_btn"))->isEnabled());

  // Closing the board with the panel in takes the panel out too.
  game->stepSeconds(0.5f);
  game->tapAt(GameHarness::worldPoint(item(scene->toolList().list(), 1)));
  game->stepSeconds(0.6f);
  ASSERT_EQ(scene->toolPanel().getDetailToolId(), 1);
  // The highlighted button belongs to the board that is already open, so pressing it closes the
  // board instead of switching.
  ASSERT_TRUE(game->tapNode("item_highlitht_btn"));
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kNoBoard);
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), -1);
  EXPECT_FALSE(shown("detailLayer"));
  EXPECT_FLOAT_EQ(board->getPositionY(), 768.f);
  EXPECT_EQ(front->getPosition(), frontHome);
  EXPECT_GT(scene->chefs().back()->getOpacity(), 245);
  EXPECT_FALSE(scene->toolList().list()->isVisible());
  EXPECT_TRUE(shown("item_btn"));

  // And the close button.
  openBoard("cloth_btn");
  ASSERT_TRUE(game->tapNode("board_closeBtn"));
  game->step();
  // The close button is disabled while the board slides out, so a second press cannot start
  // another closing, and it is enabled again when the board has gone.
  EXPECT_FALSE(dynamic_cast<VoButton*>(named("board_closeBtn"))->isEnabled());
  game->stepSeconds(0.6f);
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kNoBoard);
  EXPECT_TRUE(dynamic_cast<VoButton*>(named("board_closeBtn"))->isEnabled());
  EXPECT_TRUE(shown("cloth_btn"));
  EXPECT_FALSE(shown("cloth_highlight_btn"));
}

TEST_F(P031Test, TheOpenListStartsPartWayAndGlidesToItsStartOrToTheFirstNewItem) {
  struct Case {
    // Listed in rising order, because the test takes the front one as the highest in the list and
    // the back one as the lowest.
    std::vector<int> newPieces;  // item numbers
  };
  const Case cases[] = {{{}}, {{5}}, {{14}}, {{25, 30}}, {{6, 22}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.newPieces.size() << " new, first " << (c.newPieces.empty() ? 0 : c.newPieces[0]));
    seedChef(1, 15, 0);
    // Overwrites the stored list of new clothes, so that the pieces marked for one case do not
    // count in the next.
    settings()->setStringForKey("boyNewClothes", "-1");
    for (int piece : c.newPieces) GameSaveData::getInstance()->addOneNewCloth(true, piece);
    P031* scene = enter();
    ASSERT_NE(scene, nullptr);
    VoScrollLayer* list = scene->wardrobe().list();
    const float first = list->getFirstPagePosition().y;
    const float last = list->getLastPagePosition().y;
    // The list moves up to show its later items, so its last page lies at a greater y than its
    // first. The clamps below need the limits in this order.
    ASSERT_GT(last, first);
    ASSERT_TRUE(game->tapNode("cloth_btn"));
    // Only one frame, so the position is read at the start of the glide.
    game->step();
    // Without new pieces the list starts halfway between its two limits and glides to the first
    // page.
    float start = (last - first) * 0.5f;
    float end = first;
    if (!c.newPieces.empty()) {
      const float highest = item(list, c.newPieces.front() - 3)->getPositionY();
      const float lowest = item(list, c.newPieces.back() - 3)->getPositionY();
      // Solving list position plus item position for the target gives these lines. At the start
      // the lowest new piece stands 384 above the first page's y, and at the end the highest
      // stands 384 - 140 = 244 above it. For a single new piece the list thus travels 140 points,
      // unless a limit cuts it short.
      start = first + 384.f - lowest;
      end = std::clamp(first + 384.f - highest - 140.f, first, last);
    }
    // The calculated start can lie beyond the list's ends for pieces near the top or the bottom,
    // so the limits are applied to the expectation too.
    EXPECT_NEAR(list->getPositionY(), std::clamp(start, first, last), 0.01f);
    game->stepSeconds(1.1f);
    EXPECT_NEAR(list->getPositionY(), end, 0.01f);
    if (!c.newPieces.empty()) {
      // The first new piece stands in the window.
      const float y = GameHarness::worldPoint(item(list, c.newPieces.front() - 3)).y;
      engine::Node* area = named("scrollTouchArea");
      const engine::Rect window = area->getBoundingBox();
      // The bounding box is given in the parent's coordinates, so it is the parent that converts
      // its origin to the world.
      const float bottom = area->getParent()->convertToWorldSpace(window.origin).y;
      EXPECT_GT(y, bottom);
      EXPECT_LT(y, bottom + window.size.height);
    }
  }
}

TEST_F(P031Test, ThePhotoLeavesOutTheInterfaceTheBackChefTheBoardAndThePanelAndAllComeBack) {
  // Has to be in place before the room is entered, since the registration decides which class is
  // created. It lasts until the end of the test.
  ScopedSceneRegistration watched{GAME_P031, &P031Watched::create, &P031Watched::preload};
  seedChef(1, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("item_btn");
  game->tapAt(GameHarness::worldPoint(item(scene->toolList().list(), 2)));
  game->stepSeconds(0.6f);
  ASSERT_EQ(scene->toolPanel().getDetailToolId(), 2);
  game->clearAsked();
  ASSERT_TRUE(game->tapNode("camera"));
  game->step();
  EXPECT_TRUE(game->wasSoundAsked("Common:camera"));
  // With the board and the panel both open, the front chef is the only noted node still visible
  // while the picture is taken.
  EXPECT_EQ(P031Watched::shownDuringPhoto, std::vector<std::string>{"frontNpc"});
  for (const char* name : {"uiLayer", "boardLayer", "detailLayer", "back_shadow"}) EXPECT_TRUE(shown(name)) << name;
  EXPECT_TRUE(scene->chefs().back()->isVisible());
  EXPECT_TRUE(scene->backButton->isVisible());
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), 2);
  // One picture a second.
  game->clearAsked();
  // The tap does reach the button, which is why it is asserted. It is the picture that is refused,
  // as the absent camera sound shows.
  ASSERT_TRUE(game->tapNode("camera"));
  game->step();
  EXPECT_FALSE(game->wasSoundAsked("Common:camera"));
}

// ----- the way in and out, and faults -----

TEST_F(P031Test, TheRestaurantOpensTheRoomAndTheBackButtonReturnsWithTheChefSwapped) {
  seedChef(1, 1, 0);
  auto* restaurant = dynamic_cast<P051*>(game->enterScene(GAME_P051));
  ASSERT_NE(restaurant, nullptr);
  // Goes through the restaurant's own way into the staff room, so the handing over of the chef is
  // tested in both directions.
  restaurant->gotoOtherScene(RestaurantEntry::Staff);
  auto* scene = dynamic_cast<P031*>(game->waitForScene(GAME_P031));
  ASSERT_NE(scene, nullptr);
  game->step();
  game->tapAt(figurePoint(scene->chefs().back()));
  game->stepSeconds(0.7f);
  ASSERT_NE(scene->backButton, nullptr);
  game->clearAsked();
  game->tapAt(GameHarness::worldPoint(scene->backButton));
  EXPECT_NE(game->waitForScene(GAME_P051), nullptr);
  // The first scene asked for after the tap must be the restaurant, so no other scene comes in
  // between.
  EXPECT_EQ(game->scenesAsked().front().number, GAME_P051);
  EXPECT_EQ(game->savedInt("npcSelected"), 2);
  // The restaurant took the chef the room was entered with, and let it go.
  EXPECT_EQ(GameSaveData::getInstance()->getPreNpcSelectedIdx(), -1);
}

TEST_F(P031Test, LeavingDuringASwapTakesItsDelayedStepWithTheRoom) {
  seedChef(1, 1, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  game->tapAt(figurePoint(scene->chefs().back()));
  // One frame is enough to start the swap but not to finish it, so its delayed step is still
  // waiting when the scene changes.
  game->step();
  ASSERT_NE(Loading::gotoScene(GAME_P053, nullptr), nullptr);
  EXPECT_NE(game->waitForScene(GAME_P053), nullptr);
  // Longer than a whole swap. If the delayed step had outlived the room, it would run here on a
  // scene that no longer exists.
  game->stepSeconds(1.f);
  // The choice was stored at the start of the swap, so it holds although the swap never came to
  // its end.
  EXPECT_EQ(game->savedInt("npcSelected"), 2);
}

TEST_F(P031Test, ARoomWithoutItsDocumentIsReportedAndTheSwitchShowsItsStandIn) {
  LogCapture log;
  ASSERT_TRUE(game->useFileText(P031::kLayoutDocument, "this is no layout document"));
  engine::Node* root = game->enterScene(GAME_P031);
  // A scene node of another kind comes up in the room's place, so the cast must fail.
  EXPECT_EQ(dynamic_cast<P031*>(root), nullptr);
  EXPECT_GE(log.count("the staff scene is not built"), 1);
}

TEST_F(P031Test, MissingNodesAreLoggedByNameAndTheRoomStillPlays) {
  // The names come from different parts of the room, among them the touch area, the panel, the bar
  // and the back chef's place, so each part has to cope with a node it cannot find.
  const char* missing[] = {"scrollTouchArea", "board_resetBtn", "detailLayer", "bar", "camera", "npc_back",
                           "itemScroll",      "front_shadow",   "cloth_new",   "changeLayer"};
  ASSERT_TRUE(game->useEditedDocument(P031::kLayoutDocument, [&](nlohmann::json& document) {
    for (const char* name : missing) GameHarness::removeDocumentNode(document, name);
  }));
  // The capture starts before the room is entered, because the messages are written while the
  // scene is being built.
  LogCapture log;
  seedDressedChef(1, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  // The name is searched for with its quotation marks, so that "bar" is not found inside some
  // longer name.
  for (const char* name : missing) EXPECT_GE(log.count(std::string("\"") + name + "\""), 1) << name;
  game->tapAt(figurePoint(scene->chefs().back()));
  game->stepSeconds(0.7f);
  EXPECT_EQ(game->savedInt("npcSelected"), 2);
  openBoard("cloth_btn");
  // Without the touch area no piece takes a touch.
  game->tapAt(GameHarness::worldPoint(item(scene->wardrobe().list(), 1)));
  game->stepSeconds(0.3f);
  // The tap went to the girl's wardrobe after the swap, and her hat is still the default that was
  // seeded for both chefs.
  EXPECT_EQ(game->savedInt("girlHat"), 1);
  openBoard("item_btn");
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kToolBoard);
  // The helper only taps a named button and waits, so it also serves to close the board by its
  // highlighted button.
  openBoard("item_highlitht_btn");
  EXPECT_EQ(scene->board().boardType(), StaffBoard::BoardType::kNoBoard);
}

TEST_F(P031Test, ItemsBeyondTheTablesRowsAreLoggedAndLeftInert) {
  ASSERT_TRUE(game->useEditedDocument(P031::kLayoutDocument, [](nlohmann::json& document) {
    // Each list gets one item more than its table has rows. Clothes place 28 means number 28 + 3 =
    // 31 of 30, while tools count from 1, so place 19 is number 19 of 18.
    for (auto [list, last, extra] : {std::tuple{"clothScroll", "item27", "item28"}, std::tuple{"itemScroll", "item18", "item19"}}) {
      nlohmann::json* owner = GameHarness::documentNode(document, list);
      ASSERT_NE(owner, nullptr);
      nlohmann::json* model = GameHarness::documentNode(*owner, last);
      ASSERT_NE(model, nullptr);
      nlohmann::json copy = *model;
      copy["Name"] = extra;
      // The copy is set 120 points below the model, so the two do not overlap and a tap meets only
      // the extra item.
      copy["Position"]["Y"] = copy["Position"]["Y"].get<float>() - 120.f;
      (*owner)["Children"].push_back(copy);
    }
  }));
  LogCapture log;
  seedDressedChef(1, 15, 0);
  P031* scene = enter();
  ASSERT_NE(scene, nullptr);
  openBoard("cloth_btn");
  EXPECT_GE(log.count("\"item28\" would be clothes number 31, past the table's 30"), 1);
  VoLayer* extraPiece = item(scene->wardrobe().list(), 28);
  ASSERT_NE(extraPiece, nullptr);
  // The extra item lies below the list's usual end, so it is moved into the touch area first.
  // Otherwise the tap would miss it and the test would prove nothing.
  bringIntoView(scene->wardrobe().list(), extraPiece);
  game->tapAt(GameHarness::worldPoint(extraPiece));
  game->stepSeconds(0.3f);
  EXPECT_EQ(scene->wardrobe().getClothTouch(), StaffWardrobe::ClothTouch::kIdle);
  // The stored numbers may not exceed the defaults 1, 2 and 3, so neither 31 nor another piece was
  // put on.
  for (const char* key : {"boyHat", "boyCloth", "boyShoes"}) EXPECT_LE(game->savedInt(key), 3) << key;
  openBoard("item_btn");
  // From one board to the other takes longer.
  game->stepSeconds(0.5f);
  EXPECT_GE(log.count("\"item19\" would be tools number 19, past the table's 18"), 1);
  VoLayer* extraTool = item(scene->toolList().list(), 19);
  ASSERT_NE(extraTool, nullptr);
  bringIntoView(scene->toolList().list(), extraTool);
  game->tapAt(GameHarness::worldPoint(extraTool));
  game->stepSeconds(0.6f);
  // No tool is open in the panel, so the item without a row was not taken for a real one.
  EXPECT_EQ(scene->toolPanel().getDetailToolId(), -1);
}

}  // namespace
