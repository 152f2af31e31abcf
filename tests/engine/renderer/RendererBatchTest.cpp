#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;
using rendertest::near;

namespace {

// A 20 x 20 square at (x, y) in window pixels, as a quad and as two indexed triangles.
V3F_C4B_T2F corner(float x, float y, float u, float v) {
  V3F_C4B_T2F c;
  c.vertices = Vec3(x, y, 0.f);
  c.colors = Color4B::WHITE;
  c.u = u;
  c.v = v;
  return c;
}

V3F_C4B_T2F_Quad quadAt(float x, float y) {
  V3F_C4B_T2F_Quad q;
  q.tl = corner(x, y + 20, 0, 0);
  q.bl = corner(x, y, 0, 1);
  q.tr = corner(x + 20, y + 20, 1, 0);
  q.br = corner(x + 20, y, 1, 1);
  return q;
}

struct Triangles {
  std::vector<V3F_C4B_T2F> vertices;
  std::vector<uint16_t> indices{0, 1, 2, 3, 2, 1};
  explicit Triangles(float x, float y) {
    const V3F_C4B_T2F_Quad q = quadAt(x, y);
    vertices = {q.tl, q.bl, q.tr, q.br};
  }
};

GLProgramState* spriteState() {
  return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

// Each case draws into a 100 x 100 frame, after a frame that sets the projection of the design
// area that the commands are drawn with.
class RendererBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gfx.ok());
    r = gfx.renderer();
    Director::getInstance()->runWithScene(Scene::create());
    gfx.step(1);
    red = rendertest::solidTexture("batch-red", 4, 4, Color4B(255, 0, 0, 255));
    blue = rendertest::solidTexture("batch-blue", 4, 4, Color4B(0, 0, 255, 255));
  }

  GraphicsHarness gfx{rendertest::frame(100, 100)};
  Renderer* r = nullptr;
  Texture2D* red = nullptr;
  Texture2D* blue = nullptr;
  const BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
  const Color4B redPixel{255, 0, 0, 255}, bluePixel{0, 0, 255, 255}, black{0, 0, 0, 255};
};

}  // namespace

// Sprites and skeleton pages queue as quads and triangles: neighbours with one texture, program
// state and blend function are drawn in one call, and what they draw is the same either way.
TEST_F(RendererBatch, NeighbouringQuadsAndTrianglesOfOneTextureShareADrawAndDrawTheSamePixels) {
  const Mat4 moved = Mat4::createTranslation(30, 0, 0);

  struct Case {
    const char* what;
    Texture2D* second;
    size_t draws;
    Color4B right;
  };
  const Case cases[] = {
      {"one texture", red, 1u, Color4B(255, 0, 0, 255)},
      {"two textures", blue, 2u, Color4B(0, 0, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V3F_C4B_T2F_Quad quad = quadAt(10, 10);
    Triangles skeleton(10, 10);  // moved by its model view to x 40
    const V3F_C4B_T2F_Quad last = quadAt(70, 10);
    QuadCommand first, third;
    TrianglesCommand second;
    first.init(0.f, red->getName(), spriteState(), blend, &quad, 1, Mat4::IDENTITY);
    second.init(0.f, c.second->getName(), spriteState(), blend, skeleton.vertices.data(), skeleton.vertices.size(),
                skeleton.indices.data(), skeleton.indices.size(), moved);
    third.init(0.f, c.second->getName(), spriteState(), blend, &last, 1, Mat4::IDENTITY);
    r->clear();
    r->clearDrawStats();
    r->addCommand(&first);
    r->addCommand(&second);
    r->addCommand(&third);
    r->render();
    EXPECT_EQ(r->getDrawnBatches(), c.draws);
    EXPECT_EQ(r->getDrawnVertices(), 12u);
    EXPECT_PRED3(near, gfx.pixelAt(20, 20), Color4B(255, 0, 0, 255), 1);
    EXPECT_PRED3(near, gfx.pixelAt(50, 20), c.right, 1);
    EXPECT_PRED3(near, gfx.pixelAt(80, 20), c.right, 1);
    // Between the squares nothing is drawn.
    EXPECT_PRED3(near, gfx.pixelAt(35, 20), Color4B(0, 0, 0, 255), 1);
  }
}

// What lies wholly beyond an edge of the view is left out of the batches; what reaches into it,
// however little, is drawn.
TEST_F(RendererBatch, QuadsWhollyOutsideTheViewAreNotDrawn) {
  struct Case {
    const char* what;
    float x, y;
    size_t draws;
  };
  const Case cases[] = {
      {"inside", 40, 40, 1u},       {"across the left edge", -15, 40, 1u}, {"across a corner", 95, 95, 1u},
      {"left of the view", -25, 40, 0u}, {"above the view", 40, 101, 0u},      {"far off", 500, -300, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V3F_C4B_T2F_Quad quad = quadAt(c.x, c.y);
    QuadCommand command;
    command.init(0.f, red->getName(), spriteState(), BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY);
    r->clearDrawStats();
    r->addCommand(&command);
    r->render();
    EXPECT_EQ(r->getDrawnBatches(), c.draws);
  }
}

// The renderer keeps its buffers bound and the program its matrices from one batch to the next:
// a batch after a custom command that draws with buffers of its own, a batch with other indices,
// and a batch under a new projection each draw from what is theirs.
TEST_F(RendererBatch, BatchesDrawFromTheirOwnBuffersAndProjectionWhateverCameBefore) {

  // Red, then blue drawn by a custom command from client memory, then red again.
  {
    SCOPED_TRACE("a custom command draws in between");
    const V3F_C4B_T2F_Quad left = quadAt(10, 10), middle = quadAt(40, 10), right = quadAt(70, 10);
    QuadCommand first, third;
    CustomCommand between;
    first.init(0.f, red->getName(), spriteState(), blend, &left, 1, Mat4::IDENTITY);
    between.init(0.f);
    between.func = [&] { r->drawQuadNow(middle, blue->getName(), blend, Mat4::IDENTITY); };
    third.init(0.f, red->getName(), spriteState(), blend, &right, 1, Mat4::IDENTITY);
    r->clear();
    r->addCommand(&first);
    r->addCommand(&between);
    r->addCommand(&third);
    r->render();
    EXPECT_PRED3(near, gfx.pixelAt(20, 20), redPixel, 1);
    EXPECT_PRED3(near, gfx.pixelAt(50, 20), bluePixel, 1);
    EXPECT_PRED3(near, gfx.pixelAt(80, 20), redPixel, 1);
  }
  // Triangles of one texture, then quads of another: the second batch has indices of its own.
  {
    SCOPED_TRACE("triangles, then quads");
    Triangles skeleton(10, 10);
    const V3F_C4B_T2F_Quad right = quadAt(70, 10);
    TrianglesCommand first;
    QuadCommand second;
    first.init(0.f, red->getName(), spriteState(), blend, skeleton.vertices.data(), skeleton.vertices.size(),
               skeleton.indices.data(), skeleton.indices.size(), Mat4::IDENTITY);
    second.init(0.f, blue->getName(), spriteState(), blend, &right, 1, Mat4::IDENTITY);
    r->clear();
    r->addCommand(&first);
    r->addCommand(&second);
    r->render();
    EXPECT_PRED3(near, gfx.pixelAt(20, 20), redPixel, 1);
    EXPECT_PRED3(near, gfx.pixelAt(80, 20), bluePixel, 1);
    EXPECT_PRED3(near, gfx.pixelAt(50, 20), black, 1);
  }
  // The same quad under a projection shifted by 30 units, then under the first one again.
  {
    SCOPED_TRACE("a new projection");
    const Mat4 design = r->getProjectionMatrix();
    const Mat4 shifted = design * Mat4::createTranslation(30, 0, 0);
    const V3F_C4B_T2F_Quad quad = quadAt(10, 10);
    struct Case {
      const Mat4* projection;
      int drawnAt, emptyAt;
    };
    const Case cases[] = {{&design, 20, 50}, {&shifted, 50, 20}, {&design, 20, 50}};
    for (const Case& c : cases) {
      QuadCommand command;
      command.init(0.f, red->getName(), spriteState(), blend, &quad, 1, Mat4::IDENTITY);
      r->loadMatrix(Renderer::MatrixStack::PROJECTION, *c.projection);
      r->clear();
      r->addCommand(&command);
      r->render();
      EXPECT_PRED3(near, gfx.pixelAt(c.drawnAt, 20), redPixel, 1);
      EXPECT_PRED3(near, gfx.pixelAt(c.emptyAt, 20), black, 1);
    }
    r->loadMatrix(Renderer::MatrixStack::PROJECTION, design);
  }
}

// Sprites hand their quad to the renderer as they are visited: the quads queue as a command of
// their own each would, sorted by order among the other commands, each tested against the view
// under the projection of the render, and batched with their neighbours.
TEST_F(RendererBatch, QuadsAddedOneByOneDrawAsCommandsOfTheirOwn) {
  const Mat4 design = r->getProjectionMatrix();
  const Mat4 shifted = design * Mat4::createTranslation(30, 0, 0);
  const auto add = [&](Texture2D* texture, float x, float order = 0.f, const Mat4& modelView = Mat4::IDENTITY) {
    r->addQuad(order, texture->getName(), spriteState(), blend, quadAt(x, 10), modelView);
  };
  const V3F_C4B_T2F_Quad middle = quadAt(40, 10);
  QuadCommand blueCommand;
  CustomCommand shift;
  shift.init(0.f);
  shift.func = [&] { r->loadMatrix(Renderer::MatrixStack::PROJECTION, shifted); };

  struct Probe {
    int x;
    Color4B colour;
  };
  struct Case {
    const char* what;
    std::function<void()> queue;
    size_t draws, vertices;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"a quad outside the view between two leaves one batch",
       [&] { add(red, 10); add(red, -40); add(red, 70); }, 1u, 8u, {{20, redPixel}, {50, black}, {80, redPixel}}},
      {"by their model view",
       [&] { add(red, 10, 0.f, Mat4::createTranslation(30, 0, 0)); }, 1u, 4u, {{20, black}, {50, redPixel}}},
      {"a command between ends the batch",
       [&] {
         add(red, 10);
         blueCommand.init(0.f, blue->getName(), spriteState(), blend, &middle, 1, Mat4::IDENTITY);
         r->addCommand(&blueCommand);
         add(red, 70);
       },
       3u, 12u, {{20, redPixel}, {50, bluePixel}, {80, redPixel}}},
      {"another texture between ends the batch",
       [&] { add(red, 10); add(blue, 40); add(red, 70); }, 3u, 12u, {{20, redPixel}, {50, bluePixel}, {80, redPixel}}},
      {"a higher order draws later, over what follows it in the queue",
       [&] { add(red, 40, 1.f); add(blue, 40); add(blue, 10); }, 2u, 12u, {{20, bluePixel}, {50, redPixel}}},
      {"the view test uses the projection of the render",
       [&] { r->addCommand(&shift); add(red, -40); }, 1u, 4u, {{5, redPixel}, {50, black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->loadMatrix(Renderer::MatrixStack::PROJECTION, design);
    r->clear();
    r->clearDrawStats();
    c.queue();
    r->render();
    EXPECT_EQ(r->getDrawnBatches(), c.draws);
    EXPECT_EQ(r->getDrawnVertices(), c.vertices);
    for (const Probe& p : c.probes) EXPECT_PRED3(near, gfx.pixelAt(p.x, 20), p.colour, 1) << "at x " << p.x;
  }
  r->loadMatrix(Renderer::MatrixStack::PROJECTION, design);

  // More quads than one draw call indexes go out in as many batches as quad commands would need.
  r->clearDrawStats();
  const size_t quads = 16384 + 1;
  for (size_t i = 0; i < quads; ++i) add(red, 10);
  r->render();
  EXPECT_EQ(r->getDrawnBatches(), 2u);
  EXPECT_EQ(r->getDrawnVertices(), quads * 4);
  EXPECT_PRED3(near, gfx.pixelAt(20, 20), redPixel, 1);
}
