// A drag and release on a paging list of many items: the list's rubber-band step on every move
// and, at the release, the fling with the lazy-loading pass over the items, for lists of growing
// length (the pass walks the items, so its cost grows with the list; frames between releases do
// no list work at all).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/TouchInput.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "framework/VoHScrollLayer.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"

using namespace engine;

static void BM_DragAndFlingLazyList(benchmark::State& state) {
  Director* director = Director::getInstance();
  director->reset();
  TouchInput::reset();
  Clock::useManualTime(10000);
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  director->mainLoop(1.f / 60.f);

  const int count = static_cast<int>(state.range(0));
  VoScrollItems items;
  for (int i = 0; i < count; ++i) {
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(Size(100, 100));
    layer->setAnchorPoint(Vec2::ZERO);
    items.push_back(VoScrollItem::create(layer, 100, 100));
  }
  VoHScrollLayer* list = VoHScrollLayer::create();
  list->initWithItems(items, Rect(0, 0, 1000, 100), nullptr, true, 255, Color3B::WHITE, false,
                      false, true);
  scene->addChild(list);
  director->mainLoop(1.f / 60.f);

  const intptr_t id = 1;
  for (auto _ : state) {
    float x = 900.f, y = 50.f;
    TouchInput::touchesBeginDesign(1, &id, &x, &y);
    for (int step = 0; step < 10; ++step) {
      x -= 8.f;
      Clock::advance(0.01);
      TouchInput::touchesMoveDesign(1, &id, &x, &y);
    }
    Clock::advance(0.01);
    TouchInput::touchesEndDesign(1, &id, &x, &y);
    state.PauseTiming();
    list->stopAllActions();
    list->setPosition(Vec2(-100.f * (count / 2), 0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 12);
  director->reset();
  TouchInput::reset();
}
BENCHMARK(BM_DragAndFlingLazyList)->Arg(50)->Arg(500)->Arg(5000);
