/*
 * Loads small cube models and checks how touches reach them, mostly by tapping design points and
 * counting the clicks that arrive. Touch tests depend on a camera, either the one given to the
 * sprite or that of the running scene, and on a box in model units that the node's transform
 * carries into the world. The same box is drawn as lines by the debug node, so the tests compare
 * its vertices and pixels with the box that takes the touches. The harness has to exist before
 * scenes and sprites are made, and it is stepped after a change so that the next frame takes it
 * up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "engine/three_d/Camera.h"
#include "engine/three_d/Mesh.h"
#include "framework/DrawNode3D.h"
#include "framework/VoSprite3D.h"
#include "tests/framework/shaders/ShaderTestSupport.h"

namespace shaders_test {
namespace {

using engine::Vec3;

std::string fixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/sprite3d/" + name; }

// A scene on the harness with a clickable cube of side 100 (the model's side 2, scaled by 50).
struct CubeScene {
  // A constructor cannot use the ASSERT macros, which return from the function. It records the
  // failure and leaves early, so a test has to check that cube is not null before using it.
  explicit CubeScene(engine::TestHarness& harness, engine::Camera* camera = nullptr) {
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    harness.step();
    cube = VoSprite3D::create(fixture("cube.obj"), camera);
    EXPECT_NE(cube, nullptr);
    if (!cube) return;
    cube->setScale(50.f);
    // The handler keeps the address of this CubeScene, so the object must not be copied or moved
    // and has to live as long as taps are sent.
    cube->setOnClick([this](engine::Node*, VoTouchEvent*) { ++clicks; });
    scene->addChild(cube);
    harness.step();
  }
  // Plain pointers without a reference of their own: the director keeps the scene and the scene
  // keeps the cube.
  engine::Scene* scene = nullptr;
  VoSprite3D* cube = nullptr;
  int clicks = 0;
};

engine::TestHarness::Options frame(float width, float height) {
  engine::TestHarness::Options o;
  o.frameSize = engine::Size(width, height);
  o.designSize = engine::Size(400, 300);
  // EXACT_FIT stretches the 400 x 300 design area over the whole frame, so a design point keeps
  // its meaning in frames of other sizes.
  o.policy = engine::ResolutionPolicy::EXACT_FIT;
  return o;
}

TEST(Sprite3DTouch, TapsHitTheCubeThroughTheDefaultCameraWhateverTheFrameSize) {
  struct Tap {
    Vec2 point;
    bool hits;
  };
  // The cube stands at (200, 150): its box covers 150..250 by 100..200 on the screen.
  const std::vector<Tap> taps = {
      {Vec2(200, 150), true}, {Vec2(245, 105), true}, {Vec2(255, 150), false}, {Vec2(200, 95), false}};
  for (const engine::Size& size : {engine::Size(400, 300), engine::Size(800, 600), engine::Size(200, 150)}) {
    SCOPED_TRACE(size.width);
    engine::TestHarness harness(frame(size.width, size.height));
    CubeScene s(harness);
    ASSERT_NE(s.cube, nullptr);
    s.cube->setPosition(Vec2(200, 150));
    // A running total rather than a flag: a miss must leave it unchanged, and a tap that clicked
    // twice would show too.
    int expected = 0;
    for (const Tap& tap : taps) {
      harness.tap(0, tap.point);
      harness.step();
      if (tap.hits) ++expected;
      EXPECT_EQ(s.clicks, expected) << tap.point.x << "," << tap.point.y;
    }
  }
}

TEST(Sprite3DTouch, APerspectiveCameraHitsTheBoxTurnedWithTheNode) {
  engine::TestHarness harness(frame(400, 300));
  engine::Camera* camera = engine::Camera::createPerspective(60.f, 400.f / 300.f, 1.f, 2000.f);
  ASSERT_NE(camera, nullptr);
  // The cube is not moved in this test, so it stands at the origin, the point the camera looks at,
  // and appears in the middle of the screen at (200, 150).
  camera->lookAt(Vec3(0, 0, 500), Vec3(0, 0, 0));
  // Held until the cube holds it: the scene's first frame drains the autorelease pool.
  camera->retain();
  CubeScene s(harness, camera);
  // Balances the retain above; from here the cube's own reference keeps the camera alive.
  camera->release();
  ASSERT_NE(s.cube, nullptr);
  EXPECT_EQ(s.cube->getCamera3d(), camera);
  // The node's scale leaves z alone: the box is 2 deep, about 500 from the eye, where half the
  // view's height (150 points) spans 500 tan 30 = 289 units: a point is 1.92 units. 25 points off
  // the centre on both axes (48 units) lies inside the square of half side 50 and outside the same
  // square turned by 45 degrees (half diagonal 70.7); 40 points along x (77 units) is outside the
  // square, 36 (69 units) inside the turned one.
  const Vec2 centre(200, 150);
  const Vec2 corner = centre + Vec2(25, 25);
  // True for exactly one new click, so the order of the calls does not matter and a double click
  // counts as a failure.
  const auto hits = [&](const Vec2& point) {
    const int before = s.clicks;
    harness.tap(0, point);
    harness.step();
    return s.clicks == before + 1;
  };
  EXPECT_TRUE(hits(centre));
  EXPECT_TRUE(hits(corner));
  EXPECT_FALSE(hits(centre + Vec2(40, 0)));
  // Turning swaps the two outer points: the corner falls out although it has not moved, and a
  // point beyond the old side comes in. A box that ignored the rotation would fail both checks.
  s.cube->setRotation(45.f);
  EXPECT_FALSE(hits(corner));
  EXPECT_TRUE(hits(centre + Vec2(36, 0)));
}

TEST(Sprite3DTouch, WithoutACameraAndWithoutARunningSceneNothingIsHit) {
  engine::TestHarness harness(frame(400, 300));
  VoSprite3D* cube = VoSprite3D::create(fixture("cube.obj"), nullptr);
  ASSERT_NE(cube, nullptr);
  // States the precondition: with no camera given and no scene running there is none to fall back
  // on. The touch is tested directly, since no scene would deliver it.
  ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
  engine::Touch touch;
  touch.setTouchInfo(0, Vec2(0, 0), Vec2(0, 300));
  EXPECT_FALSE(cube->containsTouchLocation(&touch));
}

TEST(Sprite3DTouch, ACustomTouchBoxReplacesTheModelsAndTheDebugCubeShowsIt) {
  engine::TestHarness harness(frame(400, 300));
  CubeScene s(harness);
  ASSERT_NE(s.cube, nullptr);
  s.cube->setPosition(Vec2(200, 150));
  // The box is in model units: 3 times the scale of 50 is 150 points to either side, so it spans
  // 50..350 in x. The tap at 320 is inside it and outside the model's own 150..250.
  const engine::AABB wide(Vec3(-3, -1, -1), Vec3(3, 1, 1));
  s.cube->setCustomizeTouchAABB(wide);
  harness.tap(0, Vec2(320, 150));
  harness.step();
  EXPECT_EQ(s.clicks, 1);

  s.cube->setDebugDrawEnabled(true);
  harness.step();
  DrawNode3D* debug = s.cube->getDebugDrawNode();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->getParent(), s.cube);
  // Twelve edges with two vertices for each. The test stops here on another count, because the
  // lines below read up to index 23.
  ASSERT_EQ(debug->getVertexCount(), 24);
  Vec3 corners[8];
  wide.getCorners(corners);
  // The first edge runs from corner 0 to corner 1, the last from corner 3 to corner 4, in green.
  EXPECT_EQ(debug->getVertices()[0].position, corners[0]);
  EXPECT_EQ(debug->getVertices()[1].position, corners[1]);
  EXPECT_EQ(debug->getVertices()[23].position, corners[4]);
  EXPECT_EQ(debug->getVertices()[0].color, engine::Color4B(0, 255, 0, 255));

  // Back to the model's box after one more frame. The count stays 24 and does not become 48, so
  // the old lines are cleared before the new ones are added, and the tap at 320 misses again.
  s.cube->cancelCustomizeTouchAABB();
  harness.step();
  EXPECT_EQ(debug->getVertexCount(), 24);
  EXPECT_EQ(debug->getVertices()[0].position, Vec3(-1, 1, 1));
  harness.tap(0, Vec2(320, 150));
  harness.step();
  EXPECT_EQ(s.clicks, 1);

  // Off and on again: a new debug node.
  debug->retain();
  s.cube->setDebugDrawEnabled(false);
  EXPECT_EQ(s.cube->getDebugDrawNode(), nullptr);
  EXPECT_EQ(debug->getParent(), nullptr);
  s.cube->setDebugDrawEnabled(true);
  EXPECT_NE(s.cube->getDebugDrawNode(), nullptr);
  EXPECT_NE(s.cube->getDebugDrawNode(), debug);
  debug->release();
}

TEST(Sprite3DTouch, MissingOrMalformedModelsGiveNullWithALogLine) {
  engine::TestHarness harness(frame(400, 300));
  for (const char* name : {"absent.obj", "bad_face.obj"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const engine::LogLine& l) { lines.push_back(l.text); });
    EXPECT_EQ(VoSprite3D::create(fixture(name), nullptr), nullptr);
    EXPECT_EQ(VoSprite3D::create(fixture(name), fixture("none.png"), nullptr), nullptr);
    // The sink writes into a vector local to this pass of the loop, so it has to be taken off
    // before that vector goes away.
    engine::setLogSink(nullptr);
    // Guards front(), which must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(name), std::string::npos) << lines.front();
  }
}

TEST(Sprite3DTouch, ModelsAreSizedByTheirBoxAndClonesKeepModelAndLook) {
  engine::TestHarness harness(frame(400, 300));
  CubeScene s(harness);
  ASSERT_NE(s.cube, nullptr);
  EXPECT_EQ(s.cube->getContentSize(), engine::Size(2, 2));
  EXPECT_EQ(s.cube->getVoInstanceType(), 4);
  EXPECT_EQ(s.cube->getModelFileName(), fixture("cube.obj"));
  // The position is the centre of the model: 2 units at scale 50 are 100 points, so the rectangle
  // starts at 200 - 50 = 150 and 150 - 50 = 100.
  s.cube->setPosition(Vec2(200, 150));
  EXPECT_EQ(s.cube->getContentScaleSize(), engine::Size(100, 100));
  EXPECT_EQ(s.cube->getContentRectInWorld(), engine::Rect(150, 100, 100, 100));
  s.cube->setOpacity(90);
  VoBase* copy = s.cube->clone(true, false);
  ASSERT_NE(copy, nullptr);
  // clone returns the base type; the cast proves that the copy is again a 3D sprite before its
  // model and camera are read.
  auto* copied = dynamic_cast<VoSprite3D*>(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getModelFileName(), fixture("cube.obj"));
  EXPECT_EQ(copied->getOpacity(), 90);
  EXPECT_EQ(copied->getCamera3d(), nullptr);
  EXPECT_TRUE(copied->isClickAble());
}

TEST(Sprite3DTouch, ModelsWithoutAnimationsPlayNothing) {
  engine::TestHarness harness(frame(400, 300));
  CubeScene s(harness);
  ASSERT_NE(s.cube, nullptr);
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const engine::LogLine& l) { lines.push_back(l.text); });
  EXPECT_EQ(s.cube->playAnimation(0.f, 1.f, 3, true), nullptr);
  EXPECT_EQ(s.cube->playAnimation("walk.obj", "walk", 0.f, 1.f, 0, false), nullptr);
  engine::setLogSink(nullptr);
  // One line for each of the two refused calls, the one on the loaded model and the one that names
  // another file.
  EXPECT_EQ(lines.size(), 2u);
}

TEST(DrawNode3DLines, CapacityDoublesForSmallRequestsAndGrowsByLargeOnes) {
  engine::TestHarness harness(frame(400, 300));
  DrawNode3D* lines = DrawNode3D::create();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->getCapacity(), 512);
  // 256 lines take 512 vertices and fill the first buffer exactly, which must not make it grow
  // yet.
  for (int i = 0; i < 256; ++i) lines->drawLine(Vec3(0, 0, 0), Vec3(1, 1, 1), engine::Color4F(1, 0, 0, 1));
  EXPECT_EQ(lines->getCapacity(), 512);
  // Two more do not fit. The growth is the larger of the present capacity and the request: here
  // 512 + 512 = 1024, and 512 + 600 = 1112 for the fresh node below.
  lines->ensureCapacity(2);
  EXPECT_EQ(lines->getCapacity(), 1024);
  lines->clear();
  EXPECT_EQ(lines->getVertexCount(), 0);

  DrawNode3D* fresh = DrawNode3D::create();
  ASSERT_NE(fresh, nullptr);
  fresh->ensureCapacity(600);
  EXPECT_EQ(fresh->getCapacity(), 1112);
  EXPECT_EQ(fresh->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

using DebugCubePixels = PixelTest;

// A green line somewhere in the 5 x 5 pixels around a design point.
bool greenNear(const engine::GraphicsHarness& gfx, const Vec2& p) {
  // The window allows for a thin line landing a pixel or two beside the computed edge.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const Color4B c = gfx.pixelAtDesign(p + Vec2(float(dx), float(dy)));
      if (c.g > 200 && c.r < 60 && c.b < 60) return true;
    }
  return false;
}

TEST_F(DebugCubePixels, TheDebugCubeIsDrawnAndDrawnAgainAfterComingToTheForeground) {
  VoSprite3D* cube = VoSprite3D::create(fixture("cube.obj"), nullptr);
  ASSERT_NE(cube, nullptr);
  // Only the box: the model's own faces would cover the lines.
  for (engine::Mesh* mesh : cube->getMeshes()) mesh->setVisible(false);
  cube->setCustomizeTouchAABB(engine::AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
  cube->setScale(30.f);
  cube->setPosition(Vec2(100, 50));
  scene->addChild(cube);
  cube->setDebugDrawEnabled(true);
  gfx.step(2);
  // The box covers 70..130 by 20..80: its left edge is green, its middle is not.
  EXPECT_TRUE(greenNear(gfx, Vec2(70, 50)));
  // Tells an outline from a filled box.
  EXPECT_FALSE(greenNear(gfx, Vec2(100, 50)));
  // Sent twice with no frame in between, so the debug drawing has to stand a repeated rebuild. The
  // right edge is then read instead of the left.
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(engine::EVENT_COME_TO_FOREGROUND);
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(engine::EVENT_COME_TO_FOREGROUND);
  gfx.step(2);
  EXPECT_TRUE(greenNear(gfx, Vec2(130, 50)));
}

}  // namespace
}  // namespace shaders_test
