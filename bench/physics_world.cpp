// One step of a scene's physics world with a pile of boxes settling in a walled rectangle, and
// their nodes moved to the bodies: the cost a physics step adds to a frame, for piles of growing size.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/VoLayer.h"
#include "gameplay/SimpleBox2d.h"

using namespace engine;

static void BM_PhysicsStepWithNodes(benchmark::State& state) {
  Director::getInstance()->reset();
  Scene* scene = Scene::create();
  scene->retain();
  std::unique_ptr<SimpleBox2d> box(SimpleBox2d::creatSimpleBox2d(Rect(0, 0, 1363, 768), true, 0));
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    VoLayer* node = VoLayer::create();
    node->setContentSize(Size(24, 24));
    node->setPosition(Vec2(40.f + (i % 40) * 32.f, 60.f + (i / 40) * 32.f));
    scene->addChild(node);
    box->addBoxBody(node, 0);
  }
  for (int i = 0; i < 120; ++i) box->update(1.f / 60.f);  // let the pile settle first
  box->setWorldAllowSleeping(false);
  for (auto _ : state) {
    box->update(1.f / 60.f);
  }
  state.SetItemsProcessed(state.iterations() * count);
  box.reset();
  scene->release();
  Director::getInstance()->reset();
}
BENCHMARK(BM_PhysicsStepWithNodes)->Arg(20)->Arg(100)->Arg(400);
