// Targets that play the game itself on outside data: the settings store as another program or a
// damaged file left it, a scene's own layout document, and the manifests the pack is made from.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoLayerJsonPreload.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/TextureCache.h"
#include "engine/testing/TestHarness.h"
#include "fuzz/FuzzTargets.h"
#include "platform/JavaBridge.h"
#include "platform/KuToolbar.h"
#include "platform/ResourceFolders.h"
#include "platform/VoUtils.h"
#include "scenes/records/DishGrading.h"
#include "scenes/restaurant/HeartLevel.h"
#include "shell/Common.h"
#include "shell/GameApplication.h"
#include "shell/GameManager.h"
#include "shell/GameNumber.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "shell/PLoader.h"
#include "tables/ConfigLanguageSetting.h"
#include "tools/pack/PackBuilder.h"

namespace pomel_fuzz {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

engine::TestHarness*& harnessSlot() {
  static engine::TestHarness* harness = nullptr;
  return harness;
}

// The settings store of this process's runs, made anew for each.
std::string scratchStore() {
  return (fs::temp_directory_path() / ("pomel-fuzz-store-" + std::to_string(::getpid()) + ".sqlite")).string();
}

// Game state that outlives a scene, put back to what a new process has.
void resetGameState() {
  GameSaveData::destroy();
  GameManager::destroy();
  Common::sound.clearAllExcept(std::vector<std::string>());
  ConfigLanguageSetting::release();
  KuToolbar::setBackKeyEnabled(true);
  KuToolbar::s_keyBackClickedTime = 0;
  KuToolbar::s_keyMenuClickedTime = 0;
  VoUtils::s_canClickLastTimeMap.clear();
  // The mute settings are read once a process: every run reads its own store again.
  VoUtils::s_effectMute = -1;
  VoUtils::s_bgMusicMute = -1;
}

// The first layout document depth first under the node.
const VoLayerJson* firstDocumentUnder(engine::Node* node) {
  if (const auto* layout = dynamic_cast<const VoLayerJson*>(node)) return layout;
  for (engine::Node* child : node->getChildren()) {
    if (const VoLayerJson* found = firstDocumentUnder(child)) return found;
  }
  return nullptr;
}

}  // namespace

void stepFrames(int frames) {
  engine::TestHarness* harness = harnessSlot();
  if (!harness) return;
  for (int i = 0; i < frames; ++i) {
    // As the headless host does: with every background result in before each frame, a run takes
    // them on the same frames whatever the machine's load, so an input plays the same each time.
    VoLayerJsonPreload::getInstance()->waitUntilIdle();
    engine::TextureCache::getInstance()->waitUntilIdle();
    harness->step(1, kFrame);
  }
}

void stepSeconds(float seconds) { stepFrames(static_cast<int>(seconds / kFrame) + 1); }

bool switching() {
  return Loading::isSwitching() ||
         dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

// The game never replaces a scene during a fade, so neither do the targets.
bool settleSwitch(float seconds) {
  for (int frames = static_cast<int>(seconds / kFrame); frames > 0 && switching(); --frames) stepFrames(1);
  return !switching();
}

void bootGame(const std::string& documents) {
  resetGameState();
  engine::UserDefault::destroyInstance();
  const std::string store = scratchStore();
  std::error_code ignored;
  fs::remove(store, ignored);
  engine::UserDefault::setStoreFile(store);
  ResourceFolders::use(documents, POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  JavaBridge::reset();
  GameApplication::setupScreen();
  GameApplication::setupLanguage();
  GameSaveData::getInstance()->init();
  GameManager::getInstance()->init();
  Common::loadCommonEffect();
  engine::Director* director = engine::Director::getInstance();
  if (director->getRunningScene()) {
    director->replaceScene(engine::Scene::create());
  } else {
    director->runWithScene(engine::Scene::create());
  }
  stepFrames(1);
}

void shutDownGame() {
  settleSwitch(10.f);
  engine::Director::getInstance()->replaceScene(engine::Scene::create());
  stepFrames(2);
  resetGameState();
  dropLeftovers();
  engine::UserDefault::destroyInstance();
  std::error_code ignored;
  fs::remove(scratchStore(), ignored);
  engine::UserDefault::setStoreFile("");
  ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
}

bool enterScene(GameNumber number) {
  settleSwitch(10.f);
  if (!Loading::gotoScene(number, nullptr)) return false;
  settleSwitch(10.f);
  stepSeconds(1.f);
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  return scene && !scene->getChildren().empty();
}

GameNumber runningScene() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || scene->getChildren().empty()) return GAME_NONE;
  auto* root = dynamic_cast<PBase*>(scene->getChildren().front());
  return root ? root->getGameNumber() : GAME_NONE;
}

const std::string& ownDocument(GameNumber number) {
  static std::map<GameNumber, std::string> learnt;
  const auto known = learnt.find(number);
  if (known != learnt.end()) return known->second;
  std::string document;
  if (PLoader* loader = PLoader::getLoader(number); loader && harnessSlot()) {
    bootGame("");
    // Built as the switch builds it, without the switch's frames: only its document is wanted.
    engine::Node* root = loader->getCreateSceneSelector()(nullptr);
    auto* scene = dynamic_cast<PBase*>(root);
    // A scene without a layout of its own (the test room) still reads layout documents.
    const VoLayerJson* layout = scene && scene->sceneJson ? scene->sceneJson : root ? firstDocumentUnder(root) : nullptr;
    if (layout) document = layout->getJsonFileName();
    shutDownGame();
  }
  return learnt.emplace(number, document).first->second;
}

std::vector<GameNumber> registeredScenes() {
  std::vector<GameNumber> numbers;
  if (PLoader::s_loaderMap) {
    for (const auto& entry : *PLoader::s_loaderMap) numbers.push_back(entry.first);
  }
  return numbers;
}

std::string sceneTargetName(GameNumber number) {
  std::string name = Common::getGameName(number);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// Taps across the playable area as a child would, a little time after each.
void tapAround() {
  engine::TestHarness* fingers = harnessSlot();
  if (!fingers) return;
  for (float y : {150.f, 384.f, 620.f}) {
    for (float x : {120.f, 400.f, 680.f, 960.f, 1240.f}) {
      fingers->tap(0, engine::Vec2(x, y));
      stepFrames(6);
    }
  }
  stepSeconds(2.f);
}

// ----- the settings store -----

// Every key the game reads from the settings store.
std::vector<std::string> settingsKeys() {
  std::vector<std::string> keys = {"npcSelected", "boyLevel", "girlLevel", "boyExp", "girlExp", "playGameCount",
                                   "heartLevel", "heartCount", "lastPokedexGotFoodIdx", "isRoleUpdate",
                                   "deskCloth02", "deskCloth03", "boyHat", "boyCloth", "boyShoes", "girlHat",
                                   "girlCloth", "girlShoes", "boyGotNewCloth", "girlGotNewCloth",
                                   "boyGotNewCookTool", "girlGotNewCookTool", "boyNewClothes", "girlNewClothes",
                                   "boyNewCookTools", "girlNewCookTools", "foodRank", "usedPlate", "LanguageType",
                                   "isEffectMute", "isBGMusicMute", "isFirstRunAfterInstall",
                                   "isFirstRunAfterInstall2", "isFirstPlay"};
  char key[32];
  for (int n = 1; n <= 19; ++n) {
    std::snprintf(key, sizeof key, "showLevel%02d", n);
    keys.emplace_back(key);
  }
  for (const char* chef : {"boy", "girl"}) {
    for (int type = 1; type <= 6; ++type) {
      std::snprintf(key, sizeof key, "%sEquiped%02d", chef, type);
      keys.emplace_back(key);
    }
  }
  for (int food = 1; food <= 10; ++food) {
    std::snprintf(key, sizeof key, "pokedex_%03d", food);
    keys.emplace_back(key);
  }
  return keys;
}

// Stores a value as the form of its text says: a whole number, a real (inf and nan among them)
// or a text; "-" removes the key.
void storeValue(const std::string& key, const std::string& value) {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  if (value == "-") {
    store->deleteValueForKey(key);
    return;
  }
  char* end = nullptr;
  errno = 0;
  const long long whole = std::strtoll(value.c_str(), &end, 10);
  if (!value.empty() && *end == '\0' && errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX) {
    store->setIntegerForKey(key, static_cast<int>(whole));
    return;
  }
  const double real = std::strtod(value.c_str(), &end);
  if (!value.empty() && *end == '\0') {
    store->setDoubleForKey(key, real);
    return;
  }
  store->setStringForKey(key, value);
}

// Every reader of stored values the scenes share, outside any scene.
void readEverySetting() {
  GameSaveData* save = GameSaveData::getInstance();
  for (bool boy : {true, false}) {
    for (int part = 0; part < 3; ++part) (void)save->getSaveCloth(part, boy);
    for (int type = 1; type <= 6; ++type) (void)save->getCookToolEquiped(boy, type);
    (void)save->getChefLevel(boy);
    (void)save->getChefExp(boy);
    (void)save->getOneIsNewCloth(boy, 5);
    (void)save->getOneIsNewCookTool(boy, 5);
  }
  for (int food = 1; food <= 10; ++food) {
    (void)save->getPokedexByFoodIdx(food);
    (void)save->getRankByFoodIdx(food);
  }
  for (int seat = -1; seat <= 4; ++seat) (void)save->getUsedPlateByIdx(seat);
  (void)save->getEquipedPlate();
  (void)save->getEquipedTurner();
  (void)save->getEquipedSaltBottle();
  (void)save->getEquipedPeperBottle();
  (void)save->getEquipedBoard();
  (void)save->getEquipedOilBottle();
  (void)save->getEquipedKnifeFlat();
  (void)save->getEquipedKnifeStand();
  (void)save->getNpcSelected(-1);
  (void)save->getLastPokedexGotFoodIdx();
  (void)save->getDeskCloth(2, 2);
  (void)save->getDeskCloth(3, 1);
  (void)HeartLevel::isFull();
  (void)HeartLevel::target(HeartLevel::level());
  HeartLevel::addHearts(1);
  const DishGrading::Chef chef = DishGrading::readChef();
  (void)chef.startPercent();
  (void)DishGrading::decideLevelUp(100);
  (void)DishGrading::storeLevelAndExp(100);
  (void)DishGrading::countFinishedGame();
  (void)VoUtils::getIsEffectMute();
  (void)VoUtils::getIsBGMusicMute();
}

// ----- a scene's own document -----

// The scene played on the input as its own layout document, searched ahead of the pack.
int fuzzSceneDocument(GameNumber number, const uint8_t* data, size_t size) {
  const std::string& document = ownDocument(number);
  const fs::path folder = fs::path(scratchFolderPath()) / "scene-documents";
  if (!document.empty()) {
    const fs::path file = folder / document;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (data) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bootGame(folder.string() + "/");
  if (enterScene(number)) tapAround();
  shutDownGame();
  return 0;
}

}  // namespace

void setHarness(engine::TestHarness* harness) { harnessSlot() = harness; }

engine::TestHarness* harness() { return harnessSlot(); }

// Lines "key=value" store that value under the key; a line without '=' gives its value to the
// next key the game reads, in turn, so that any input reaches every key.
int fuzzSettingsStore(const uint8_t* data, size_t size) {
  bootGame("");
  const std::vector<std::string> keys = settingsKeys();
  const std::string text = asText(data, size);
  size_t next = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0) {
      storeValue(line.substr(0, equals), line.substr(equals + 1));
    } else {
      storeValue(keys[next++ % keys.size()], line);
    }
  }
  readEverySetting();
  for (GameNumber scene : {GAME_P051, GAME_P053, GAME_P021, GAME_P001}) {
    if (enterScene(scene)) tapAround();
  }
  shutDownGame();
  return 0;
}

// The manifest is read and the pack settled as the build does, without writing files.
int fuzzPackManifest(const uint8_t* data, size_t size) {
  try {
    pack::PackBuilder builder;
    builder.addManifestText(asText(data, size), "fuzz_manifest.txt");
    builder.settle();
  } catch (const std::exception&) {
    // Refused with its line, as the build would stop.
  }
  return 0;
}

std::vector<Target> sceneDocumentTargets() {
  std::vector<Target> list;
  // Taken from the registry, so that a scene added to the game is fuzzed from then on.
  for (GameNumber number : registeredScenes()) {
    Target target{"scene_" + sceneTargetName(number),
                  [number](const uint8_t* data, size_t size) { return fuzzSceneDocument(number, data, size); },
                  {}};
    target.learntPackSeeds = [number] {
      const std::string& document = ownDocument(number);
      return document.empty() ? std::vector<std::string>() : std::vector<std::string>{document};
    };
    target.scene = number;
    list.push_back(std::move(target));
  }
  return list;
}

}  // namespace pomel_fuzz
