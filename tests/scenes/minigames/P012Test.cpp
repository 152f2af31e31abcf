/*
 * Plays the table-setting mini-game through the game harness: dirty plates into a box, crumbs
 * wiped off, a table cloth, two plates, cutlery in two rounds, and the ending. The helpers of
 * P012Play each handle one stage and rely on the ones before, and the derived fixtures play up to
 * a stage in SetUp so that their tests begin there. Where the shuffle matters the random draws are
 * scripted, and where the wiping itself is not under test crumbs are removed by moving their
 * physics bodies. Static rules are checked without a scene. The last tests cover what is stored by
 * floor, a layout document with nodes removed, and a trip from the real restaurant.
 */
#include "scenes/minigames/P012.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Graphics.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/GraphicsSupport.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/JavaBridge.h"
#include "MiniGameSupport.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace minigame_test;

namespace {

// Points to one metre of the physics world. Body positions are multiplied by it to compare them
// with nodes, and points are divided by it to place a body: -100 points are -3.125 metres.
constexpr float kMetre = 32.f;

// The format must take exactly one int. The buffer holds 63 characters and the terminator, and
// snprintf would cut off anything longer; the longest name built here, a cloth picture's path, has
// 49.
std::string numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof(text), format, n);
  return text;
}

// ----- the rules -----

TEST(P012Rules, TheSecondFloorKeepsItsOwnKeysAndSeatsAndEveryOtherFloorPlaysAsTheThird) {
  // The seat is the first of two neighbours: floor 2 uses seats 0 and 1, any other value uses 2
  // and 3. Floors that do not exist, such as -1 or 9, have to fall back in the same way.
  const struct {
    int floor;
    int stored;
    int seat;
  } cases[] = {{2, 2, 0}, {3, 3, 2}, {1, 3, 2}, {-1, 3, 2}, {0, 3, 2}, {9, 3, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(P012::storedFloor(c.floor), c.stored) << c.floor;
    EXPECT_EQ(P012::firstSeat(c.floor), c.seat) << c.floor;
  }
}

TEST(P012Rules, EachCrumbHasTheShapeOfItsTag) {
  // Indexed by tag, from 0 to 19. The crumbs' node names count from 1, so tag 0 belongs to ort_01.
  // Tags outside the table must give shape 1.
  const int shapes[] = {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 7, 1, 2, 2, 6, 5, 5, 3, 6};
  for (int tag = 0; tag < 20; ++tag) EXPECT_EQ(TableWiping::crumbShape(tag), shapes[tag]) << tag;
  EXPECT_EQ(TableWiping::crumbShape(-1), 1);
  EXPECT_EQ(TableWiping::crumbShape(20), 1);
}

TEST(P012Rules, TheClothLooksDirtierWithEveryCrumbGoneAndFullyDirtyWithTheLast) {
  // Indexed by the crumbs gone, while the function takes the crumbs left. The share of 255 is cut
  // off and not rounded: three of ten gone are 76.5, which gives 76.
  const int opacity[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
  for (int gone = 0; gone <= 10; ++gone) EXPECT_EQ(TableWiping::dirtyOpacity(10 - gone), opacity[gone]) << gone;
}

// ----- the scene -----

class P012Play : public ::testing::Test {
 public:
  // The harness needs its options when it is built, so derived fixtures hand them up through this
  // constructor.
  explicit P012Play(const GameHarness::Options& options) : game(options) {}
  // Room 3 unless a test asks otherwise, so the tests that give no room deal with the key
  // deskCloth03 and seats 2 and 3.
  P012* enter(int room = 3) {
    save()->setRoomIdxIntoGame(room);
    scene = dynamic_cast<P012*>(game.enterScene(GAME_P012));
    return scene;
  }
  engine::Node* child(engine::Node* parent, const std::string& name) { return parent->getChildByName(name); }

  // ----- dirty plates -----
  bool platesReady() {
    // The list is checked for being empty first, because front() on an empty vector is undefined.
    return game.stepUntil([&] { return !scene->getDirtyPlates().empty() && scene->getDirtyPlates().front()->isEnabled(); }, 5.f);
  }
  void dragPlateTo(VoLayer* plate, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(plate);
    dragThrough(game, from, line(from, to, 10));
    // Covers the flight after the release, either into the box or back home, so the caller finds
    // the plate at rest.
    game.stepSeconds(0.4f);
  }
  Vec2 boxCentre() { return GameHarness::worldPoint(scene->getWareBox()); }
  void boxBothPlates() {
    ASSERT_TRUE(platesReady());
    // A boxed plate leaves the list, so the front one is a different plate each time round. The
    // second may not take touches straight away, hence the wait inside the loop.
    while (!scene->getDirtyPlates().empty()) {
      VoLayer* plate = scene->getDirtyPlates().front();
      ASSERT_TRUE(game.stepUntil([&] { return plate->isEnabled(); }, 2.f));
      dragPlateTo(plate, boxCentre());
    }
  }

  // ----- wiping -----
  bool clothReady() {
    return game.stepUntil([&] { return scene->wiping().getWipingCloth()->isEnabled(); }, 5.f);
  }
  // The link from a crumb to its physics body is the node's user data; it is null for crumbs that
  // are not in play.
  b2Body* bodyOf(engine::Node* node) { return static_cast<b2Body*>(node->getUserData()); }
  // Puts the crumb's body beyond the left edge; the next frame takes it off the table.
  void throwOff(VoSprite* crumb) {
    b2Body* body = bodyOf(crumb);
    ASSERT_NE(body, nullptr);
    // Only x changes, and the height and the place in the body list stay. The scene itself notices
    // that the crumb is off the table, so the counting and the darker cloth run as they do in
    // play.
    body->SetTransform(b2Vec2(-100.f / kMetre, body->GetPosition().y), 0.f);
  }
  void wipeEveryCrumb() {
    ASSERT_TRUE(clothReady());
    // Copied, because crumbs leave the scene's list as they go.
    const std::vector<VoSprite*> crumbs = scene->wiping().getCrumbs();
    for (VoSprite* crumb : crumbs) throwOff(crumb);
    // The list is walked by index while it closes up: half of what is off goes each frame.
    game.step(5);
    // Starting from ten, the frames leave 5, 2, 1 and 0, so five frames are enough with one to
    // spare.
    ASSERT_TRUE(scene->wiping().getCrumbs().empty());
  }

  // ----- side boards -----
  VoSprite* boardItem(const std::vector<VoSprite*>& items, int number) {
    // Numbers count from 1 as in the picture names, tags from 0: number 5 is the item with tag 4.
    // Null when no item has the tag.
    for (VoSprite* item : items) {
      if (item->getTag() == number - 1) return item;
    }
    return nullptr;
  }
  bool boardReady(VoLayer* board) {
    return game.stepUntil([&] { return board->isEnabled(); }, 5.f);
  }
  // Out of its list to the left, then along to the world point, and let go there.
  void dragOutTo(VoSprite* item, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(item);
    // The first forty points go straight to the left, since a mostly vertical movement would
    // scroll the list instead of taking the item out. After that the path may run in any
    // direction.
    const Vec2 out = from - Vec2(40.f, 0.f);
    std::vector<Vec2> path = line(from, out, 4);
    for (const Vec2& p : line(out, to, 10)) path.push_back(p);
    dragThrough(game, from, path);
    game.stepSeconds(0.3f);
  }
  void chooseCloth(int number) {
    // The item must be one that is on offer: the cloth already on the table is hidden in the list.
    game.tapAt(GameHarness::worldPoint(boardItem(scene->setting().getClothItems(), number)));
    game.stepSeconds(0.3f);
  }
  void pressNext() {
    // The button can still be null before it is first needed, so the pointer is checked before its
    // state.
    ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton && scene->nextButton->isEnabled(); }, 3.f));
    game.tapAt(GameHarness::worldPoint(scene->nextButton));
    game.step();
  }
  // Settings are counted from 1, matching layer_plate01 and layer_plate02.
  engine::Node* setting(int s) { return game.findNode(numbered("layer_plate%02d", s)); }
  VoSprite* outline(int s, const char* name) { return dynamic_cast<VoSprite*>(child(setting(s), name)); }
  void layPlate(int number, int s) {
    VoSprite* item = boardItem(scene->setting().getPlateItems(), number);
    // A plate that was just laid is missing from the list for a while before it is offered again,
    // so wait for it instead of dragging a hidden item.
    ASSERT_TRUE(game.stepUntil([&] { return item->isEnabled() && item->isVisible(); }, 3.f));
    dragOutTo(item, anchorInWorld(outline(s, "plate")));
  }
  // The names of a setting's children that are laid plates.
  std::vector<std::string> platesOn(int s) {
    std::vector<std::string> names;
    for (engine::Node* node : setting(s)->getChildren()) {
      // Laid plates are named by their two-digit number, such as 03, and that length is what tells
      // them from the outlines and cutlery beside them. A new child with a two-character name
      // would be counted as a plate.
      if (node->getName().size() == 2) names.push_back(node->getName());
    }
    return names;
  }

  // ----- cutlery -----
  VoSprite* tool(const char* name) { return dynamic_cast<VoSprite*>(child(scene->setting().getIronPlate(), name)); }
  // Being enabled is not enough. The tools' world positions are read right after this, so the iron
  // plate must have no action running and be back exactly on its saved position, or the drag would
  // start beside the tool.
  bool ironPlateReady() {
    VoLayer* plate = scene->setting().getIronPlate();
    return game.stepUntil(
        [&] {
          return plate->isEnabled() && plate->getNumberOfRunningActions() == 0 &&
                 plate->getPosition() == plate->getSavedPosition();
        },
        5.f);
  }
  void dragToolTo(VoSprite* piece, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(piece);
    dragThrough(game, from, line(from, to, 10));
    // Long enough for a refused tool to be back on the iron plate.
    game.stepSeconds(0.3f);
  }

  // Everything up to the plates on the table: both boxed, the crumbs gone, cloth `cloth` tapped.
  void playToThePlates(int cloth) {
    boxBothPlates();
    // The stage is checked after each helper so that a failure points to the step that went wrong
    // and not to a later one.
    ASSERT_EQ(scene->getStage(), P012::Stage::Wiping);
    wipeEveryCrumb();
    ASSERT_EQ(scene->getStage(), P012::Stage::TableCloth);
    ASSERT_TRUE(boardReady(scene->setting().getClothBoard()));
    chooseCloth(cloth);
    pressNext();
    ASSERT_EQ(scene->getStage(), P012::Stage::Plates);
    ASSERT_TRUE(boardReady(scene->setting().getPlateBoard()));
  }
  // The first plate goes to setting 1 and the second to setting 2, which later decides the seats
  // they are stored for.
  void playToTheCutlery(int cloth, int firstPlate, int secondPlate) {
    playToThePlates(cloth);
    layPlate(firstPlate, 1);
    layPlate(secondPlate, 2);
    pressNext();
    ASSERT_EQ(scene->getStage(), P012::Stage::FirstCutlery);
    ASSERT_TRUE(ironPlateReady());
  }
  // Knife, fork and spoon onto the first setting that still has their outline.
  void layThreeTools() {
    for (const char* name : {"knife", "fork", "spoon_32"}) {
      VoSprite* piece = tool(name);
      // The outline is chosen by the tool's user tag and not by its name: 1 takes the knife's, 2
      // the fork's, anything else the spoon's.
      const char* kind = piece->getUserTag() == 1 ? "knife_line" : piece->getUserTag() == 2 ? "fork_line" : "spoon_line";
      VoSprite* target = nullptr;
      for (int s = 1; s <= 2 && !target; ++s) {
        VoSprite* o = outline(s, kind);
        // An outline leaves the scene's list once it has its tool. The first call therefore fills
        // setting 1, and a second call finds those gone and fills setting 2.
        if (std::count(scene->setting().getOutlines().begin(), scene->setting().getOutlines().end(), o)) target = o;
      }
      ASSERT_NE(target, nullptr) << name;
      dragToolTo(piece, anchorInWorld(target));
    }
  }

  // Owned by the fixture and new for each test. The scene pointer after it does not own anything
  // and is stale as soon as another scene has taken over.
  GameHarness game;
  P012* scene = nullptr;
};

class P012Test : public P012Play {
 public:
  // The default options draw, which the tests need that read pixels or pick plates up by their
  // picture.
  explicit P012Test(const GameHarness::Options& options = restaurant_test::drawing()) : P012Play(options) {}
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
};

// The shape number a crumb's body was made from: its small mark stands that far above its middle.
int shapeOf(b2Body* body) {
  // Goes through the fixtures for a circle of less than 3 points radius. Its centre lies as many
  // points above the middle as the shape number: 5 / 32 = 0.156 metres is read back as 5. The
  // result 0 means no mark was found, and no shape has that number.
  for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    auto* circle = dynamic_cast<b2CircleShape*>(fixture->GetShape());
    if (circle && circle->m_radius * kMetre < 3.f) return static_cast<int>(std::lround(circle->m_p.y * kMetre));
  }
  return 0;
}

std::vector<std::string> soundKeys(const GameHarness& game) {
  std::vector<std::string> keys;
  for (const auto& sound : game.soundsAsked()) keys.push_back(sound.key);
  return keys;
}

// The frame's pixel under a design point (the frame shows the whole 1363 x 768 design area).
engine::Color4B framePixel(const Vec2& design) {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  // Without a frame the result is transparent black, so callers have to make sure that something
  // is drawn.
  if (!engine::Graphics::readLastFrame(pixels, width, height)) return engine::Color4B(0, 0, 0, 0);
  const int x = std::clamp(static_cast<int>(design.x / 1363.f * static_cast<float>(width)), 0, width - 1);
  // Design y grows upwards while the rows of the frame run from the top, so y is turned over: 768
  // is row 0. The clamp keeps the far edges, where the product equals the width or height, inside
  // the buffer.
  const int y = std::clamp(static_cast<int>((1.f - design.y / 768.f) * static_cast<float>(height)), 0, height - 1);
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// The colour a picture shows along its left edge, where a ring outline is drawn too.
engine::Color4B edgeColour(VoSprite* sprite) {
  engine::Image image;
  const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(sprite->getSpriteFileName());
  // An unreadable picture gives transparent black. The width is checked because the second pixel
  // of the middle row is read, and the offset counts four bytes to a pixel.
  if (!image.initWithImageFile(path) || image.getWidth() < 2) return engine::Color4B(0, 0, 0, 0);
  const uint8_t* p = image.getData() + (static_cast<size_t>(image.getHeight() / 2) * image.getWidth() + 1) * 4;
  return engine::Color4B(p[0], p[1], p[2], p[3]);
}

// Leaves room for small differences between two pictures, up to 15 in each channel. Alpha is not
// compared.
bool sameColour(const engine::Color4B& a, const engine::Color4B& b) {
  return std::abs(a.r - b.r) < 16 && std::abs(a.g - b.g) < 16 && std::abs(a.b - b.b) < 16;
}

// ----- what the table looks like -----

TEST_F(P012Test, EachOutlineOnTheTableIsDrawnInTheColourOfTheToolItTakes) {
  ASSERT_NE(enter(), nullptr);
  VoLayer* iron = scene->setting().getIronPlate();
  ASSERT_NE(iron, nullptr);
  const char* pairs[][2] = {{"knife", "knife_line"}, {"fork", "fork_line"}, {"spoon_32", "spoon_line"}};
  for (const char* setting : {"layer_plate01", "layer_plate02"}) {
    auto* place = dynamic_cast<VoLayer*>(scene->sceneJson->getSubNode(setting));
    ASSERT_NE(place, nullptr) << setting;
    for (const auto& pair : pairs) {
      auto* tool = dynamic_cast<VoSprite*>(child(iron, pair[0]));
      auto* outline = dynamic_cast<VoSprite*>(child(place, pair[1]));
      ASSERT_NE(tool, nullptr) << pair[0];
      ASSERT_NE(outline, nullptr) << pair[1];
      const engine::Color4B toolColour = edgeColour(tool);
      const engine::Color4B outlineColour = edgeColour(outline);
      // Without this check two pictures that failed to load would both be transparent black and
      // pass as the same colour.
      EXPECT_GT(outlineColour.a, 200) << setting << " " << pair[1];
      EXPECT_TRUE(sameColour(toolColour, outlineColour))
          << setting << ": " << pair[1] << " shows " << outlineColour << ", " << pair[0] << " " << toolColour;
    }
  }
}

TEST_F(P012Test, TheRoomStaysInSightBehindTheTableWhileTheFloorIsAway) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  ASSERT_NE(enter(), nullptr);
  boxBothPlates();
  ASSERT_TRUE(clothReady());
  // Draws one more frame so that the pixels read below come from after the floor has faded.
  game.step();
  engine::Node* floor = scene->sceneJson->getSubNode("floor");
  ASSERT_NE(floor, nullptr);
  // The precondition of the whole test: with the floor still visible the pixels would show the
  // floor and prove nothing about what lies behind it.
  ASSERT_EQ(floor->getDisplayedOpacity(), 0);
  // Beside the table cloth, where only the floor and what lies under it are drawn.
  for (const Vec2& beside : {Vec2(60.f, 60.f), Vec2(1300.f, 400.f), Vec2(680.f, 720.f)}) {
    const engine::Color4B shown = framePixel(beside);
    // The three channels add up to at most 765, so 150 only rules out a black or nearly black
    // background.
    EXPECT_GT(int(shown.r) + int(shown.g) + int(shown.b), 150) << beside.x << "," << beside.y << " shows " << shown;
  }
}

// ----- dirty plates -----

TEST_F(P012Test, ThePlatesWaitForTheBoxAndArePickedUpOnlyWhereTheirPictureIsDrawn) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  ASSERT_NE(enter(), nullptr);
  VoSprite* box = scene->getWareBox();
  // The box waits 300 points above the visible top when the scene opens, and until it has come
  // down neither plate takes touches.
  EXPECT_NEAR(anchorInWorld(box).y, scene->visibleRect.getMaxY() + 300.f, 1.f);
  for (VoLayer* plate : scene->getDirtyPlates()) EXPECT_FALSE(plate->isEnabled());
  ASSERT_TRUE(platesReady());
  EXPECT_EQ(box->getPosition(), box->getSavedPosition());

  VoLayer* plate = scene->getDirtyPlates().front();
  const engine::Rect rect = plate->getContentRectInWorld();
  // A corner of the drawn disc is see-through: nothing is taken there.
  game.clearAsked();
  // Six points in from the corner is inside the plate's rectangle but outside the drawn disc, so a
  // test of the rectangle alone would wrongly pick the plate up.
  dragThrough(game, Vec2(rect.getMinX() + 6.f, rect.getMinY() + 6.f), line(Vec2(rect.getMinX() + 6.f, rect.getMinY() + 6.f), boxCentre(), 8));
  game.stepSeconds(0.3f);
  EXPECT_EQ(countOf(soundKeys(game), "Common:grab_plate"), 0);
  EXPECT_EQ(plate->getPosition(), plate->getSavedPosition());
  EXPECT_EQ(scene->getBoxedPlates(), 0);

  // Taken by its middle and let go beside the box: it flies back and can be taken again.
  const Vec2 beside = boxCentre() - Vec2(0.f, 250.f);
  game.touchBegin(0, GameHarness::worldPoint(plate));
  game.step();
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_plate"));
  // While held, the plate lies above everything near it and takes no second touch. Both have to be
  // undone on the return, or it would stay on top or could not be picked up again.
  EXPECT_EQ(plate->getLocalZOrder(), 9999);
  EXPECT_FALSE(plate->isEnabled());
  for (const Vec2& p : line(GameHarness::worldPoint(plate), beside, 8)) {
    game.touchMove(0, p);
    game.step();
  }
  game.touchEnd(0, beside);
  game.stepSeconds(0.3f);
  EXPECT_EQ(plate->getPosition(), plate->getSavedPosition());
  EXPECT_TRUE(plate->isEnabled());
  EXPECT_EQ(plate->getLocalZOrder(), plate->getSavedZOrder());
  EXPECT_EQ(scene->getBoxedPlates(), 0);
  EXPECT_EQ(scene->getStage(), P012::Stage::DirtyPlates);
}

TEST_F(P012Test, EachPlateTakesItsOwnPlaceInTheBoxAndTheSecondSendsTheBoxAwayForTheCloth) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  ASSERT_NE(enter(), nullptr);
  ASSERT_TRUE(platesReady());
  VoSprite* box = scene->getWareBox();
  VoLayer* first = scene->getDirtyPlates()[0];
  VoLayer* second = scene->getDirtyPlates()[1];
  // The second plate first: it still goes to the second place.
  dragPlateTo(second, boxCentre());
  // The plate becomes a child of the box so that it leaves with it. Its position is then in the
  // box's own space and can be compared directly with the marker pos_02.
  EXPECT_EQ(second->getParent(), box);
  EXPECT_NEAR(second->getPosition().distance(child(box, "pos_02")->getPosition()), 0.f, 1.f);
  EXPECT_FLOAT_EQ(second->getScale(), second->getSavedScale() * 0.6f);
  EXPECT_EQ(scene->getBoxedPlates(), 1);
  EXPECT_TRUE(game.wasSoundAsked("P012:001"));
  EXPECT_EQ(scene->getStage(), P012::Stage::DirtyPlates);
  // Three seconds after the drop the hint runs from the plate left to the box.
  const int64_t dropped = game.now();
  ASSERT_TRUE(game.stepUntil([&] { return scene->fingerTip->getActionByTag(GameUtils::kFingerTipTag) != nullptr; }, 4.f));
  EXPECT_NEAR(static_cast<double>(game.now() - dropped), 2600.0, 50.0) << "3 s after the release, 0.4 s before";
  EXPECT_NEAR(anchorInWorld(scene->fingerTip).distance(anchorInWorld(first)), 0.f, 10.f);

  // Cleared so that the banner request found below can only come from the second plate.
  JavaBridge::clearRequests();
  dragPlateTo(first, boxCentre());
  EXPECT_NE(JavaBridge::lastRequest(13), nullptr) << "the banner is hidden for the wiping";
  EXPECT_EQ(first->getParent(), box);
  EXPECT_NEAR(first->getPosition().distance(child(box, "pos_01")->getPosition()), 0.f, 1.f);
  EXPECT_EQ(scene->getStage(), P012::Stage::Wiping);
  EXPECT_FALSE(first->isEnabled());
  // Both the running hint and the delay that would start the next one must be gone, or the finger
  // would appear in the middle of the wiping.
  EXPECT_EQ(scene->fingerTip->getActionByTag(GameUtils::kFingerTipTag), nullptr);
  EXPECT_EQ(scene->fingerTip->getActionByTag(GameUtils::kFingerTipDelayTag), nullptr);
  // The box leaves with both, the floor fades, and the wiping cloth comes in and takes touches.
  ASSERT_TRUE(clothReady());
  EXPECT_GT(anchorInWorld(box).y, scene->visibleRect.getMaxY());
  EXPECT_EQ(game.findNode("floor")->getOpacity(), 0);
  VoLayer* cloth = scene->wiping().getWipingCloth();
  EXPECT_EQ(cloth->getPosition(), cloth->getSavedPosition());
}

// ----- wiping -----

TEST_F(P012Test, TenOfTheTwentyCrumbsComeIntoPlayByTheShuffleEachWithTheShapeOfItsTag) {
  // Every draw is 7: the swap loop then leaves tags 6 5 4 3 1 2 0 19 7 8 in front, and the dirt
  // spot drawn is the second.
  engine::Random::scriptRand(std::vector<int>(100, 7));
  // The shuffle happens while the scene opens, so the draws are scripted before entering, and the
  // empty script afterwards ends the scripting.
  ASSERT_NE(enter(), nullptr);
  engine::Random::scriptRand({});
  std::vector<int> tags;
  for (VoSprite* crumb : scene->wiping().getCrumbs()) {
    tags.push_back(crumb->getTag());
    EXPECT_TRUE(crumb->isVisible());
    // Crumbs take no touches of their own. They are moved by the cloth through the physics world.
    EXPECT_FALSE(crumb->isEnabled());
    b2Body* body = bodyOf(crumb);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(shapeOf(body), TableWiping::crumbShape(crumb->getTag())) << crumb->getName();
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 1.f);
    // 17 is 16 + 1, the cloth's category together with the ground's.
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 17);
  }
  // The order is compared as well as the choice, so a changed swap loop shows even if it picks the
  // same ten crumbs.
  EXPECT_EQ(tags, (std::vector<int>{6, 5, 4, 3, 1, 2, 0, 19, 7, 8}));
  for (int n = 1; n <= 20; ++n) {
    engine::Node* crumb = game.findNode(numbered("ort_%02d", n));
    const bool inPlay = std::count(tags.begin(), tags.end(), n - 1) > 0;
    EXPECT_EQ(crumb->isVisible(), inPlay) << n;
    if (!inPlay) {
      // A crumb left out must have no body, or the cloth would bump into something that cannot be
      // seen.
      EXPECT_EQ(crumb->getUserData(), nullptr) << n;
    }
  }
  EXPECT_FALSE(game.findNode("dirty01")->isVisible());
  EXPECT_TRUE(game.findNode("dirty02")->isVisible());
  EXPECT_FALSE(game.findNode("dirty03")->isVisible());
  EXPECT_EQ(scene->wiping().getPhysicsWorld()->getBodyGround()->GetFixtureList()->GetFilterData().categoryBits, 1);
}

class P012Wiping : public P012Test {
 public:
  // The scripted shuffle puts the same ten crumbs in play for every test here, among them tags 7
  // and 8, which the shoving test steers for. GoogleTest skips the test body when SetUp fails
  // fatally, so the tests can rely on the cloth being ready.
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    engine::Random::scriptRand(std::vector<int>(100, 7));
    ASSERT_NE(enter(), nullptr);
    engine::Random::scriptRand({});
    boxBothPlates();
    ASSERT_TRUE(clothReady());
  }
  VoSprite* crumb(int tag) { return dynamic_cast<VoSprite*>(game.findNode(numbered("ort_%02d", tag + 1))); }
  bool inPlay(VoSprite* c) {
    return std::count(scene->wiping().getCrumbs().begin(), scene->wiping().getCrumbs().end(), c) > 0;
  }
};

TEST_F(P012Wiping, TheClothShovesTheCrumbsInItsWayOffTheTableAndTheOthersStayWhereTheyLie) {
  VoLayer* cloth = scene->wiping().getWipingCloth();
  std::vector<std::pair<VoSprite*, Vec2>> others;
  for (VoSprite* c : scene->wiping().getCrumbs()) {
    // The resting places are kept in world space before the drag, so that any nudge to a crumb out
    // of the way can be measured afterwards.
    if (c != crumb(7) && c != crumb(8)) others.emplace_back(c, anchorInWorld(c));
  }
  game.clearAsked();
  const Vec2 grip = GameHarness::worldPoint(cloth);
  game.touchBegin(0, grip);
  game.step();
  // A touch alone does not create the joint. It comes with the first movement, which the loop
  // checks at its first step.
  EXPECT_EQ(scene->wiping().getClothJoint(), nullptr);
  // Over to the crumbs of tags 7 and 8 and down through them, past the bottom of the screen.
  std::vector<Vec2> path = line(grip, Vec2(920.f, 380.f), 20);
  // 500 points in 50 frames, ten a frame, so the cloth pushes the crumbs ahead of it and does not
  // jump past them.
  for (const Vec2& p : line(Vec2(920.f, 380.f), Vec2(920.f, -120.f), 50)) path.push_back(p);
  for (size_t i = 0; i < path.size(); ++i) {
    game.touchMove(0, path[i]);
    game.step();
    if (i == 0) {
      ASSERT_NE(scene->wiping().getClothJoint(), nullptr);
      EXPECT_EQ(scene->wiping().getClothBody()->GetFixtureList()->GetFilterData().categoryBits, 16);
    }
  }
  // The finger still holds the cloth below the screen here, which gives the pushed crumbs time to
  // slide off the table.
  game.stepSeconds(0.5f);
  game.touchEnd(0, path.back());
  game.step();
  EXPECT_FALSE(inPlay(crumb(7)));
  EXPECT_FALSE(inPlay(crumb(8)));
  EXPECT_EQ(scene->wiping().getCrumbs().size(), 8u);
  for (const auto& [c, where] : others) {
    EXPECT_TRUE(inPlay(c)) << c->getName();
    EXPECT_NEAR(anchorInWorld(c).distance(where), 0.f, 1.f) << c->getName();
  }
  game.stepSeconds(0.3f);
  // Two of ten crumbs gone: 2 * 255 / 10 = 51.
  EXPECT_EQ(scene->wiping().getDirtyLook()->getOpacity(), 51);
  EXPECT_TRUE(game.wasSoundAsked("P012:002"));
  EXPECT_EQ(scene->getStage(), P012::Stage::Wiping);

  // Let go, the cloth loses its body and stays where it was; the next drag makes a new one at
  // the finger.
  EXPECT_EQ(scene->wiping().getClothJoint(), nullptr);
  EXPECT_EQ(scene->wiping().getClothBody(), nullptr);
  const Vec2 left = anchorInWorld(cloth);
  game.stepSeconds(0.3f);
  EXPECT_EQ(anchorInWorld(cloth), left);
  const Vec2 again = GameHarness::worldPoint(cloth);
  game.touchBegin(0, again);
  game.step();
  game.touchMove(0, again + Vec2(0.f, 20.f));
  ASSERT_NE(scene->wiping().getClothBody(), nullptr);
  // Read without a frame in between, so this is where the body was created and not where the joint
  // later pulled it.
  const b2Vec2 at = scene->wiping().getClothBody()->GetPosition();
  EXPECT_NEAR(at.x * kMetre, again.x, 0.5f);
  EXPECT_NEAR(at.y * kMetre, again.y + 20.f, 0.5f);
  game.touchEnd(0, again + Vec2(0.f, 20.f));
  game.step();
}

TEST_F(P012Wiping, TheClothGetsDirtierWithEachCrumbAndTheLastEndsTheStageEvenWhileTheClothIsHeld) {
  const int expected[] = {25, 51, 76, 102, 127, 153, 178, 204, 229};
  for (int gone = 0; gone < 9; ++gone) {
    throwOff(scene->wiping().getCrumbs().front());
    // One crumb at a time, with a wait for the fade, so each opacity is the final value for that
    // count.
    game.stepSeconds(0.3f);
    EXPECT_EQ(scene->wiping().getDirtyLook()->getOpacity(), expected[gone]) << gone + 1;
    EXPECT_EQ(scene->getStage(), P012::Stage::Wiping);
  }
  // The last one goes while a finger holds the cloth: its touch is ended for it.
  VoLayer* cloth = scene->wiping().getWipingCloth();
  const Vec2 grip = GameHarness::worldPoint(cloth);
  game.touchBegin(0, grip);
  game.step();
  game.touchMove(0, grip + Vec2(0.f, 10.f));
  game.step();
  ASSERT_NE(scene->wiping().getClothJoint(), nullptr);
  throwOff(scene->wiping().getCrumbs().front());
  // A single frame is enough here because only one crumb is left in the list.
  game.step();
  EXPECT_TRUE(scene->wiping().getCrumbs().empty());
  EXPECT_TRUE(scene->wiping().isWipingDone());
  EXPECT_EQ(scene->getStage(), P012::Stage::TableCloth);
  // The joint and the body are checked two frames after the stage has ended and not at once.
  game.step(2);
  EXPECT_EQ(scene->wiping().getClothJoint(), nullptr);
  EXPECT_EQ(scene->wiping().getClothBody(), nullptr);
  EXPECT_FALSE(cloth->isEnabled());
  game.stepSeconds(1.2f);
  EXPECT_EQ(scene->wiping().getDirtyLook()->getOpacity(), 255);
  EXPECT_FALSE(cloth->isVisible());
  // The real finger is lifted only now, long after its touch was ended for it. That late end must
  // be accepted without effect.
  game.touchEnd(0, grip + Vec2(0.f, 10.f));
  game.step();
}

// On a wide screen the layout stands off the world's origin, between the side bars.
class P012WideScreen : public P012Test {
 public:
  // Twice as wide as high, against about 1.77 for the 1363 by 768 design, so there is room left at
  // the sides. It is static because it is called before the base class, and with it the harness,
  // has been built.
  static GameHarness::Options wide() {
    GameHarness::Options options = restaurant_test::drawing();
    options.frameSize = engine::Size(480.f, 240.f);
    return options;
  }
  P012WideScreen() : P012Test(wide()) {}
};

TEST_F(P012WideScreen, TheClothIsPutUnderTheFingerWhereverTheLayoutStands) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  ASSERT_NE(enter(), nullptr);
  const Vec2 layoutOrigin = scene->sceneJson->convertToWorldSpace(Vec2::ZERO);
  // Guards the purpose of the test: with the layout at the origin, layout and world coordinates
  // would be equal and a mix-up of the two could not show.
  ASSERT_GT(std::fabs(layoutOrigin.x) + std::fabs(layoutOrigin.y), 20.f) << "the layout lies at the world's origin";
  boxBothPlates();
  ASSERT_TRUE(clothReady());
  VoLayer* cloth = scene->wiping().getWipingCloth();
  const Vec2 grip = GameHarness::worldPoint(cloth);
  const Vec2 finger = grip + Vec2(-30.f, 15.f);
  game.touchBegin(0, grip);
  game.step();
  game.touchMove(0, finger);
  game.step();
  ASSERT_NE(scene->wiping().getClothBody(), nullptr);
  const b2Vec2 body = scene->wiping().getClothBody()->GetPosition();
  // The physics world uses world coordinates. If the body were placed by the cloth's position in
  // the layout, it would be off by the layout's origin.
  EXPECT_NEAR(body.x * kMetre, finger.x, 0.5f);
  EXPECT_NEAR(body.y * kMetre, finger.y, 0.5f);
  game.stepSeconds(0.3f);
  // The node must follow its body back into the layout's space, so the conversion is checked in
  // this direction too.
  EXPECT_NEAR(anchorInWorld(cloth).distance(finger), 0.f, 2.f);
  game.touchEnd(0, finger);
  game.step();
}

// ----- the table cloth -----

class P012Cloths : public P012Test {
 public:
  // Leaves each test at the cloth board with nothing chosen yet. The table still shows the cloth
  // it opened with, number 1 for this room.
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    ASSERT_NE(enter(), nullptr);
    boxBothPlates();
    wipeEveryCrumb();
    ASSERT_TRUE(boardReady(scene->setting().getClothBoard()));
  }
  VoSprite* cloth(int number) { return boardItem(scene->setting().getClothItems(), number); }
  std::string tablePicture() { return scene->getTableCloth()->getSpriteFileName(); }
  // False as long as the button does not exist yet, not just while it is hidden.
  bool nextShown() { return scene->nextButton && scene->nextButton->isVisible(); }
};

TEST_F(P012Cloths, ATapOrADragOntoTheTableDressesItAndTheClothChosenBeforeIsOfferedAgain) {
  EXPECT_FALSE(nextShown());
  EXPECT_TRUE(scene->getClothDirt()->isVisible());
  chooseCloth(2);
  EXPECT_EQ(tablePicture(), "game/p012_arrangement/tablecloth/tablecloth02.png");
  EXPECT_EQ(scene->setting().getClothNumber(), 2);
  EXPECT_FALSE(scene->getClothDirt()->isVisible());
  EXPECT_FALSE(cloth(2)->isVisible());
  EXPECT_FALSE(cloth(2)->isEnabled());
  ASSERT_TRUE(game.stepUntil([&] { return nextShown(); }, 1.f));
  EXPECT_NE(game.findNode("correct02", scene->getTableCloth()), nullptr);

  // Dragged out to the left and let go on the table: that cloth now, and the second one back.
  dragOutTo(cloth(5), Vec2(600.f, 400.f));
  EXPECT_EQ(tablePicture(), "game/p012_arrangement/tablecloth/tablecloth05.png");
  EXPECT_EQ(scene->setting().getClothNumber(), 5);
  EXPECT_FALSE(cloth(5)->isVisible());
  // The item is back on its place in the list although it is still hidden, so it can simply be
  // shown again when another cloth is chosen.
  EXPECT_EQ(cloth(5)->getPosition(), cloth(5)->getSavedPosition());
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  // Changing the cloth brings the earlier one back only after a moment. It has to be visible and
  // enabled to be chosen again.
  ASSERT_TRUE(game.stepUntil([&] { return cloth(2)->isVisible() && cloth(2)->isEnabled(); }, 2.f));
  EXPECT_TRUE(nextShown());
  // The one chosen before can be chosen again.
  chooseCloth(2);
  EXPECT_EQ(tablePicture(), "game/p012_arrangement/tablecloth/tablecloth02.png");
  ASSERT_TRUE(game.stepUntil([&] { return cloth(5)->isVisible() && cloth(5)->isEnabled(); }, 2.f));
  // Chosen, not stored: the floor's key is written when the plates are accepted.
  EXPECT_FALSE(game.hasSavedKey("deskCloth03"));
}

TEST_F(P012Cloths, AClothLetGoOffTheTableOrMovedUpAndDownGoesBackIntoTheList) {
  VoSprite* third = cloth(3);
  const Vec2 home = third->getPosition();
  // Above the table's top edge.
  dragOutTo(third, Vec2(600.f, 740.f));
  // Compared exactly: an item that came back slightly off would disturb the list.
  EXPECT_EQ(third->getPosition(), home);
  EXPECT_TRUE(third->isVisible());
  EXPECT_TRUE(third->isEnabled());
  EXPECT_TRUE(scene->getClothDirt()->isVisible()) << "nothing was chosen";
  EXPECT_FALSE(nextShown());
  // A mostly vertical movement scrolls the list and takes nothing out.
  const Vec2 from = GameHarness::worldPoint(third);
  // Sixty points up against eight to the left is a scroll, the opposite of the sideways pull in
  // dragOutTo.
  dragThrough(game, from, line(from, from + Vec2(-8.f, 60.f), 6));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(third->isVisible());
  // Still the cloth the table opened with, so neither the drop nor the scroll counted as a choice.
  EXPECT_EQ(scene->setting().getClothNumber(), 1);
  EXPECT_EQ(tablePicture(), "game/p012_arrangement/tablecloth/tablecloth01.png");
  EXPECT_FALSE(nextShown());
}

// ----- plates and cutlery -----

class P012Settings : public P012Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    ASSERT_NE(enter(), nullptr);
    // Cloth 4 is the value that the test of the plates later finds under deskCloth03.
    playToThePlates(4);
  }
  bool nextShown() { return scene->nextButton && scene->nextButton->isVisible(); }
  bool allPlatesOffered() {
    for (VoSprite* item : scene->setting().getPlateItems()) {
      if (!item->isVisible()) return false;
    }
    return true;
  }
};

TEST_F(P012Settings, APlateGoesOnEitherSettingReplacesTheOneThereAndTheNextButtonWaitsForBoth) {
  for (int s = 1; s <= 2; ++s) EXPECT_TRUE(outline(s, "plate")->isVisible());
  // Setting 2 is filled before setting 1 to show that the place of the drop decides and not the
  // order.
  layPlate(3, 2);
  EXPECT_EQ(platesOn(2), (std::vector<std::string>{"03"}));
  EXPECT_TRUE(platesOn(1).empty());
  EXPECT_TRUE(game.stepUntil([&] { return !outline(2, "plate")->isVisible(); }, 1.5f));
  EXPECT_TRUE(game.wasSoundAsked("P012:004"));
  EXPECT_FALSE(nextShown());
  // The used plate has to be offered again too, as both settings may take the same one.
  ASSERT_TRUE(game.stepUntil([&] { return allPlatesOffered(); }, 2.f));

  // A second plate on the same setting takes the first one's place.
  layPlate(6, 2);
  // Exactly one name: the earlier plate must be removed, not covered by the new one.
  EXPECT_EQ(platesOn(2), (std::vector<std::string>{"06"}));
  EXPECT_FALSE(nextShown());
  // Let go off both settings: back into the list.
  VoSprite* first = boardItem(scene->setting().getPlateItems(), 1);
  ASSERT_TRUE(game.stepUntil([&] { return first->isEnabled() && first->isVisible(); }, 2.f));
  dragOutTo(first, Vec2(640.f, 700.f));
  EXPECT_EQ(first->getPosition(), first->getSavedPosition());
  EXPECT_TRUE(platesOn(1).empty());

  layPlate(4, 1);
  EXPECT_EQ(platesOn(1), (std::vector<std::string>{"04"}));
  ASSERT_TRUE(game.stepUntil([&] { return nextShown(); }, 1.f));
  ASSERT_TRUE(game.stepUntil([&] { return allPlatesOffered(); }, 2.f));
  pressNext();
  EXPECT_EQ(scene->getStage(), P012::Stage::FirstCutlery);
  EXPECT_EQ(game.savedInt("deskCloth03"), 4);
  // Room 3 starts at seat 2, so setting 1 with plate 4 is stored for seat 2 and setting 2 with
  // plate 6 for seat 3.
  EXPECT_EQ(save()->getUsedPlateByIdx(2), 4);
  EXPECT_EQ(save()->getUsedPlateByIdx(3), 6);
  // Two settings with a knife, a fork and a spoon outline each.
  EXPECT_EQ(scene->setting().getOutlines().size(), 6u);
}

TEST_F(P012Settings, AToolIsTakenOnlyByAnOutlineOfItsKindAndIsUsedUpOnceLaid) {
  layPlate(1, 1);
  layPlate(2, 2);
  pressNext();
  ASSERT_TRUE(ironPlateReady());
  for (const char* name : {"knife_line", "fork_line", "spoon_line"}) EXPECT_TRUE(outline(1, name)->isVisible()) << name;

  VoSprite* knife = tool("knife");
  const Vec2 home = knife->getPosition();
  // These outlines are on the same setting as the right one, so a refusal can only be due to the
  // kind.
  for (const char* other : {"fork_line", "spoon_line"}) {
    dragToolTo(knife, anchorInWorld(outline(2, other)));
    EXPECT_EQ(knife->getPosition(), home) << other;
    EXPECT_TRUE(knife->isVisible());
  }
  EXPECT_EQ(scene->setting().getOutlines().size(), 6u);

  dragToolTo(knife, anchorInWorld(outline(2, "knife_line")));
  EXPECT_EQ(scene->setting().getOutlines().size(), 5u);
  EXPECT_FALSE(knife->isVisible());
  EXPECT_TRUE(game.stepUntil([&] { return !outline(2, "knife_line")->isVisible(); }, 1.5f));
  // The laid knife is a new child of the setting, drawn just above its outline.
  EXPECT_EQ(child(setting(2), "knife")->getLocalZOrder(), outline(2, "knife_line")->getLocalZOrder() + 1);
  EXPECT_TRUE(game.wasSoundAsked("P012:005"));
  EXPECT_EQ(scene->getStage(), P012::Stage::FirstCutlery);
  // Used up: a touch where it lay takes nothing.
  game.clearAsked();
  // The saved place is in the iron plate's space and is converted to world space for the touch.
  // The hidden knife keeps its node, so only its state stops it from being taken again.
  dragThrough(game, scene->setting().getIronPlate()->convertToWorldSpace(home), {anchorInWorld(outline(1, "knife_line"))});
  game.stepSeconds(0.3f);
  EXPECT_EQ(scene->setting().getOutlines().size(), 5u);
  EXPECT_FALSE(game.wasSoundAsked("Common:grab_item"));
}

TEST_F(P012Test, TheToolsAreDealtByTheSwapLoopAtTheStartAndAgainForTheLastThree) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  // The places on the iron plate as the layout has them: knife, fork, spoon.
  const Vec2 knifePlace(60.f, 100.f), forkPlace(150.f, 100.f), spoonPlace(240.f, 100.f);
  // Every draw 7: the first swap keeps, the second swaps the fork's and the spoon's places.
  engine::Random::scriptRand(std::vector<int>(100, 7));
  ASSERT_NE(enter(), nullptr);
  engine::Random::scriptRand({});
  EXPECT_EQ(tool("knife")->getPosition(), knifePlace);
  EXPECT_EQ(tool("fork")->getPosition(), spoonPlace);
  EXPECT_EQ(tool("spoon_32")->getPosition(), forkPlace);

  playToTheCutlery(1, 1, 2);
  layThreeTools();
  ASSERT_EQ(scene->getStage(), P012::Stage::LastCutlery);
  // Every draw 0, from the places as they were dealt: each later one swaps with the first.
  engine::Random::scriptRand(std::vector<int>(50, 0));
  // The tools are dealt again while the iron plate goes away and comes back, so the script has to
  // last through this wait.
  ASSERT_TRUE(ironPlateReady());
  engine::Random::scriptRand({});
  EXPECT_EQ(tool("knife")->getPosition(), forkPlace);
  EXPECT_EQ(tool("fork")->getPosition(), knifePlace);
  EXPECT_EQ(tool("spoon_32")->getPosition(), spoonPlace);
  for (const char* name : {"knife", "fork", "spoon_32"}) {
    EXPECT_TRUE(tool(name)->isVisible()) << name;
    // A refused tool flies back to its saved position, so that has to move along with the new
    // deal.
    EXPECT_EQ(tool(name)->getSavedPosition(), tool(name)->getPosition()) << name;
  }
  EXPECT_EQ(scene->setting().getOutlines().size(), 3u);
}

TEST_F(P012Test, TheEndingRecordsTheGameLocksTheTableAndReturnsFourSecondsLater) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  // Starts before the scene opens so that messages from loading the layout are counted as well.
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  playToTheCutlery(6, 2, 3);
  layThreeTools();
  ASSERT_TRUE(ironPlateReady());
  EXPECT_FALSE(save()->getIsMiniGameDone());
  game.clearAsked();
  layThreeTools();
  // The last three tools are down, but the game is recorded only a little later. The times below
  // are measured from that moment.
  ASSERT_TRUE(game.stepUntil([&] { return save()->getIsMiniGameDone(); }, 3.f));
  const int64_t recorded = game.now();
  EXPECT_EQ(scene->getStage(), P012::Stage::Ending);
  EXPECT_EQ(game.savedInt("playGameCount"), 1);
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  EXPECT_FALSE(scene->backButton->isEnabled());
  // The floor was faded out for the wiping and has to be fully back for the ending.
  EXPECT_EQ(game.findNode("floor")->getOpacity(), 255);
  EXPECT_FALSE(hasEndBurst(scene));
  ASSERT_TRUE(game.stepUntil([&] { return hasEndBurst(scene); }, 2.f));
  EXPECT_NEAR(static_cast<double>(game.now() - recorded), 1000.0, 40.0);
  ASSERT_TRUE(game.stepUntil([&] { return !game.scenesAsked().empty(); }, 5.f));
  EXPECT_EQ(game.lastSceneAsked(), GAME_P051);
  EXPECT_NEAR(static_cast<double>(game.scenesAsked().front().atMilliseconds - recorded), 4000.0, 40.0);
  // The return is asked for once and not repeated.
  EXPECT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(log.count("no node"), 0) << "the pack's document has every node the game looks up";
}

TEST_F(P012Test, TheBackButtonLeavesWithoutRecordingTheGame) {
  ASSERT_NE(enter(), nullptr);
  game.stepSeconds(1.f);
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
  EXPECT_FALSE(save()->getIsMiniGameDone());
  EXPECT_FALSE(game.hasSavedKey("playGameCount"));
  // Cloth and plates are stored when the plates are accepted, so leaving before that keeps
  // nothing.
  EXPECT_FALSE(game.hasSavedKey("deskCloth03"));
  EXPECT_EQ(save()->getPreGameNumber(), GAME_P012);
}

// ----- what is kept for the restaurant, by floor -----

struct FloorCase {
  // Also used as the name of the test case, so it must be unique and made of letters and digits.
  const char* what;
  int room;
  int storedCloth;  // 0: none stored
  const char* key;
  // The cloth on the table when the scene opens, before anything is chosen.
  int clothShown;
  int firstSeat;
};

// GoogleTest finds this through the namespace of the type and prints the name of the case; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.what; }

class P012Floors : public P012Test, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(P012Floors, TheClothIsReadAndStoredUnderTheFloorsKeyAndThePlatesGoToItsSeats) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  const FloorCase& c = GetParam();
  // Stored before entering, as the cloth is read when the scene opens. 0 leaves the key unset,
  // which is a case of its own.
  if (c.storedCloth > 0) settings()->setIntegerForKey(c.key, c.storedCloth);
  ASSERT_NE(enter(c.room), nullptr);
  EXPECT_EQ(std::string(scene->getTableCloth()->getSpriteFileName()),
            numbered("game/p012_arrangement/tablecloth/tablecloth%02d.png", c.clothShown));
  // Chosen twice: only the last is kept.
  boxBothPlates();
  wipeEveryCrumb();
  ASSERT_TRUE(boardReady(scene->setting().getClothBoard()));
  chooseCloth(3);
  chooseCloth(6);
  pressNext();
  ASSERT_TRUE(boardReady(scene->setting().getPlateBoard()));
  layPlate(5, 1);
  layPlate(2, 2);
  pressNext();
  EXPECT_EQ(game.savedInt(c.key), 6);
  // The temporary string serves only the comparison; the result is one of two literals and stays
  // valid.
  const char* otherKey = std::string(c.key) == "deskCloth02" ? "deskCloth03" : "deskCloth02";
  EXPECT_FALSE(game.hasSavedKey(otherKey));
  EXPECT_EQ(save()->getUsedPlateByIdx(c.firstSeat), 5);
  EXPECT_EQ(save()->getUsedPlateByIdx(c.firstSeat + 1), 2);
  for (int seat = 0; seat < 4; ++seat) {
    if (seat != c.firstSeat && seat != c.firstSeat + 1) {
      // Seats of the other floor must still read 1, the value of a seat nothing was stored for.
      EXPECT_EQ(save()->getUsedPlateByIdx(seat), 1) << seat;
    }
  }
}

// With nothing stored, floor 2 opens with cloth 2 and the third floor with cloth 1. A missing
// floor and the hall count as the third, and a stored 9, which is out of range, is treated as if
// nothing were stored.
INSTANTIATE_TEST_SUITE_P(
    ByFloor, P012Floors,
    ::testing::Values(FloorCase{"SecondFloorNothingStored", 2, 0, "deskCloth02", 2, 0},
                      FloorCase{"SecondFloorItsClothStored", 2, 5, "deskCloth02", 5, 0},
                      FloorCase{"ThirdFloorNothingStored", 3, 0, "deskCloth03", 1, 2},
                      FloorCase{"ThirdFloorItsClothStored", 3, 4, "deskCloth03", 4, 2},
                      FloorCase{"NoFloorGiven", -1, 0, "deskCloth03", 1, 2},
                      FloorCase{"TheHall", 1, 0, "deskCloth03", 1, 2},
                      FloorCase{"AStoredClothOutOfRange", 3, 9, "deskCloth03", 1, 2}),
    [](const ::testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.what); });

// ----- a document lacking a node -----

TEST_F(P012Test, ADocumentLackingANodeNamesItAndTheRestStillPlays) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  const char* missing[] = {"vail_dirty", "pos_02", "layer_tablecloth", "layer_sidebar02", "knife"};
  // The document is changed before the scene opens and reads it. Requiring at least one removal
  // for each name catches a node that was renamed in the layout, which would otherwise leave the
  // test checking nothing.
  ASSERT_TRUE(game.useEditedDocument(P012::kLayoutDocument, [&](nlohmann::json& document) {
    for (const char* name : missing) ASSERT_GE(GameHarness::removeDocumentNode(document, name), 1) << name;
  }));
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  // Without the knife the fork and the spoon are left.
  EXPECT_EQ(scene->setting().getTools().size(), 2u);
  boxBothPlates();
  EXPECT_EQ(scene->getStage(), P012::Stage::Wiping);
  // The name itself must be in the log, so that whoever edits the layout can tell which node is
  // absent.
  for (const char* name : missing) EXPECT_GE(log.count(name), 1) << name;
  wipeEveryCrumb();
  ASSERT_TRUE(boardReady(scene->setting().getClothBoard()));
  chooseCloth(2);
  pressNext();
  // Without the plate board the game cannot go on, but it stands and can still be left.
  game.stepSeconds(2.f);
  EXPECT_EQ(scene->getStage(), P012::Stage::Plates);
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  ASSERT_NE(game.waitForScene(GAME_P051), nullptr);
}

// ----- from the restaurant -----

class TableTrip : public P012Play {
 public:
  TableTrip() : P012Play(restaurant_test::drawing()) {}
};

TEST_F(TableTrip, ATableOfTheRestaurantIsSetAndItsClothAndPlatesAreKeptForItsFloor) {
  POMEL_REQUIRE_GL(game.hasGraphics());
  // Has to be set before the restaurant opens, or the puddle that leads to this game would not be
  // there to tap.
  save()->setP012ShowIdx(P051::kThirdFloor);
  P051* hall = enterRestaurantOn(game, P051::kThirdFloor);
  ASSERT_NE(hall, nullptr);
  engine::Node* puddle = restaurant_test::look(hall).puddle(P051::kThirdFloor);
  ASSERT_NE(puddle, nullptr);
  ASSERT_TRUE(puddle->isVisible());
  game.tapAt(GameHarness::worldPoint(puddle));
  scene = dynamic_cast<P012*>(game.waitForScene(GAME_P012));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getRoom(), P051::kThirdFloor);
  EXPECT_EQ(save()->getMiniGameNode(), "f3_water");
  playToTheCutlery(5, 6, 4);
  layThreeTools();
  ASSERT_TRUE(ironPlateReady());
  // The first round filled setting 1; after the new deal the same helper finds the outlines of
  // setting 2.
  layThreeTools();
  expectBackWithTheGameCounted(game);
  EXPECT_EQ(save()->getP012ShowIdx(), -1);
  // The restaurant is fetched again because the one in hall was replaced when the mini-game
  // opened.
  P051* back = game.sceneAs<P051>();
  ASSERT_NE(back, nullptr);
  VoSprite* cloth = restaurant_test::look(back).cloth(P051::kThirdFloor);
  ASSERT_NE(cloth, nullptr);
  EXPECT_STREQ(cloth->getSpriteFileName(), "game/p051_scene/cloth05.png");
  // Setting 1 goes to seat 2 and setting 2 to seat 3 on this floor, so plates 6 and 4 are found in
  // that order.
  EXPECT_EQ(save()->getUsedPlateByIdx(2), 6);
  EXPECT_EQ(save()->getUsedPlateByIdx(3), 4);
}

}  // namespace
