// One frame of a busy scene: 2,000 nodes, each turning by a repeat-forever rotation; the frame
// runs the scheduler (with the actions) and visits the tree without drawing.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/TestHarness.h"

namespace {

constexpr int kGroups = 40;
constexpr int kChildrenPerGroup = 49;  // 40 groups + 40 * 49 children = 2,000 nodes

void BM_NodeFrame(benchmark::State& state) {
  using namespace engine;
  TestHarness harness(Size(1920, 1080), Size(1363, 768), ResolutionPolicy::NO_BORDER);
  Scene* scene = Scene::create();
  int nodes = 0;
  for (int g = 0; g < kGroups; ++g) {
    Node* group = Node::create();
    group->setPosition(30.f * g, 384.f);
    group->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    scene->addChild(group, g % 3);
    ++nodes;
    for (int c = 0; c < kChildrenPerGroup; ++c) {
      Node* child = Node::create();
      child->setContentSize(Size(16, 16));
      child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
      child->setPosition(4.f * c, 2.f * c);
      child->runAction(RepeatForever::create(RotateBy::create(1.f + 0.01f * c, 90.f)));
      group->addChild(child, c % 5 - 2);
      ++nodes;
    }
  }
  Director::getInstance()->runWithScene(scene);
  harness.step(2);  // enter and settle
  for (auto _ : state) {
    Director::getInstance()->mainLoop(1.f / 60.f);
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_NodeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
