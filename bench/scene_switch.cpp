// One whole scene switch through the loading screen of a scene with ten layout documents: the
// loading screen built, the caches released, the ten documents preloaded on the workers, the scene
// created from them and faded in. The clock is stepped, so the fixed waits (fades, the 2 s wait,
// the 500 ms minimum) cost only their idle frames; process CPU time counts the workers too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/TestHarness.h"
#include "platform/ResourceFolders.h"
#include "shell/EmptyScene.h"
#include "shell/GameApplication.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PLoader.h"
#include "platform/VoUtils.h"

namespace {

constexpr int kDocuments = 10;

std::string document(int i) { return VoUtils::createFileName("game/json/bench/switch", i, 2, ".json"); }

void preloadTen() {
  for (int i = 1; i <= kDocuments; ++i) VoLayerJsonPreload::getInstance()->asyncPreload(document(i), nullptr, {});
}

engine::Node* createFromTen(void* data) {
  EmptyScene* scene = PBase::createScene<EmptyScene>(data, GAME_P020);
  for (int i = 1; i <= kDocuments; ++i) {
    if (VoLayerJson* layer = VoLayerJson::create(document(i).c_str())) scene->addChild(layer);
  }
  return scene;
}

void BM_SceneSwitchOfTenDocuments(benchmark::State& state) {
  engine::TestHarness harness;
  ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  GameApplication::setupScreen();
  GameSaveData::getInstance()->init();
  GameManager::getInstance()->init();
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  harness.step();
  PLoader* kept = PLoader::getLoader(GAME_P020);
  PLoader::s_loaderMap->erase(GAME_P020);
  PLoader bench(GAME_P020, &createFromTen, &preloadTen);
  for (auto _ : state) {
    Loading::gotoScene(GAME_P020, nullptr);
    while (Loading::isSwitching()) {
      if (VoLayerJsonPreload::getInstance()->getTaskCount() > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      harness.step();
    }
    harness.step();
  }
  PLoader::s_loaderMap->erase(GAME_P020);
  (*PLoader::s_loaderMap)[GAME_P020] = kept;
  GameSaveData::destroy();
  GameManager::destroy();
}
BENCHMARK(BM_SceneSwitchOfTenDocuments)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
