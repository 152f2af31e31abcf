#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawnPixels.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/three_d/Camera.h"
#include "engine/three_d/Mesh.h"
#include "engine/three_d/OBB.h"
#include "engine/three_d/Ray.h"
#include "engine/three_d/Sprite3D.h"

using namespace engine;
using namespace drawntest;

namespace {

std::string fixture(const std::string& name) { return std::string(POMEL_FIXTURES_DIR) + "/drawn/" + name; }

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The hit test a touchable 3D sprite makes: a ray from the view point through the camera against
// the sprite's box carried into the world.
bool touchHits(Sprite3D* sprite, Camera* camera, const Size& viewport, const Vec2& viewPoint) {
  const Vec3 nearPoint = camera->unproject(viewport, Vec3(viewPoint.x, viewPoint.y, 0.f));
  const Vec3 farPoint = camera->unproject(viewport, Vec3(viewPoint.x, viewPoint.y, 1.f));
  const Ray ray(nearPoint, farPoint - nearPoint);
  OBB box(sprite->getAABB());
  box.transform(sprite->getNodeToWorldTransform());
  return ray.intersects(box);
}

}  // namespace

TEST(Sprite3D, ReadsNamedPartsAsMeshesWithTheirBoxes) {
  TestHarness harness;
  Sprite3D* model = Sprite3D::create(fixture("two_parts.obj"));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->getMeshCount(), 2u);
  Mesh* box = model->getMeshByName("box");
  Mesh* lid = model->getMeshByName("lid");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(model->getMeshByName("nothing"), nullptr);
  EXPECT_EQ(box->getTriangleCount(), 12u);  // six quads
  EXPECT_EQ(lid->getTriangleCount(), 2u);   // negative indices count back from the last vertex
  expectNear(box->getAABB().min, Vec3(-1, -1, -1));
  expectNear(box->getAABB().max, Vec3(1, 1, 1));
  expectNear(lid->getAABB().min, Vec3(-1, 2, -1));
  expectNear(lid->getAABB().max, Vec3(3, 2, 1));
  // Normals and texture coordinates (v counted from the top) came along.
  const Mesh::Vertex& first = box->getVertices()[0];
  expectNear(first.normal, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(first.v, 1.f);
  // The model's box covers the visible meshes only.
  expectNear(model->getAABB().max, Vec3(3, 2, 1));
  lid->setVisible(false);
  expectNear(model->getAABB().max, Vec3(1, 1, 1));
}

TEST(Sprite3D, MissingOrMalformedModelsGiveNullWithALogLine) {
  TestHarness harness;
  for (const char* name : {"absent.obj", "bad_index.obj", "bad_number.obj", "no_faces.obj"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines;
    setLogSink([&lines](const LogLine& l) { lines.push_back(l.text); });
    EXPECT_EQ(Sprite3D::create(fixture(name)), nullptr);
    setLogSink(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(name), std::string::npos) << lines.back();
  }
}

TEST(Ray, MeetsOrientedBoxes) {
  // A 2 x 2 x 2 box, stretched to 8 wide and turned 45 degrees about z, then moved to (10, 0, 0).
  OBB turned(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
  turned.transform(Mat4::createTranslation(10, 0, 0) * Mat4::createRotationZ(3.14159265f / 4.f) *
                   Mat4::createScale(4, 1, 1));
  const struct {
    const char* what;
    Ray ray;
    bool hits;
    float distance;
  } cases[] = {
      {"straight at the centre", Ray(Vec3(10, 0, 20), Vec3(0, 0, -1)), true, 19.f},
      {"along the long diagonal", Ray(Vec3(12.5f, 2.5f, 20), Vec3(0, 0, -1)), true, 19.f},
      {"beside the turned box, inside its axis-aligned bounds", Ray(Vec3(12.5f, -2.5f, 20), Vec3(0, 0, -1)), false, 0},
      {"pointing away", Ray(Vec3(10, 0, 20), Vec3(0, 0, 1)), false, 0},
      {"from inside", Ray(Vec3(10, 0, 0), Vec3(1, 0, 0)), true, 0.f},
      {"sideways along x", Ray(Vec3(-5, 0, 0), Vec3(1, 0, 0)), true, -1.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float distance = -1.f;
    EXPECT_EQ(c.ray.intersects(turned, &distance), c.hits);
    if (c.hits && c.distance >= 0.f) {
      EXPECT_NEAR(distance, c.distance, 1e-3f);
    }
  }
  // Axis-aligned boxes too.
  EXPECT_TRUE(Ray(Vec3(0, 0, 5), Vec3(0, 0, -1)).intersects(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1))));
  EXPECT_FALSE(Ray(Vec3(2, 0, 5), Vec3(0, 0, -1)).intersects(AABB(Vec3(-1, -1, -1), Vec3(1, 1, 1))));
  EXPECT_FALSE(Ray(Vec3(0, 0, 5), Vec3(0, 0, -1)).intersects(AABB()));
}

TEST(Camera, UnprojectsScreenPointsIntoTheWorld) {
  TestHarness harness;
  EXPECT_EQ(Camera::getDefaultCamera(), nullptr);  // no scene runs yet
  Director::getInstance()->runWithScene(Scene::create());
  harness.step(1);
  Camera* flat = Camera::getDefaultCamera();
  ASSERT_NE(flat, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  // The director's 2D projection: view y runs down, design y up; depth 0 is the near plane (z 1024).
  expectNear(flat->unproject(win, Vec3(100, 68, 0)), Vec3(100, win.height - 68, 1024), 0.05f);
  expectNear(flat->unproject(win, Vec3(100, 68, 1)), Vec3(100, win.height - 68, -1024), 0.05f);

  Camera* eye = Camera::createPerspective(60, 2.f, 1, 100);
  ASSERT_NE(eye, nullptr);
  eye->lookAt(Vec3(0, 0, 10), Vec3(0, 0, 0));
  const Size view(200, 100);
  expectNear(eye->unproject(view, Vec3(100, 50, 0)), Vec3(0, 0, 9));
  // A point of the world comes back where it was seen.
  const Vec3 world(1.5f, -0.75f, 2.f);
  const Vec3 screen = eye->project(view, world);
  EXPECT_GT(screen.x, 100.f);  // right of the centre
  EXPECT_GT(screen.y, 50.f);   // below it (y down)
  expectNear(eye->unproject(view, screen), world, 2e-3f);
  EXPECT_EQ(Camera::createPerspective(60, 0.f, 1, 100), nullptr);
}

TEST(Sprite3D, TouchRayHitsTheTransformedBoxOfTheVisibleMeshes) {
  TestHarness harness;
  Scene* scene = Scene::create();
  Sprite3D* model = Sprite3D::create(fixture("two_parts.obj"));
  ASSERT_NE(model, nullptr);
  model->setPosition(Vec2(300, 200));
  model->setScale(50.f);  // box: x 250..350, y 150..250; lid up to x 450, y 300
  model->setRotation(0.f);
  scene->addChild(model);
  Director::getInstance()->runWithScene(scene);
  harness.step(1);
  Camera* camera = Camera::getDefaultCamera();
  const Size win = Director::getInstance()->getWinSize();
  const auto view = [&win](float x, float y) { return Vec2(x, win.height - y); };
  EXPECT_TRUE(touchHits(model, camera, win, view(300, 200)));
  EXPECT_TRUE(touchHits(model, camera, win, view(420, 280)));  // in the lid's part of the box
  EXPECT_FALSE(touchHits(model, camera, win, view(200, 200)));
  model->getMeshByName("lid")->setVisible(false);
  EXPECT_FALSE(touchHits(model, camera, win, view(420, 280)));
  // Turned a quarter clockwise about the node's origin, the box reaches down instead.
  model->getMeshByName("lid")->setVisible(true);
  model->setRotation(90.f);
  EXPECT_TRUE(touchHits(model, camera, win, view(380, 100)));
  EXPECT_FALSE(touchHits(model, camera, win, view(420, 280)));
}

TEST(Sprite3D, DrawsItsTexturedMeshes) {
  GraphicsHarness gfx(smallFrame());
  ASSERT_TRUE(gfx.ok());
  Sprite3D* model = Sprite3D::create(fixture("front_quad.obj"));
  ASSERT_NE(model, nullptr);
  // Top half red, bottom half blue: the picture must come out upright.
  model->setTexture(makeTexture("model-halves", 8, 8, [](int, int y) { return y < 4 ? kRed : kBlue; }));
  model->setPosition(Vec2(100, 50));
  model->setScale(30.f);
  show(gfx, model);
  EXPECT_PRED3(near, gfx.pixelAt(100, 70), kRed, 3) << gfx.pixelAt(100, 70);
  EXPECT_PRED3(near, gfx.pixelAt(100, 30), kBlue, 3) << gfx.pixelAt(100, 30);
  EXPECT_PRED3(near, gfx.pixelAt(140, 50), kBlack, 3);
  model->getMeshByName("face")->setVisible(false);
  gfx.step(1);
  EXPECT_PRED3(near, gfx.pixelAt(100, 70), kBlack, 3);
}
