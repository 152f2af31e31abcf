// A 500-particle emitter per frame: the simulation tick alone, queueing its draw command, and
// the command carried out (batching on the CPU and GL drawing on Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/GraphicsHarness.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// A steady fountain of 500 particles with every variance in play, spinning and changing colour.
ParticleSystemQuad* fountain(ParticleSystem::Mode mode) {
  ParticleSystemQuad* e = ParticleSystemQuad::createWithTotalParticles(500);
  e->setEmitterMode(mode);
  e->setLife(2.f);
  e->setLifeVar(0.2f);
  e->setEmissionRate(250.f);
  e->setAngle(90);
  e->setAngleVar(30);
  e->setSpeed(120);
  e->setSpeedVar(30);
  e->setGravity(Vec2(0, -100));
  e->setRadialAccel(10);
  e->setTangentialAccel(5);
  e->setStartRadius(80);
  e->setEndRadius(0);
  e->setRotatePerSecond(90);
  e->setPosVar(Vec2(20, 5));
  e->setStartSize(6);
  e->setStartSizeVar(2);
  e->setEndSize(2);
  e->setStartSpin(0);
  e->setEndSpin(360);
  e->setStartColor(Color4F(1, 0.8f, 0.2f, 1));
  e->setStartColorVar(Color4F(0.1f, 0.1f, 0.1f, 0));
  e->setEndColor(Color4F(1, 0, 0, 0));
  e->setPosition(Vec2(200, 50));
  e->retain();
  // Two seconds: the emitter holds about its capacity from here on.
  for (int i = 0; i < 150; ++i) e->update(kDt);
  return e;
}

void BM_ParticleUpdate500(benchmark::State& state) {
  TestHarness harness;
  Random::seed(11);
  ParticleSystemQuad* e = fountain(state.range(0) == 0 ? ParticleSystem::Mode::GRAVITY : ParticleSystem::Mode::RADIUS);
  for (auto _ : state) {
    e->update(kDt);
    benchmark::DoNotOptimize(e->getQuads());
  }
  state.counters["particles"] = e->getParticleCount();
  e->release();
}
BENCHMARK(BM_ParticleUpdate500)->Arg(0)->Arg(1)->ArgNames({"radius"});

Texture2D* dotTexture() {
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  Image image;
  image.initWithRawData(px.data(), px.size(), 8, 8, 8, true);
  return TextureCache::getInstance()->addImage(&image, "bench-particle-dot");
}

GraphicsHarness::Options smallFrame() {
  GraphicsHarness::Options o;
  o.frameSize = Size(400, 300);
  o.designSize = Size(400, 300);
  o.policy = ResolutionPolicy::EXACT_FIT;
  return o;
}

// A textured fountain for the drawing benchmarks; null (the benchmark skipped) without GL.
ParticleSystemQuad* drawnFountain(GraphicsHarness& gfx, benchmark::State& state) {
  if (!gfx.ok()) {
    state.SkipWithError("no GL");
    return nullptr;
  }
  ParticleSystemQuad* e = fountain(ParticleSystem::Mode::GRAVITY);
  e->setTexture(dotTexture());
  return e;
}

// Visiting the emitter and queueing its one quad command (then dropping the queue undrawn).
void BM_ParticleQueueCommand500(benchmark::State& state) {
  GraphicsHarness gfx(smallFrame());
  ParticleSystemQuad* e = drawnFountain(gfx, state);
  if (!e) return;
  Renderer* renderer = gfx.renderer();
  for (auto _ : state) {
    e->visit(renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    renderer->clean();
  }
  e->release();
}
BENCHMARK(BM_ParticleQueueCommand500);

// Queueing and rendering: 500 quads transformed, uploaded and drawn in one call, with a one-pixel
// read so the rasteriser's work is counted.
void BM_ParticleRender500(benchmark::State& state) {
  GraphicsHarness gfx(smallFrame());
  ParticleSystemQuad* e = drawnFountain(gfx, state);
  if (!e) return;
  Renderer* renderer = gfx.renderer();
  renderer->clearDrawStats();
  for (auto _ : state) {
    e->update(kDt);
    e->visit(renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    renderer->render();
    benchmark::DoNotOptimize(gfx.readPixels(0, 0, 1, 1));
  }
  state.counters["batches"] = static_cast<double>(renderer->getDrawnBatches()) / state.iterations();
  e->release();
}
BENCHMARK(BM_ParticleRender500);

}  // namespace
