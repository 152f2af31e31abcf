/*
 * Checks particle emitters at three levels: loading from lists, simulation and drawing. Simulation
 * tests start a scene with runScene(), add an emitter from plainEmitter() or a list, and advance
 * it in ticks of kDt, so births, deaths and positions can be worked out by hand. Tests that load
 * or draw textures use a GraphicsHarness instead of the plain TestHarness. Search paths and the
 * log sink are shared by the whole process, so small guard objects change them for one scope and
 * undo the change at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawnPixels.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/renderer/Texture2D.h"
#include "support/EmbeddedImage.h"
#include "support/ScratchFolder.h"

using namespace engine;
using namespace drawntest;

namespace {

constexpr float kDt = 1.f / 60.f;

// Puts the fixtures folder first among the search paths for one test.
struct FixturePaths {
  // Initialised before the constructor body runs, so it holds the paths as they were without the
  // fixtures folder. Tests declare this after the harness, so the paths are restored while the
  // harness still exists.
  std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
  FixturePaths() { FileUtils::getInstance()->addSearchPath(POMEL_FIXTURES_DIR, true); }
  ~FixturePaths() { FileUtils::getInstance()->setSearchPaths(saved); }
};

// Collects log lines for one test.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink keeps a pointer to this object, so the object must stay where it is, and the
    // destructor must detach the sink before the lines go away. Use one at a time: the destructor
    // sets nullptr, not an earlier sink.
    setLogSink([this](const LogLine& l) { lines.push_back(l.text); });
  }
  ~LogCapture() { setLogSink(nullptr); }
  bool mentions(const std::string& word) const {
    for (const auto& l : lines)
      if (l.find(word) != std::string::npos) return true;
    return false;
  }
};

// An emitter set up in code: one direction, no variance, long-lived particles.
ParticleSystemQuad* plainEmitter(int capacity, float life) {
  ParticleSystemQuad* e = ParticleSystemQuad::createWithTotalParticles(capacity);
  e->setLife(life);
  // Births balance deaths at exactly the capacity: 100 particles living 2 s need 50 births a
  // second.
  e->setEmissionRate(static_cast<float>(capacity) / life);
  e->setStartColor(Color4F(1, 1, 1, 1));
  e->setEndColor(Color4F(1, 1, 1, 1));
  e->setStartSize(4);
  e->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
  return e;
}

// The same with a single particle, born on the first tick.
ParticleSystemQuad* singleParticle(ParticleSystemQuad* e) {
  e->setTotalParticles(1);
  // At 1000 a second almost 17 births fall due in a tick of 1/60 s, so the first tick fills the
  // single place whatever rate was set before.
  e->setEmissionRate(1000.f);
  return e;
}

Scene* runScene() {
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  return scene;
}

}  // namespace

TEST(ParticleSystem, LoadsGravityAndRadiusListsAndFillsItsFields) {
  TestHarness harness;
  FixturePaths paths;
  ParticleSystemQuad* gravity = ParticleSystemQuad::create("drawn/gravity.plist");
  ASSERT_NE(gravity, nullptr);
  EXPECT_EQ(gravity->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
  EXPECT_EQ(gravity->getTotalParticles(), 100);
  // Equals the capacity of 100 over the list's two-second life.
  EXPECT_FLOAT_EQ(gravity->getEmissionRate(), 50.f);
  EXPECT_FLOAT_EQ(gravity->getDuration(), -1.f);
  EXPECT_EQ(gravity->getPosition(), Vec2(160, 240));
  EXPECT_EQ(gravity->getPositionType(), ParticleSystem::PositionType::FREE);
  EXPECT_TRUE(gravity->isActive());
  EXPECT_FALSE(gravity->isAutoRemoveOnFinish());

  // Numbers written as strings, and a named emitter's radius values read as whole numbers.
  ParticleSystemQuad* named = ParticleSystemQuad::create("drawn/radius_named.plist");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getEmitterMode(), ParticleSystem::Mode::RADIUS);
  EXPECT_FLOAT_EQ(named->getStartRadius(), 50.f);
  EXPECT_FLOAT_EQ(named->getEndRadius(), 0.f);
  EXPECT_FLOAT_EQ(named->getRotatePerSecond(), 90.f);
  EXPECT_FLOAT_EQ(named->getStartSize(), 10.f);
  EXPECT_FLOAT_EQ(named->getLife(), 2.f);

  // The same kind of list handed over as a ready dictionary, without a file name.
  ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile("drawn/radius.plist");
  ParticleSystemQuad* fromMap = ParticleSystemQuad::create(dictionary);
  ASSERT_NE(fromMap, nullptr);
  EXPECT_EQ(fromMap->getEmitterMode(), ParticleSystem::Mode::RADIUS);
}

TEST(ParticleSystem, BadListsGiveNullWithALogLine) {
  TestHarness harness;
  FixturePaths paths;
  const struct {
    const char* file;
    const char* logWord;
  } cases[] = {
      {"drawn/missing.plist", "not found"},
      {"drawn/not_a_plist.plist", "not a particle list"},
      {"drawn/bad_emitter_type.plist", "emitter type"},
      {"drawn/embedded_corrupt.plist", "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh capture for each file, so a line logged for one case cannot satisfy the next.
    LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::create(c.file), nullptr);
    EXPECT_TRUE(log.mentions(c.logWord));
  }
  ValueMap huge;
  huge["maxParticles"] = Value(2000000000);
  EXPECT_EQ(ParticleSystemQuad::create(huge), nullptr);
  // Capacities far beyond real lists, and numbers no integer holds, are refused with a log line.
  for (const Value& capacity :
       {Value(1000000), Value(50001), Value(1e20), Value(-1e20), Value("99999999999")}) {
    // The cases differ in kind: 50001 and 1000000 fit an int but are too large a capacity, while
    // 1e20, -1e20 and the string 99999999999 lie outside the range of a 32-bit integer and must
    // not be squeezed into one.
    SCOPED_TRACE(capacity.asString());
    LogCapture log;
    ValueMap list;
    list["maxParticles"] = capacity;
    EXPECT_EQ(ParticleSystemQuad::create(list), nullptr);
    EXPECT_TRUE(log.mentions("capacity"));
  }
}

TEST(ParticleSystem, EmissionFollowsCapacityOverLifespanAndNeverExceedsCapacity) {
  TestHarness harness;
  Scene* scene = runScene();
  ParticleSystemQuad* steady = plainEmitter(100, 2.f);
  // Twice the rate its capacity and lifespan would give: it runs full.
  ParticleSystemQuad* full = plainEmitter(100, 0.5f);
  full->setEmissionRate(400.f);
  scene->addChild(steady);
  scene->addChild(full);
  int most = 0;
  for (int i = 0; i < 60; ++i) {
    harness.step(1, kDt);
    ASSERT_LE(full->getParticleCount(), 100);
    most = std::max(most, full->getParticleCount());
  }
  // 50 a second for one second makes 50, and none has died yet at a life of 2 s. The 49 allows for
  // rounding in the sum of 60 float steps.
  EXPECT_GE(steady->getParticleCount(), 49);
  EXPECT_LE(steady->getParticleCount(), 50);
  EXPECT_EQ(most, 100);
  // While full the counter does not grow, so there is no burst when room frees up: deaths are
  // replaced a tick's worth at a time.
  for (int i = 0; i < 60; ++i) {
    harness.step(1, kDt);
    ASSERT_LE(full->getParticleCount(), 100);
    // Births come at 400 / 60, about 6.7 a tick, and filled the emitter at that pace, so deaths
    // follow at the same pace. The floor of 90 leaves room for one tick's losses; a lost batch
    // that was not replaced would soon break it.
    ASSERT_GE(full->getParticleCount(), 90);
  }
}

TEST(ParticleSystem, NothingHappensOutsideTheRunningTree) {
  TestHarness harness;
  Scene* scene = runScene();
  ParticleSystemQuad* e = plainEmitter(10, 1.f);
  // The test holds its own reference because the emitter spends time without a parent, first
  // before it is added and again after it is removed. The release at the end balances it.
  e->retain();
  harness.step(10, kDt);
  EXPECT_EQ(e->getParticleCount(), 0);
  scene->addChild(e);
  harness.step(30, kDt);
  const int count = e->getParticleCount();
  EXPECT_GT(count, 0);
  e->removeFromParentAndCleanup(false);
  harness.step(10, kDt);
  // The count must freeze, not just stay above zero. Had the ten detached ticks counted, 40 ticks
  // at 10 a second would have given 6 particles instead of 5.
  EXPECT_EQ(e->getParticleCount(), count);
  scene->addChild(e);
  harness.step(1, kDt);
  EXPECT_NE(e->getParticleCount(), 0);
  e->release();
}

TEST(ParticleSystem, GravityModeMovesByVelocityAndGravity) {
  TestHarness harness;
  Scene* scene = runScene();
  ParticleSystemQuad* e = singleParticle(plainEmitter(1, 10.f));
  e->setSpeed(60);
  e->setAngle(0);
  e->setGravity(Vec2(0, -120));
  scene->addChild(e);
  harness.step(30, kDt);
  ASSERT_EQ(e->getParticleCount(), 1);
  // Born and moved on the first tick: 30 ticks of motion. x = 60 t; y falls by the sum of
  // 120 k dt^2 for k = 1..30 (the velocity is updated before it moves the particle).
  const Vec2 p = e->getParticleDrawPosition(0);
  EXPECT_NEAR(p.x, 30.f, 1e-3f);
  // The sum is 120 x 465 / 3600 = 15.5. Moving first and updating the velocity afterwards would
  // give 14.5, so this pins down the order of the two steps.
  EXPECT_NEAR(p.y, -120.f * kDt * kDt * (30 * 31 / 2), 1e-3f);
  // A flipped y coordinate reverses the motion.
  ParticleSystemQuad* flipped = singleParticle(plainEmitter(1, 10.f));
  flipped->setSpeed(60);
  flipped->setYCoordFlipped(-1);
  scene->addChild(flipped);
  harness.step(30, kDt);
  EXPECT_NEAR(flipped->getParticleDrawPosition(0).x, -30.f, 1e-3f);
}

TEST(ParticleSystem, RadiusModeOrbitsClockwiseOnScreenAndShrinksItsRadius) {
  TestHarness harness;
  FixturePaths paths;
  Scene* scene = runScene();
  ParticleSystemQuad* orbit = ParticleSystemQuad::create("drawn/radius.plist");
  ASSERT_NE(orbit, nullptr);
  singleParticle(orbit);
  scene->addChild(orbit);
  // The particle also moves on the tick of its birth: at 90 degrees a second that is 1.5 degrees,
  // which changes x from -50 to about -49.98. Hence the wider tolerance of 0.1 in the next check.
  harness.step(1, kDt);
  // Direction 0 starts at the left of the origin...
  EXPECT_NEAR(orbit->getParticleDrawPosition(0).x, -50.f, 0.1f);
  harness.step(59, kDt);
  // ...and a quarter turn a second later it is above it.
  EXPECT_NEAR(orbit->getParticleDrawPosition(0).x, 0.f, 1e-3f);
  EXPECT_NEAR(orbit->getParticleDrawPosition(0).y, 50.f, 1e-3f);

  ParticleSystemQuad* shrinking = ParticleSystemQuad::create("drawn/radius_named.plist");
  ASSERT_NE(shrinking, nullptr);
  singleParticle(shrinking);
  scene->addChild(shrinking);
  harness.step(60, kDt);
  // From 50 to 0 over a life of 2 s: half-way after one second.
  EXPECT_NEAR(shrinking->getParticle(0).radius, 25.f, 1e-3f);
  // The distance from the origin must agree with the stored radius, whatever the angle is by now.
  EXPECT_NEAR(shrinking->getParticleDrawPosition(0).length(), 25.f, 1e-3f);
}

TEST(ParticleSystem, PositionTypesDecideWhereOldParticlesStay) {
  TestHarness harness;
  Scene* scene = runScene();
  const struct {
    ParticleSystem::PositionType type;
    Vec2 afterEmitterMoves, afterParentMoves;
  } cases[] = {
      {ParticleSystem::PositionType::FREE, Vec2(-100, 0), Vec2(-150, 0)},
      {ParticleSystem::PositionType::RELATIVE, Vec2(-100, 0), Vec2(-100, 0)},
      {ParticleSystem::PositionType::GROUPED, Vec2(0, 0), Vec2(0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 100));
    scene->addChild(parent);
    ParticleSystemQuad* e = plainEmitter(5, 10.f);
    // The helper's own rate, 5 / 10 = 0.5 a second, would give no particle within the ten ticks
    // below.
    e->setEmissionRate(60.f);
    e->setPositionType(c.type);
    parent->addChild(e);
    harness.step(10, kDt);
    ASSERT_GT(e->getParticleCount(), 0);
    // Emission must end before the move. A particle born afterwards would start at the emitter's
    // new place and would not match the single expected position used for all of them.
    e->stopSystem();
    e->setPosition(Vec2(100, 0));
    harness.step(1, kDt);
    // Draw positions are relative to the emitter, and these particles have no speed. When the
    // emitter moves 100 to the right, a particle that stays behind is therefore at -100. Moving
    // the parent another 50 gives -150 for FREE, which ignores the parent, and leaves RELATIVE at
    // -100, since it travels with the parent. GROUPED stays at 0 throughout.
    for (int i = 0; i < e->getParticleCount(); ++i) EXPECT_EQ(e->getParticleDrawPosition(i), c.afterEmitterMoves);
    parent->setPosition(Vec2(150, 100));
    harness.step(1, kDt);
    for (int i = 0; i < e->getParticleCount(); ++i) EXPECT_EQ(e->getParticleDrawPosition(i), c.afterParentMoves);
  }
}

TEST(ParticleSystem, DurationStopsEmissionAndAutoRemoveWaitsForTheLastDeath) {
  TestHarness harness;
  Scene* scene = runScene();
  ParticleSystemQuad* burst = plainEmitter(100, 0.25f);
  // Chosen to fall between two ticks: 30 ticks make 0.5 s and 31 make about 0.517 s. With exactly
  // 0.5 the stop could slip by a tick through float rounding.
  burst->setDuration(0.51f);
  burst->setAutoRemoveOnFinish(true);
  burst->setVisible(false);  // hidden emitters still run and still leave
  scene->addChild(burst);
  harness.step(30, kDt);
  EXPECT_TRUE(burst->isActive());
  harness.step(1, kDt);
  EXPECT_FALSE(burst->isActive());
  EXPECT_GT(burst->getParticleCount(), 0);
  EXPECT_EQ(burst->getParent(), scene);
  // The last particles were born on tick 31 with a life of 0.25 s: gone 15 ticks later.
  harness.step(14, kDt);
  // Asks the scene and not the emitter, because the emitter may be freed once the scene lets go of
  // it.
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  harness.step(1, kDt);
  EXPECT_EQ(scene->getChildrenCount(), 0u);

  // Stopped before its first particle: it never loses one, so it stays.
  ParticleSystemQuad* idle = plainEmitter(10, 1.f);
  idle->setAutoRemoveOnFinish(true);
  idle->stopSystem();
  scene->addChild(idle);
  harness.step(30, kDt);
  EXPECT_EQ(idle->getParent(), scene);
  EXPECT_EQ(idle->getParticleCount(), 0);

  // Duration 0: a burst of exactly one tick.
  ParticleSystemQuad* once = plainEmitter(600, 1.f);
  once->setDuration(0.f);
  scene->addChild(once);
  harness.step(3, kDt);
  // 600 a second gives 10 in one tick, and with a life of 1 s they are all still there after
  // three.
  EXPECT_EQ(once->getParticleCount(), 10);
  EXPECT_FALSE(once->isActive());
}

TEST(ParticleSystem, RestartDropsLiveParticlesAndEmitsAgain) {
  TestHarness harness;
  Scene* scene = runScene();
  ParticleSystemQuad* e = plainEmitter(60, 10.f);  // 6 a second
  e->setSpeed(100);
  scene->addChild(e);
  harness.step(60, kDt);
  EXPECT_EQ(e->getParticleCount(), 6);
  e->stopSystem();
  harness.step(10, kDt);
  // Ten more ticks at 6 a second would have brought a seventh particle, so the unchanged count
  // shows that emission stopped while the living ones stayed.
  EXPECT_EQ(e->getParticleCount(), 6);
  EXPECT_FALSE(e->isActive());
  e->resetSystem();
  EXPECT_TRUE(e->isActive());
  EXPECT_FLOAT_EQ(e->getElapsed(), 0.f);
  // A newborn moves 100 / 60, about 1.7, in a tick. The old particles have each flown for at least
  // ten ticks, about 17, so the limit of 5 tells the two groups apart.
  harness.step(1, kDt);
  // Every old particle is gone; a young one (if born on this tick) is close to the origin.
  for (int i = 0; i < e->getParticleCount(); ++i) EXPECT_LT(e->getParticleDrawPosition(i).x, 5.f);
  harness.step(60, kDt);
  // One second yields about 6; the bound of 5 does not depend on where in the emission interval
  // the restart began.
  EXPECT_GE(e->getParticleCount(), 5);
}

TEST(ParticleSystem, SizeColourAndSpinChangeOverTheLife) {
  TestHarness harness;
  FixturePaths paths;
  Scene* scene = runScene();
  ParticleSystemQuad* e = ParticleSystemQuad::create("drawn/gravity.plist");
  ASSERT_NE(e, nullptr);
  singleParticle(e);
  e->setStartSpin(0);
  e->setEndSpin(180);
  scene->addChild(e);
  harness.step(60, kDt);  // one second of a two-second life
  const ParticleSystem::Particle& p = e->getParticle(0);
  // Half-way through the life each value is midway between its start and its end, so a spin from 0
  // to 180 stands at 90.
  EXPECT_NEAR(p.size, 20.f, 1e-3f);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
  EXPECT_NEAR(p.rotation, 90.f, 1e-3f);
  // Its quad: a 20-point square turned a quarter clockwise about the drawn position.
  const V3F_C4B_T2F_Quad& q = e->getQuads()[0];
  const Vec2 at = e->getParticleDrawPosition(0);
  // Unrotated, this corner lies at (-10, 10) from the centre. A clockwise quarter turn takes (x,
  // y) to (y, -x), which gives (10, 10).
  EXPECT_NEAR(q.tl.vertices.x - at.x, 10.f, 1e-3f);  // the top-left corner has turned to the top-right
  EXPECT_NEAR(q.tl.vertices.y - at.y, 10.f, 1e-3f);

  ParticleSystemQuad* fixedSize = singleParticle(plainEmitter(1, 2.f));
  // The helper's end size is the marker for keeping the start size, so it also follows a start
  // size set later.
  fixedSize->setStartSize(12);
  scene->addChild(fixedSize);
  harness.step(60, kDt);
  EXPECT_FLOAT_EQ(fixedSize->getParticle(0).size, 12.f);
}

TEST(ParticleSystem, AFixedSeedRepeatsARunWithVariances) {
  const auto run = [](uint32_t seed) {
    // Each run has a harness, a scene and an emitter of its own, and the seed is set before any
    // particle is born. Positions are copied out because the harness ends with the lambda.
    TestHarness harness;
    Random::seed(seed);
    Scene* scene = runScene();
    ParticleSystemQuad* e = plainEmitter(50, 1.f);
    e->setPosVar(Vec2(150, 100));
    e->setSpeed(40);
    e->setSpeedVar(20);
    e->setAngleVar(180);
    e->setLifeVar(0.5f);
    scene->addChild(e);
    harness.step(45, kDt);
    std::vector<Vec2> out;
    for (int i = 0; i < e->getParticleCount(); ++i) out.push_back(e->getParticleDrawPosition(i));
    return out;
  };
  const std::vector<Vec2> a = run(7), b = run(7), c = run(8);
  // Two empty runs would also compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Born within the variance box and moved at most (40 + 20) x 0.75 s.
  for (const Vec2& p : a) {
    EXPECT_LE(std::fabs(p.x), 150.f + 45.f);
    EXPECT_LE(std::fabs(p.y), 100.f + 45.f);
  }
}

TEST(ParticleSystem, TexturesComeFromTheListsFolderOrItsEmbeddedData) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  FixturePaths paths;
  const struct {
    const char* file;
    const char* keyEnd;
  } cases[] = {
      {"drawn/gravity.plist", "drawn/dot.png"},        // "images/dot.png" is taken from the list's folder
      {"drawn/radius.plist", "drawn/dot.png"},         // a bare name too
      {"drawn/radius_named.plist", "drawn/dot.png"},   // the list's own folder stays
      {"drawn/embedded_gzip.plist", "embedded_gzip.plistdrawn/nothing_here.png"},
      {"drawn/embedded_zlib.plist", "embedded_zlib.plist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ParticleSystemQuad* e = ParticleSystemQuad::create(c.file);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->getTexture(), nullptr);
    const std::string key = TextureCache::getInstance()->getTextureFilePath(e->getTexture());
    // Only the end of the key is compared, since its start depends on where the fixtures folder
    // lies. For the gzip list the expected key is the list's path with the texture name joined on.
    EXPECT_EQ(key.substr(key.size() - std::string(c.keyEnd).size()), c.keyEnd) << key;
  }
  LogCapture log;
  ParticleSystemQuad* bare = ParticleSystemQuad::create("drawn/no_texture.plist");
  // A list without a texture still gives an emitter; the missing texture is only logged.
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getTexture(), nullptr);
  EXPECT_TRUE(log.mentions("no texture"));
}

TEST(ParticleSystem, EmbeddedTiffTexturesOfOlderToolsLoad) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  FixturePaths paths;
  const std::string scratch = test_support::scratchFolder("drawn");
  // 2 x 2: opaque white, half-transparent red, empty, opaque blue.
  const std::vector<uint8_t> pixels = {255, 255, 255, 255, 255, 0, 0, 128, 0, 0, 0, 0, 0, 0, 255, 255};
  const auto zlibBytes = [](const std::vector<uint8_t>& in) {
    // compressBound gives the largest size the output can need. compress2 then writes the real
    // size back, and the buffer is cut to it. An empty result stands for failure.
    std::vector<uint8_t> out(compressBound(in.size()));
    uLongf size = out.size();
    if (compress2(out.data(), &size, in.data(), in.size(), 9) != Z_OK) return std::vector<uint8_t>();
    out.resize(size);
    return out;
  };
  const struct {
    const char* what;
    test_support::TiffLayout layout;
    bool gzip;
    BlendFunc blend;
  } cases[] = {
      {"gzip, little-endian, straight alpha", {false, COMPRESSION_NONE, true, false}, true, BlendFunc::ALPHA_PREMULTIPLIED},
      {"zlib, big-endian LZW, no alpha", {true, COMPRESSION_LZW, false, false}, false, BlendFunc::ALPHA_NON_PREMULTIPLIED},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "tiff" + std::to_string(n++);
    const std::vector<uint8_t> tiff = test_support::tiffBytes(scratch + name + ".tif", pixels, 2, 2, c.layout);
    ASSERT_FALSE(tiff.empty());
    // Starts from a list known to load and replaces only the image data and the texture name, so
    // the outcome depends on the TIFF alone. Each case has its own file and texture name.
    ValueMap list = FileUtils::getInstance()->getValueMapFromFile("drawn/embedded_zlib.plist");
    ASSERT_FALSE(list.empty());
    list["textureImageData"] = Value(test_support::base64Text(c.gzip ? test_support::gzipBytes(tiff) : zlibBytes(tiff)));
    list["textureFileName"] = Value(name + ".tiff");
    const std::string file = scratch + name + ".plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(list, file));

    LogCapture log;
    ParticleSystemQuad* e = ParticleSystemQuad::create(file);
    ASSERT_NE(e, nullptr);
    Texture2D* texture = e->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    // Straight alpha in the file ends up premultiplied in the texture, and the emitter's blend
    // function follows. Without an alpha channel the texture is not marked premultiplied.
    EXPECT_EQ(texture->hasPremultipliedAlpha(), c.layout.alpha);
    EXPECT_EQ(e->getBlendFunc(), c.blend);
    EXPECT_FALSE(log.mentions("cannot be decoded"));
  }
}

TEST(ParticleSystem, PremultipliedBlendFollowsTheTexture) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  ParticleSystemQuad* e = plainEmitter(1, 1.f);
  // Textures from solid() are stored premultiplied, unlike the one built by hand below.
  e->setTexture(solid("particle-premultiplied", 2, 2, kWhite));
  EXPECT_EQ(e->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
  EXPECT_TRUE(e->isOpacityModifyRGB());
  Texture2D straight;
  const uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(straight.initWithData(px, sizeof(px), 2, 2, false));
  straight.retain();  // kept by the stack, not the emitter's release
  e->setTexture(&straight);
  EXPECT_EQ(e->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_FALSE(e->isOpacityModifyRGB());
  e->setBlendFunc(BlendFunc::ADDITIVE);
  EXPECT_EQ(e->getBlendFunc(), BlendFunc::ADDITIVE);
  // Detaches the local texture before it goes out of scope; otherwise the emitter would be left
  // pointing at a destroyed object.
  e->setTexture(nullptr);
}

TEST(ParticleSystem, ParticlesDrawAsSquaresUnderTheNodesTransform) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  // A life of 100 s keeps the particle alive and unchanged for the few frames drawn here.
  ParticleSystemQuad* e = singleParticle(plainEmitter(1, 100.f));
  e->setTexture(solid("particle-white", 4, 4, kWhite));
  e->setStartSize(20);
  e->setStartColor(Color4F(0, 1, 0, 1));
  e->setEndColor(Color4F(0, 1, 0, 1));
  e->setPosition(Vec2(100, 50));
  e->setScale(2.f);
  e->setPositionType(ParticleSystem::PositionType::GROUPED);
  show(gfx, e);
  // The square covers x 80..120 and y 30..70 around the node. (118, 68) lies just inside a corner,
  // so it also shows that the square is not turned, and x 122 is just past the side.
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kGreen, 3) << gfx.pixelAt(100, 50);
  EXPECT_PRED3(near, gfx.pixelAt(118, 68), kGreen, 3);  // 20 x 2 = 40 wide
  EXPECT_PRED3(near, gfx.pixelAt(122, 50), kBlack, 3);
  // The node's colour does not tint particles.
  e->setColor(Color3B(255, 0, 0));
  // A red tint multiplied into pure green would give black, so green here proves that the node's
  // colour was left out.
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(100, 50), kGreen, 3);
}
