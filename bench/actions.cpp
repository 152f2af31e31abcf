// One frame of the action manager: 2,000 nodes, each moving back and forth for ever.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"

namespace {

void BM_ActionManagerFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto* manager = new engine::ActionManager();
  std::vector<engine::Node*> nodes;
  nodes.reserve(count);
  for (int i = 0; i < count; ++i) {
    engine::Node* node = engine::Node::create();
    // The benchmark holds its own reference to each node, as no scene does; the loop at the end
    // gives them back.
    node->retain();
    nodes.push_back(node);
    // A hundred different durations, from 0.5 s to 0.599 s, so that the nodes do not all turn
    // round on the same frame.
    auto* out = engine::MoveBy::create(0.5f + 0.001f * static_cast<float>(i % 100),
                                       engine::Vec2(40.f, 10.f));
    auto* loop = engine::RepeatForever::create(
        engine::Sequence::create(out, out->reverse(), nullptr));
    manager->addAction(loop, node, false);
  }
  engine::AutoreleasePool::getInstance()->clear();

  for (auto _ : state) {
    manager->update(1.f / 60.f);
  }
  state.counters["nodes"] = count;
  // The rate of node updates, inverted into time per update: a frame of 100 microseconds over
  // 2,000 nodes comes out as 50 ns.
  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  manager->release();
  for (engine::Node* node : nodes) node->release();
}

}  // namespace

BENCHMARK(BM_ActionManagerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);
