// A drag over a scene of many framework nodes: what the touch mixin adds to the dispatch (hit
// tests of the nodes under the finger, the event record, the drag step with its will-move-to and
// moving callbacks), and the touch area of a layer made of many framework children.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/TouchInput.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "framework/VoLayer.h"

using namespace engine;

namespace {

Scene* freshScene() {
  Director* director = Director::getInstance();
  director->reset();
  TouchInput::reset();
  Clock::useManualTime(10000);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  director->mainLoop(1.f / 60.f);
  return scene;
}

}  // namespace

static void BM_DragOverFrameworkNodes(benchmark::State& state) {
  Scene* scene = freshScene();
  const int count = static_cast<int>(state.range(0));
  VoLayer* dragged = nullptr;
  for (int i = 0; i < count; ++i) {
    VoLayer* item = VoLayer::create();
    item->setContentSize(Size(40, 40));
    item->setPosition(Vec2(static_cast<float>((i * 37) % 1300), static_cast<float>((i * 53) % 700)));
    item->setOnClick([](Node*, VoTouchEvent* e) { benchmark::DoNotOptimize(e); });
    item->setOnMoving([](Node*, VoTouchEvent* e) { benchmark::DoNotOptimize(e); });
    scene->addChild(item, i % 3);
    dragged = item;
  }
  dragged->setLocalZOrder(10);
  dragged->setPosition(Vec2(600, 300));
  Director::getInstance()->mainLoop(1.f / 60.f);
  const intptr_t id = 1;
  for (auto _ : state) {
    float x = 610.f, y = 310.f;
    TouchInput::touchesBeginDesign(1, &id, &x, &y);
    for (int step = 0; step < 10; ++step) {
      x += 3.f;
      TouchInput::touchesMoveDesign(1, &id, &x, &y);
    }
    TouchInput::touchesEndDesign(1, &id, &x, &y);
    dragged->setPosition(Vec2(600, 300));
  }
  state.SetItemsProcessed(state.iterations() * 12);
  Director::getInstance()->reset();
  TouchInput::reset();
}
BENCHMARK(BM_DragOverFrameworkNodes)->Arg(10)->Arg(200)->Arg(1000);

static void BM_LayerContentRectOfManyChildren(benchmark::State& state) {
  Scene* scene = freshScene();
  VoLayer* layer = VoLayer::create();
  scene->addChild(layer);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    VoLayer* child = VoLayer::create();
    child->setContentSize(Size(20, 20));
    child->setPosition(Vec2(static_cast<float>(i % 50) * 25.f, static_cast<float>(i / 50) * 25.f));
    layer->addChild(child);
  }
  for (auto _ : state) benchmark::DoNotOptimize(layer->getContentRectInWorld());
  state.SetItemsProcessed(state.iterations() * count);
  Director::getInstance()->reset();
}
BENCHMARK(BM_LayerContentRectOfManyChildren)->Arg(10)->Arg(100);
