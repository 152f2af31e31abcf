// The generator over manifests of the tests' own: what each entry kind writes, read back through
// the engine's own readers, and how a faulty manifest stops the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonData.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/VoButton.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/GraphicsHarness.h"
#include "gameplay/PhysicsLoader.h"
#include "support/ScratchFolder.h"
#include "tests/pack/PackSupport.h"

namespace {

using engine::FileUtils;

// The tests below repeat numbers from this text, so both must change together. The leaf step of
// 40,0 puts the three leaves at x 10, 50 and 90; the range 0..30 lasts 30 frames, or 0.5 s at 60 a
// second; and a picture added here raises the number of kept pictures that one test looks for.
// Indentation is part of the manifest: it says which node, slot, frame or key belongs to which
// entry, so the lines must keep their leading spaces.
const char* const kEveryKind = R"(# one entry of every kind
image ui/ring.png 40x40 ring 5
image ui/disc.png 30x30 disc
image ui/plain.png 100x50 color ff8800 label "hello there"
image ui/board{01..03}.png 20x10 label "board {}"
image ui/photo.jpg 24x16
sound sound/short.mp3 0.3
sound sound/short.wav 0.2
skeleton spine/chef.json
  bone arm pos 10,20
  slot body size 80x120
  slot hand bone arm size 30x30 others hand_open,hand_shut
  box hitbox bone arm 0,0 50,0 50,50 0,50
  skin red
  animation idle 1.5
  animation walk 2 event step@0.5 event hit@1.5
particle particle/star.plist count 20 life 0.8
sheet sheets/icons.plist
  frame icon01..icon04 48x40
sheet ui/parts.plist
  frame part_a.png 30x30
font fonts/num.fnt size 24 chars "0123456789"
shapes game/box2d/test.plist
  body cup anchor 0.5,0.25
    polygon 0,0 40,0 40,60 0,60
    circle 20,80 10
document ui/panel.json size 800x600
  layer panel size 400x300 pos 10,20 background 223344
    sprite leaf01..leaf03 image ui/leaf{}.png size 32x32 pos 10,10 step 40,0
    button ok image ui/ok.png pressed ui/ok_p.png size 120x40 pos 200,50 text OK
    text title text "Hi there" fontsize 20 pos 100,200
    spine chef file spine/chef.json play idle
    project board file ui/nested.json
  range show 0..30
  range hide 30..60
  event 15 ding on panel
  keys leaf01 texture 0:ui/leaf01.png 20:ui/leaf_dry.png
  keys board inner 0:loop:spin 40:frame:5
document ui/nested.json size 100x100
  sprite wheel size 40x40
  range spin 0..10
  keys wheel rotation 0:0 10:90
document ui/old.json format 1 size 800x600
  layer panel size 400x300 pos 10,20
    sprite pic image ui/pic.png size 50x50 pos 5,5 z 3
  animation shake unit 0.05
    frames pic 0 10:20,5 30
document ui/sheeted.json format 1 sheet ui/parts.plist ui/parts.png
  sprite a image part_a.png
)";

// Generates a whole pack from kEveryKind anew for each test, so a test may run the generator again
// over it or let files be deleted without touching the others.
class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::scratchFolder("pack");
    pack_ = dir_ + "out/";
    pack_test::writeText(dir_ + "every.txt", kEveryKind);
    const pack_test::GeneratorRun run = pack_test::runGenerator(pack_, dir_ + "every.txt");
    // A fatal failure in SetUp keeps the test body from running, so a broken generator is reported
    // once with its own output instead of through missing files.
    ASSERT_EQ(run.status, 0) << run.output;
    // The new pack is the only search path, so a short name such as "ui/ring.png" can resolve only
    // to a file written by this run.
    FileUtils::getInstance()->setSearchPaths({pack_});
  }
  void TearDown() override { FileUtils::destroyInstance(); }

  // Unlike a parse with exceptions off, this throws on a missing or malformed file, which
  // GoogleTest reports as a failure of the test.
  nlohmann::json readJson(const std::string& path) {
    std::ifstream in(pack_ + path);
    return nlohmann::json::parse(in);
  }

  // Holds the manifests and, in subfolders, the packs made from them. Names are appended directly,
  // so it must end in a slash; the same goes for pack_.
  std::string dir_;
  std::string pack_;
};

TEST_F(Generator, PicturesHaveTheirSizeAndTransparentPartsWhereTheirShapeSaysSo) {
  struct Case {
    const char* path;
    int width, height;
    int x, y;  // a pixel, from the top-left
    int alpha;
  };
  const Case cases[] = {
      {"ui/ring.png", 40, 40, 1, 20, 255},   // the ring's border
      {"ui/ring.png", 40, 40, 20, 20, 0},    // its hole
      {"ui/disc.png", 30, 30, 15, 15, 255},  // the disc's middle
      {"ui/disc.png", 30, 30, 0, 0, 0},      // outside its round edge
      {"ui/plain.png", 100, 50, 0, 0, 255},  // a filled picture is opaque everywhere
      {"ui/leaf02.png", 32, 32, 16, 16, 255},  // named by a node, made at the node's size
      {"ui/ok_p.png", 120, 40, 60, 20, 255},
      {"ui/leaf_dry.png", 32, 32, 16, 16, 255},  // named by a texture keyframe, at its node's size
      {"ui/board03.png", 20, 10, 0, 0, 255},  // one of a path range
      {"ui/photo.jpg", 24, 16, 12, 8, 255},
  };
  // A static setting that holds for all images, not just these. It is off here so that PNG pixels
  // are compared as stored, and switched on again after the loop.
  engine::Image::setPNGPremultipliedAlphaEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(c.path));
    EXPECT_EQ(image.getWidth(), c.width);
    EXPECT_EQ(image.getHeight(), c.height);
    // Pixels are read as four bytes each, rows from the top, alpha last. The middle of the 30 wide
    // disc is (15 * 30 + 15) * 4 + 3 = byte 1863. The JPEG is indexed the same way, so it too must
    // load with four bytes a pixel.
    EXPECT_EQ(image.getData()[(c.y * image.getWidth() + c.x) * 4 + 3], c.alpha);
  }
  engine::Image::setPNGPremultipliedAlphaEnabled(true);
}

TEST_F(Generator, APictureShowsItsNameInInkOfAnotherColour) {
  engine::Image image;
  ASSERT_TRUE(image.initWithImageFile("ui/plain.png"));
  const uint8_t* p = image.getData();
  int ink = 0;
  // Red in the tint is 255 and green 136, both above the limits, so a plain background pixel
  // cannot count as ink.
  for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
    // The tint is ff8800; the name is written over it in dark ink.
    if (p[i * 4] < 128 && p[i * 4 + 1] < 100) ++ink;
  }
  // Asks for a clear number of dark pixels, not an exact one, so the test does not depend on how
  // the letters are drawn.
  EXPECT_GT(ink, 20);
}

TEST_F(Generator, SkeletonsLoadWithTheirBonesSlotsBoxesSkinsAndAnimationLengths) {
  // The manifest names only the .json; the atlas with the same base name is written beside it and
  // has to be passed as well.
  VoSkeletonData* holder = VoSkeletonDataCache::getInstance()->addSkeletonData("spine/chef.json", "spine/chef.atlas");
  ASSERT_NE(holder, nullptr);
  const engine::skel::SkeletonData* data = holder->getSkeletonData();
  // The manifest lists no "root" bone. The generator adds it by itself.
  EXPECT_NE(data->findBone("root"), nullptr);
  EXPECT_NE(data->findBone("arm"), nullptr);
  EXPECT_NE(data->findSlot("body"), nullptr);
  EXPECT_NE(data->findSlot("hand"), nullptr);
  EXPECT_NE(data->findSkin("red"), nullptr);
  // These are the lengths given in the manifest. Those of walk's events, 0.5 and 1.5, lie inside
  // its 2 s.
  const std::map<std::string, float> lengths = {{"idle", 1.5f}, {"walk", 2.f}};
  for (const auto& [name, seconds] : lengths) {
    const engine::skel::Animation* animation = data->findAnimation(name);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_FLOAT_EQ(animation->getDuration(), seconds) << name;
  }
  // Events are only mentioned within the walk line, yet they must also be defined for the skeleton
  // as a whole to be found here.
  EXPECT_NE(data->findEvent("step"), nullptr);
  EXPECT_NE(data->findEvent("hit"), nullptr);
  // A box line yields a slot and, in the default skin, an attachment, both under the box's name.
  // The index is checked before use, as a slot that is not found has a negative one.
  const int box = data->findSlotIndex("hitbox");
  ASSERT_GE(box, 0);
  const engine::skel::Attachment* attachment = data->findSkin("default")->getAttachment(box, "hitbox");
  ASSERT_NE(attachment, nullptr);
  EXPECT_EQ(attachment->getType(), engine::skel::AttachmentType::BoundingBox);
  // A slot's other pictures are there to switch to.
  const int hand = data->findSlotIndex("hand");
  // The slot's first picture bears the slot's own name; the two after it come from the "others"
  // list.
  for (const char* name : {"hand", "hand_open", "hand_shut"}) {
    EXPECT_NE(data->findSkin("default")->getAttachment(hand, name), nullptr) << name;
  }
  // The data pointer above belongs to the cached holder, so the cache is emptied only after the
  // last check. Emptying it also makes the next test load its own pack's skeleton.
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
}

TEST_F(Generator, ParticleListsSheetsFontsAndShapeFilesLoad) {
  // Declared first, so that it is still there when the particles, frames and label below are made
  // and used.
  engine::GraphicsHarness graphics;
  engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create("particle/star.plist");
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->getTotalParticles(), 20);

  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/icons.plist");
  // The two ends of the range icon01..icon04, which shows that the range was spread out to its
  // last number.
  for (const char* name : {"icon01", "icon04"}) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << name;
    // The original size is the one written in the manifest, whatever place the frame has within
    // the sheet.
    EXPECT_EQ(frame->getOriginalSize(), engine::Size(48, 40));
  }
  // The frame cache is shared by the whole process; frames left in it could answer for a later
  // test's sheet.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();

  engine::Label* label = engine::Label::createWithBMFont("fonts/num.fnt", "0123");
  ASSERT_NE(label, nullptr);
  // A width above zero means that glyphs for the digits were found in the generated font.
  EXPECT_GT(label->getContentSize().width, 0.f);

  PhysicsLoader::getInstance()->addShapesWithFile("game/box2d/test.plist");
  EXPECT_EQ(PhysicsLoader::getInstance()->getAnchorPointForShape("cup"), engine::Vec2(0.5f, 0.25f));
  // The loader is a singleton too, so the shapes of this pack are dropped before the next test.
  PhysicsLoader::getInstance()->reset();
}

TEST_F(Generator, SilentSoundsPlayAndEndByThemselves) {
  for (const char* file : {"sound/short.mp3", "sound/short.wav"}) {
    const int id = engine::AudioEngine::playEffect(file);
    // Fatal, because the loop below asks for the state of this id.
    ASSERT_NE(id, engine::AudioEngine::INVALID_ID) << file;
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::PLAYING) << file;
    // The mixer plays in real time; a file of a few tenths of a second ends well within this.
    for (int i = 0; i < 300 && engine::AudioEngine::getState(id) == engine::AudioState::PLAYING; ++i) {
      // At most 300 waits of 10 ms, about 3 s, against sounds of 0.3 and 0.2 s. The loop leaves as
      // soon as the state changes, so a normal run stays short.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      engine::AudioEngine::update();
    }
    // Once a sound has ended, its id is expected to report ERROR, so here that state means
    // success. PLAYING would mean that the wait ran out.
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::ERROR) << file << " never ended";
  }
  engine::AudioEngine::end();
}

TEST_F(Generator, DocumentsHoldTheNamedNodesRangesAndEvents) {
  const nlohmann::json doc = readJson("ui/panel.json");
  const nlohmann::json& content = doc["Content"]["Content"];
  // The references all point into doc, which must stay alive and unchanged while they are used.
  const nlohmann::json& panel = content["ObjectData"]["Children"][0];
  EXPECT_EQ(panel["Name"], "panel");
  EXPECT_EQ(panel["ctype"], "PanelObjectData");
  EXPECT_EQ(panel["Size"]["X"], 400);
  const nlohmann::json& children = panel["Children"];
  // Three leaves from the name range, then the button, text, spine and project nodes. The indexes
  // below follow this manifest order, so a node inserted earlier shifts them.
  ASSERT_EQ(children.size(), 7u);
  // A name range makes one node a name, each moved on by the step, each with its own picture.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i]["Name"], "leaf0" + std::to_string(i + 1));
    EXPECT_EQ(children[i]["Position"]["X"], 10 + 40 * i);
    EXPECT_EQ(children[i]["FileData"]["Path"], "ui/leaf0" + std::to_string(i + 1) + ".png");
  }
  EXPECT_EQ(children[3]["ctype"], "ButtonObjectData");
  EXPECT_EQ(children[3]["PressedFileData"]["Path"], "ui/ok_p.png");
  EXPECT_EQ(children[4]["LabelText"], "Hi there");
  EXPECT_EQ(children[5]["JsonFile"]["Path"], "spine/chef.json");
  EXPECT_EQ(children[5]["Animation"], "idle");

  // The document lasts as long as its last range, hide, which ends at frame 60.
  EXPECT_EQ(content["Animation"]["Duration"], 60);
  ASSERT_EQ(content["AnimationList"].size(), 2u);
  EXPECT_EQ(content["AnimationList"][1]["Name"], "hide");
  EXPECT_EQ(content["AnimationList"][1]["StartIndex"], 30);
  // Timelines come in manifest order: the event, the texture keys of leaf01, then the inner keys
  // of board. Each is tied to its node by ActionTag and not by name, which is why the tags are
  // compared with those of the nodes.
  const nlohmann::json& events = content["Animation"]["Timelines"][0];
  EXPECT_EQ(events["Property"], "FrameEvent");
  EXPECT_EQ(events["ActionTag"], panel["ActionTag"]);
  EXPECT_EQ(events["Frames"][0]["Value"], "ding");
  const nlohmann::json& textures = content["Animation"]["Timelines"][1];
  EXPECT_EQ(textures["Property"], "FileData");
  EXPECT_EQ(textures["ActionTag"], children[0]["ActionTag"]);
  // The second key, the one at frame 20, swaps in a picture that only a keyframe names.
  EXPECT_EQ(textures["Frames"][1]["TextureFile"]["Path"], "ui/leaf_dry.png");
  const nlohmann::json& inner = content["Animation"]["Timelines"][2];
  EXPECT_EQ(inner["Property"], "ActionValue");
  // The word after the frame number picks the kind: "0:loop:spin" loops the nested document's
  // range spin, and "40:frame:5" holds its single frame 5.
  EXPECT_EQ(inner["Frames"][0]["InnerActionType"], "LoopAction");
  // The key must be spelled exactly as it stands here, or the lookup finds nothing.
  EXPECT_EQ(inner["Frames"][0]["CurrentAniamtionName"], "spin");
  EXPECT_EQ(inner["Frames"][1]["InnerActionType"], "SingleFrame");
  EXPECT_EQ(inner["Frames"][1]["SingleFrameIndex"], 5);
}

TEST_F(Generator, DocumentsBuildThroughTheDocumentReaderWithTheirNodesAndRanges) {
  engine::GraphicsHarness graphics;
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  // Lets one frame pass after the scene is handed over, before the test asks for the running scene
  // and adds to it.
  graphics.step(1);
  VoLayerJson* layout = VoLayerJson::create("ui/panel.json");
  ASSERT_NE(layout, nullptr);
  graphics.runningScene()->addChild(layout);
  EXPECT_NE(layout->getSubLayer("panel"), nullptr);
  for (const char* name : {"leaf01", "leaf02", "leaf03"}) EXPECT_NE(layout->getSubSprite(name), nullptr) << name;
  // The second leaf lies one step to the right: 10 + 40 = 50, with y unchanged.
  EXPECT_EQ(layout->getSubSprite("leaf02")->getPosition(), engine::Vec2(50, 10));
  EXPECT_EQ(layout->getSubSprite("leaf02")->getContentSize(), engine::Size(32, 32));
  EXPECT_NE(layout->getSubButton("ok"), nullptr);
  ASSERT_NE(layout->getSubLabel("title"), nullptr);
  EXPECT_EQ(layout->getSubLabel("title")->getString(), "Hi there");
  EXPECT_NE(layout->getSubSkeleton("chef"), nullptr);
  // The board is a document of its own inside this one, so its wheel is looked up through the
  // nested layout. Fatal, as the next line goes through the pointer.
  ASSERT_NE(layout->getSubLayerJson("board"), nullptr);
  EXPECT_NE(layout->getSubLayerJson("board")->getSubSprite("wheel"), nullptr);
  // Each range spans 30 frames, and 30 / 60 = 0.5 s.
  EXPECT_FLOAT_EQ(layout->getAnimationDuration("show"), 0.5f);
  EXPECT_FLOAT_EQ(layout->getAnimationDuration("hide"), 0.5f);
  // The order matters: the layout leaves the scene, the pool lets go of what it holds, and only
  // then is the skeleton data removed that the chef node was built from.
  layout->removeFromParent();
  engine::AutoreleasePool::getInstance()->clear();
  VoSkeletonDataCache::getInstance()->removeAllSkeletonData();
}

TEST_F(Generator, OlderDocumentsBuildThroughTheDocumentReaderWithTheirAnimationsAndSheets) {
  engine::GraphicsHarness graphics;
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  graphics.step(1);
  VoLayerJson* old = VoLayerJson::create("ui/old.json");
  ASSERT_NE(old, nullptr);
  graphics.runningScene()->addChild(old);
  ASSERT_NE(old->getSubSprite("pic"), nullptr);
  EXPECT_EQ(old->getSubSprite("pic")->getLocalZOrder(), 3);
  // The older format carries its own frame length: the last frame, 30, times the unit of 0.05 s
  // gives 1.5 s, not the 0.5 s that 60 frames a second would give.
  EXPECT_FLOAT_EQ(old->getAnimationDuration("shake"), 1.5f);
  VoLayerJson* sheeted = VoLayerJson::create("ui/sheeted.json");
  ASSERT_NE(sheeted, nullptr);
  graphics.runningScene()->addChild(sheeted);
  ASSERT_NE(sheeted->getSubSprite("a"), nullptr);
  // The sprite has no size in the manifest, so 30x30 can only come from the frame in the sheet.
  // That makes this a check that the document brought its sheet in.
  EXPECT_EQ(sheeted->getSubSprite("a")->getContentSize(), engine::Size(30, 30));
  old->removeFromParent();
  sheeted->removeFromParent();
  engine::AutoreleasePool::getInstance()->clear();
  // Frames of ui/parts.plist would otherwise stay in the shared cache after this pack is gone.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

TEST_F(Generator, OlderDocumentsHoldTheirWidgetTreeAndFrameAnimations) {
  const nlohmann::json doc = readJson("ui/old.json");
  // The first child is panel, and its first child is pic.
  const nlohmann::json& pic = doc["widgetTree"]["children"][0]["children"][0];
  EXPECT_EQ(pic["classname"], "ImageView");
  EXPECT_EQ(pic["options"]["fileNameData"]["path"], "ui/pic.png");
  EXPECT_EQ(pic["options"]["ZOrder"], 3);
  const nlohmann::json& shake = doc["animation"]["actionlist"][0];
  EXPECT_EQ(shake["name"], "shake");
  const nlohmann::json& frames = shake["actionnodelist"][0]["actionframelist"];
  // One entry for each key of the manifest, at frames 0, 10 and 30. The frames between them are
  // not written out.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0]["positionx"], 5);  // a frame without a position keeps the node's own
  EXPECT_EQ(frames[1]["positionx"], 20);
  EXPECT_EQ(frames[2]["frameid"], 30);
}

TEST_F(Generator, AnOlderDocumentWithSheetsNamesFramesAndListsTheSheetsBesideIt) {
  const nlohmann::json doc = readJson("ui/sheeted.json");
  // The manifest gives "ui/parts.plist", but the document lies in ui/ as well, so the path is
  // stored relative to the document's folder.
  EXPECT_EQ(doc["textures"], nlohmann::json::array({"parts.plist"}));
  EXPECT_EQ(doc["texturesPng"], nlohmann::json::array({"parts.png"}));
  EXPECT_EQ(doc["widgetTree"]["children"][0]["options"]["fileNameData"]["path"], "part_a.png");
  // A frame name is no file of its own.
  EXPECT_FALSE(std::filesystem::exists(pack_ + "part_a.png"));
}

TEST_F(Generator, TheSameManifestsWriteTheSameBytes) {
  const std::string again = dir_ + "again/";
  // Writes to a second folder so that nothing is kept from the first run and every file is made
  // from scratch.
  ASSERT_EQ(pack_test::runGenerator(again, dir_ + "every.txt").status, 0);
  int compared = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(pack_)) {
    if (!item.is_regular_file()) continue;
    // The path below the pack's root is what pairs a file with its twin in the other folder.
    const std::string relative = std::filesystem::relative(item.path(), pack_).generic_string();
    // Binary mode on both sides, so that no platform changes line ends before the bytes are
    // compared.
    std::ifstream a(item.path(), std::ios::binary);
    std::ifstream b(again + relative, std::ios::binary);
    ASSERT_TRUE(b.good()) << relative;
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytesA, bytesB) << relative;
    ++compared;
  }
  // Guards against an empty or nearly empty pack, where the loop would find no difference because
  // it had little to compare.
  EXPECT_GT(compared, 10);
}

TEST_F(Generator, FilesNoManifestAsksForAnyMoreAreRemoved) {
  pack_test::writeText(dir_ + "small.txt", "image ui/ring.png 40x40 ring 5\n");
  // Runs over the pack SetUp made, with a manifest that asks for one of its files only.
  ASSERT_EQ(pack_test::runGenerator(pack_, dir_ + "small.txt").status, 0);
  EXPECT_TRUE(std::filesystem::exists(pack_ + "ui/ring.png"));
  EXPECT_FALSE(std::filesystem::exists(pack_ + "ui/plain.png"));
  EXPECT_FALSE(std::filesystem::exists(pack_ + "spine/chef.atlas"));
  // The folder itself must go too once its last file has been removed.
  EXPECT_FALSE(std::filesystem::exists(pack_ + "spine"));
}

TEST_F(Generator, AnUnchangedPictureIsKeptAndAChangedOneIsPaintedAnew) {
  auto bytes = [&](const std::string& path) {
    std::ifstream in(pack_ + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Both pictures are read before the second run, which overwrites the same folder.
  const std::string plainBefore = bytes("ui/plain.png");
  const std::string ringBefore = bytes("ui/ring.png");
  std::string manifest = kEveryKind;
  // Replaces exactly the 12 characters of "color ff8800". Text and size of the picture stay as
  // they were, so the tint is the only difference between the runs.
  manifest.replace(manifest.find("color ff8800"), 12, "color 0088ff");
  pack_test::writeText(dir_ + "every.txt", manifest);
  const pack_test::GeneratorRun run = pack_test::runGenerator(pack_, dir_ + "every.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(bytes("ui/plain.png"), plainBefore);
  // Equal bytes alone would also result from painting the ring again; the number of kept pictures
  // below is what shows that it was left alone.
  EXPECT_EQ(bytes("ui/ring.png"), ringBefore);
  // Every picture but the one changed: seven listed ones, seven that nodes and keyframes name, the particle dot and
  // the pages of the skeleton, the two sheets and the font.
  EXPECT_NE(run.output.find(" 18 pictures kept"), std::string::npos) << run.output;
}

TEST(GeneratorFaults, AFaultyManifestStopsTheBuildNamingItsFileAndLine) {
  struct Case {
    const char* manifest;
    const char* message;  // after "bad.txt:LINE: "
    int line;
  };
  const Case cases[] = {
      {"image ui/a.png 0x10\n", "1 to 4096 pixels", 1},
      {"# fine\nimage ui/a.png\npicture ui/b.png\n", "unknown entry \"picture\"", 3},
      {"image ui/a.png\nimage ui/a.png\n", "already asked for at", 2},
      {"soundtable\nsound sound/x.mp3\nsoundtable 1\n", "the sound table is already asked for at", 3},
      {"image ui/a.png wobbly\n", "unknown word \"wobbly\"", 1},
      {"sound sound/a.ogg\n", "must end in .mp3|.wav", 1},
      {"image ../a.png\n", "relative path inside the pack", 1},
      {"document a.json\n  sprite s pos 1;2\n", "not a pair", 2},
      {"document a.json\n  sprite s\n  range r 10..5\n", "ends before it starts", 3},
      {"document a.json\n  keys nobody position 0:1,1 10:2,2\n", "no node \"nobody\"", 2},
      {"document a.json\n  spine hero file spine/hero.json\n", "\"spine/hero.json\" is in no manifest", 2},
      {"document a.json\n  widget w\n", "unknown node kind \"widget\"", 2},
      {"document a.json\n  sprite s\n     sprite t\n    sprite u\n", "indentation matches no line", 4},
      {"document a.json\n  sprite s z 3\n", "\"z\" is for format 1", 2},
      {"document a.json format 1\n  particle p file p.plist\n", "have no \"particle\" node", 2},
      {"skeleton s.json\n  slot a bone nobody\n", "bone \"nobody\" is not listed", 2},
      {"skeleton s.json\n  animation walk 1 event step@2\n", "outside its animation", 2},
      {"text \"open\n", "quoted word is not closed", 1},
      {"sheet ui/s.plist\n  frame a 8x8\ndocument ui/d.json format 1 sheet ui/s.plist ui/s.png\n  sprite x image b\n",
       "\"b\" is a frame of none of the document's sheets", 4},
      {"document ui/d.json format 1 sheet ui/s.plist ui/s.png\n", "\"ui/s.plist\" is in no manifest", 1},
      // Sizes are refused before they become whole pixels.
      {"image game/a.png 99999999999x5\n", "\"99999999999x5\" is not a size of 1 to 4096 pixels", 1},
      {"sheet ui/s.plist\n  frame a 99999999999x5\n", "\"99999999999x5\" is not a size of 1 to 4096 pixels", 2},
      {"document a.json\n  sprite s size 99999999999x5\n", "\"99999999999x5\" is not a size of 0 to 4096 pixels", 2},
      {"document a.json\n  sprite s size nanx5\n", "\"nanx5\" is not a size of 0 to 4096 pixels", 2},
      {"skeleton s.json size 5x4097\n", "\"5x4097\" is not a size of 0 to 4096 pixels", 1},
      {"document a.json\n  sprite s\n  keys s alpha 0:1e20 10:0\n", "\"1e20\" is not a whole number", 3},
      {"document a.json\n  sprite leaf1..leaf99999999999\n", "at most nine digits", 2},
  };
  const std::string dir = test_support::scratchFolder("pack");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    // Each case overwrites the same file, so the name in the message is the same for all rows and
    // only the line differs.
    pack_test::writeText(dir + "bad.txt", c.manifest);
    const pack_test::GeneratorRun run = pack_test::runGenerator(dir + "out", dir + "bad.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad.txt:" + std::to_string(c.line) + ": "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(GeneratorFaults, AMissingManifestFileIsAFault) {
  const std::string dir = test_support::scratchFolder("pack");
  const pack_test::GeneratorRun run = pack_test::runGenerator(dir + "out", dir + "nowhere.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("nowhere.txt:0: cannot read the manifest"), std::string::npos) << run.output;
}

}  // namespace
