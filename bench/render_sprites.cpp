// Frame cost of 2,000 sprites from one sheet: the CPU side of visiting the tree and batching
// the quads. The frame is drawn into a 1 x 1 viewport so that rasterising costs next to nothing
// and what remains is the visit, the sort, the CPU transform of every quad and one upload.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {

struct SheetScene {
  std::unique_ptr<GLContext> context;
  Node* root = nullptr;

  SheetScene() {
    context = GLContext::createHeadless(1363, 768);
    // A 256 x 256 sheet of 64 frames of 32 x 32, some rotated.
    std::vector<uint8_t> px(256 * 256 * 4, 200);
    Image image;
    image.initWithRawData(px.data(), px.size(), 256, 256, 8, true);
    Texture2D* texture = TextureCache::getInstance()->addImage(&image, "bench-sheet");
    ValueMap frames;
    for (int i = 0; i < 64; ++i) {
      ValueMap f;
      const int x = (i % 8) * 32, y = (i / 8) * 32;
      f["frame"] = Value("{{" + std::to_string(x) + "," + std::to_string(y) + "},{30,28}}");
      f["offset"] = Value("{1,-1}");
      f["rotated"] = Value(i % 3 == 0);
      f["sourceSize"] = Value("{32,32}");
      frames["f" + std::to_string(i)] = Value(std::move(f));
    }
    ValueMap metadata;
    metadata["format"] = Value(2);
    ValueMap sheet;
    sheet["frames"] = Value(std::move(frames));
    sheet["metadata"] = Value(std::move(metadata));
    SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, texture);
    root = Node::create();
    root->retain();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 1363), y(0, 768), angle(0, 360);
    for (int i = 0; i < 2000; ++i) {
      Sprite* s = Sprite::createWithSpriteFrameName("f" + std::to_string(i % 64));
      s->setPosition(Vec2(x(rng), y(rng)));
      s->setRotation(angle(rng));
      s->setScale(0.5f + (i % 5) * 0.25f);
      root->addChild(s);
    }
    Renderer* r = Renderer::getInstance();
    r->loadMatrix(Renderer::MatrixStack::PROJECTION, Mat4::createOrthographicOffCenter(0, 1363, 0, 768, -1024, 1024));
  }
  ~SheetScene() { root->release(); }
};

SheetScene& scene() {
  static SheetScene s;
  return s;
}

void BM_Visit2000Sprites(benchmark::State& state) {
  SheetScene& s = scene();
  Renderer* r = Renderer::getInstance();
  for (auto _ : state) {
    s.root->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    r->clean();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Visit2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_VisitAndBatch2000Sprites(benchmark::State& state) {
  SheetScene& s = scene();
  Renderer* r = Renderer::getInstance();
  r->setViewport(0, 0, 1, 1);
  for (auto _ : state) {
    r->clearDrawStats();
    s.root->visit(r, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    r->render();
  }
  state.counters["draw_calls"] = static_cast<double>(r->getDrawnBatches());
  state.counters["vertices"] = static_cast<double>(r->getDrawnVertices());
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_VisitAndBatch2000Sprites)->Unit(benchmark::kMicrosecond);

// The GL side alone: the same 8,000 vertices already in world space, one command, one draw.
// Visit and batching cost = BM_VisitAndBatch2000Sprites - this.
void BM_DriverOnly2000Quads(benchmark::State& state) {
  SheetScene& s = scene();
  Renderer* r = Renderer::getInstance();
  r->setViewport(0, 0, 1, 1);
  std::vector<V3F_C4B_T2F_Quad> quads;
  Texture2D* texture = nullptr;
  for (Node* child : s.root->getChildren()) {
    auto* sprite = static_cast<Sprite*>(child);
    texture = sprite->getTexture();
    // In world space, as the batch holds them.
    V3F_C4B_T2F_Quad q = sprite->getQuad();
    const Mat4 m = sprite->getNodeToWorldTransform();
    for (V3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) v->vertices = m.transformPoint(v->vertices);
    quads.push_back(q);
  }
  QuadCommand command;
  for (auto _ : state) {
    command.init(0.f, texture->getName(), s.root->getChildren().empty() ? nullptr
                 : static_cast<Sprite*>(s.root->getChildren()[0])->getGLProgramState(),
                 BlendFunc::ALPHA_PREMULTIPLIED, quads.data(), quads.size(), Mat4::IDENTITY);
    r->addCommand(&command);
    r->render();
  }
}
BENCHMARK(BM_DriverOnly2000Quads)->Unit(benchmark::kMicrosecond);

}  // namespace
