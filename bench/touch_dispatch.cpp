// One finger moving over a scene of many touchable nodes: the cost of ordering the listeners
// from the tree and delivering one move event.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/TouchInput.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

using namespace engine;

static void BM_TouchMoveThroughListeners(benchmark::State& state) {
  Director* director = Director::getInstance();
  director->reset();
  TouchInput::reset();
  Scene* scene = Scene::create();
  director->runWithScene(scene);
  director->mainLoop(1.f / 60.f);
  const int count = static_cast<int>(state.range(0));
  // Panels of ten items, each item listening one by one and every tenth also all at once.
  Node* panel = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) {
      panel = Node::create();
      scene->addChild(panel, i % 3);
    }
    Node* item = Node::create();
    panel->addChild(item, i % 4);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };  // claims, never swallows
    listener->onTouchMoved = [](Touch* touch, Event*) { benchmark::DoNotOptimize(touch); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, item);
    if (i % 10 == 0) {
      auto* all = EventListenerTouchAllAtOnce::create();
      all->onTouchesMoved = [](const std::vector<Touch*>& touches, Event*) {
        benchmark::DoNotOptimize(touches.data());
      };
      director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, item);
    }
  }
  director->mainLoop(1.f / 60.f);
  const intptr_t id = 1;
  float x = 10.f, y = 10.f;
  TouchInput::touchesBeginDesign(1, &id, &x, &y);
  for (auto _ : state) {
    x += 0.5f;
    TouchInput::touchesMoveDesign(1, &id, &x, &y);
  }
  TouchInput::touchesEndDesign(1, &id, &x, &y);
  state.SetItemsProcessed(state.iterations() * count);
  director->reset();
}
BENCHMARK(BM_TouchMoveThroughListeners)->Arg(50)->Arg(200)->Arg(1000);
