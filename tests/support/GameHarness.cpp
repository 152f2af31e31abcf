/*
 * Boots a game inside the engine's test harness, plays it with a scripted finger and reads back
 * the scenes, nodes, sounds and saved keys a test checks. bootGame clears the process-wide game
 * state before starting anything and tearDown clears it again, so harnesses in one process can
 * follow one another but not overlap. Waits, taps and drags come down to step, which lets the
 * workers finish, runs one engine frame and then notes a scene switch. Sounds arrive through an
 * observer on the shared sound controller instead. Document edits write a file to a scratch folder
 * that is then put ahead of the pack.
 */
#include "support/GameHarness.h"

#include "support/GraphicsSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "document/VoLayerJsonPreload.h"
#include "engine/core/Director.h"
#include "engine/core/Graphics.h"
#include "engine/core/TransitionScene.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "platform/KuToolbar.h"
#include "platform/ResourceFolders.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/GameApplication.h"
#include "shell/GameManager.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "shell/PLoader.h"
#include "platform/JavaBridge.h"
#include "support/ScratchFolder.h"
#include "tables/ConfigLanguageSetting.h"

#include <unistd.h>

namespace test_support {

namespace {

engine::TestHarness::Options engineOptions(const GameHarness::Options& options) {
  engine::TestHarness::Options engine;
  engine.frameSize = options.frameSize;
  // A fresh view reports its frame as its design size, as a device's does before launch.
  engine.designSize = options.frameSize;
  engine.policy = engine::ResolutionPolicy::EXACT_FIT;
  return engine;
}

// A store of its own for every harness: each test starts as a new player.
std::string freshStoreFile() {
  // The process id keeps test processes running side by side apart, and the counter keeps
  // harnesses of one process apart: process 4321 gets game_4321_1.sqlite, then game_4321_2.sqlite.
  static int counter = 0;
  const char* folder = std::getenv("POMEL_TEST_TMP");
  std::filesystem::path path = folder && *folder ? folder : std::filesystem::temp_directory_path().string();
  path /= "game_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".sqlite";
  // Process ids come round again, so a file left by an earlier run may have this name. Usually
  // there is none, and the error code keeps that from throwing.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return path.string();
}

// Game state that outlives a scene: put back to what a new process has.
void resetGameState() {
  GameSaveData::destroy();
  GameManager::destroy();
  // The observer captures the harness that set it, so it must be gone before that harness is.
  Common::sound.playObserver = nullptr;
  Common::sound.clearAllExcept(std::vector<std::string>());
  ConfigLanguageSetting::release();
  KuToolbar::setBackKeyEnabled(true);
  // Every harness restarts the clock: guards and throttles timed by an earlier one would refuse.
  KuToolbar::s_keyBackClickedTime = 0;
  KuToolbar::s_keyMenuClickedTime = 0;
  VoUtils::s_canClickLastTimeMap.clear();
  g_isHomeGoTo = false;
  g_isGoToHome = false;
  TO_SCALE_WIDTH = 1.f;
  TO_SCALE_HEIGHT = 1.f;
}

}  // namespace

// previous_ is looked up in the initialiser list, before the body erases the entry; afterwards the
// old record could no longer be found. Registrations for the same number must end in reverse
// order, or an outer one would be put back too late.
ScopedSceneRegistration::ScopedSceneRegistration(GameNumber number, engine::Node* (*create)(void*),
                                                 void (*preload)())
    : number_(number), previous_(PLoader::getLoader(number)) {
  // Constructing a record registers it only where the number is free.
  if (PLoader::s_loaderMap) {
    PLoader::s_loaderMap->erase(number);
  }
  record_ = std::make_unique<PLoader>(number, create, preload);
}

ScopedSceneRegistration::~ScopedSceneRegistration() {
  // record_ is a member and is freed after this body, so the map has already dropped its pointer
  // by then.
  PLoader::s_loaderMap->erase(number_);
  if (previous_) {
    (*PLoader::s_loaderMap)[number_] = previous_;
  }
}

GameHarness::GameHarness() : GameHarness(Options()) {}

GameHarness::GameHarness(const Options& options) : engine::TestHarness(engineOptions(options)) { bootGame(options); }

// Inside a destructor the call resolves to this class's own tearDown, and tornDown_ makes it do
// nothing if the test already called it.
GameHarness::~GameHarness() { tearDown(); }

void GameHarness::bootGame(const Options& options) {
  resetGameState();
  storeFile_ = freshStoreFile();
  // Set before the save data and the game manager start, so whatever they read from the settings
  // store comes from the new file.
  engine::UserDefault::setStoreFile(storeFile_);
  ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  JavaBridge::reset();
  Common::sound.playObserver = [this](const std::string& key) { soundsAsked_.push_back({key, now()}); };
  if (options.graphics) {
    graphics_ = engine::Graphics::start(view(), false);
    if (graphics_) remakeGraphicsAfterHeadlessUse();
  }
  if (options.launch) {
    application_ = std::make_unique<GameApplication>();
    application_->initGLContextAttrs();
    application_->applicationDidFinishLaunching();
    // The launch may already have asked for a scene; noting it here gives it the launch's time,
    // not that of the first step.
    noteFrame();
    return;
  }
  GameApplication::setupScreen();
  GameApplication::setupLanguage();
  GameSaveData::getInstance()->init();
  GameManager::getInstance()->init();
  Common::loadCommonEffect();
  // Scene switches need a running scene to leave, so a start without the launch gets an empty one.
  engine::Director::getInstance()->runWithScene(engine::Scene::create());
  step();
}

void GameHarness::tearDown() {
  if (tornDown_) {
    return;
  }
  tornDown_ = true;
  if (graphics_) {
    // Loads still pending belong to this test: their callbacks run now, not in the next one.
    engine::TextureCache::getInstance()->finishPendingLoads();
    // Pending loads are finished above while the GL context still exists; the renderer is cleaned
    // once graphics have stopped.
    engine::Graphics::stop();
    if (engine::Renderer* renderer = engine::Renderer::instanceIfAny()) renderer->clean();
  }
  engine::TestHarness::tearDown();
  application_.reset();
  resetGameState();
  std::error_code ignored;
  // Removed last, when the engine and the application that could still write to it are gone.
  std::filesystem::remove(storeFile_, ignored);
}

void GameHarness::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    // As the host steps its headless frames: the workers run on real time and the frames on the
    // settable clock, so before each frame they finish what they hold, with the clock still. A
    // result is then taken on the same frame however loaded the machine is.
    VoLayerJsonPreload::getInstance()->waitUntilIdle();
    engine::TextureCache::getInstance()->waitUntilIdle();
    engine::TestHarness::step(1, dt);
    noteFrame();
  }
}

void GameHarness::stepSeconds(float seconds, float dt) {
  // At least one frame runs. The small subtraction absorbs float error: a quotient of 30.00001
  // gives 30 frames, not 31.
  const int frames = std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-4f)));
  step(frames, dt);
}

bool GameHarness::stepUntil(const std::function<bool()>& done, float timeoutSeconds, float dt) {
  // The condition is tested before every frame and once more after the last, so a timeout of zero
  // still tests it once without stepping.
  const int frames = static_cast<int>(std::ceil(timeoutSeconds / dt));
  for (int i = 0; i < frames; ++i) {
    if (done()) {
      return true;
    }
    step(1, dt);
  }
  return done();
}

int64_t GameHarness::now() const { return engine::Clock::milliseconds(); }

void GameHarness::noteFrame() {
  Loading* switching = Loading::current();
  // A Loading that stays current for 40 frames is the same pointer each time and gives one entry.
  // Once none is current, lastSwitchSeen_ goes back to null and the next one counts as new.
  if (switching && switching != lastSwitchSeen_) {
    scenesAsked_.push_back({switching->getTarget(), now()});
  }
  lastSwitchSeen_ = switching;
}

engine::Node* GameHarness::enterScene(GameNumber number, void* data, float timeoutSeconds) {
  if (!Loading::gotoScene(number, data)) {
    return nullptr;
  }
  // Noted before any frame runs, so the entry carries the time of the request.
  noteFrame();
  return waitForScene(number, timeoutSeconds);
}

engine::Node* GameHarness::waitForScene(GameNumber number, float timeoutSeconds) {
  const auto entered = [&] { return !Loading::isSwitching() && runningGameNumber() == number; };
  return stepUntil(entered, timeoutSeconds) ? sceneRoot() : nullptr;
}

engine::Node* GameHarness::sceneRoot() const {
  engine::Scene* scene = runningScene();
  // During a fade the director runs a TransitionScene, whose children are not the game's root
  // node.
  if (!scene || dynamic_cast<engine::TransitionScene*>(scene) || scene->getChildren().empty()) {
    return nullptr;
  }
  return scene->getChildren().front();
}

GameNumber GameHarness::runningGameNumber() const {
  engine::Node* root = sceneRoot();
  // The cast of a null root is null too, so a fade or an empty scene falls through to GAME_NONE.
  if (PBase* scene = dynamic_cast<PBase*>(root)) {
    return scene->getGameNumber();
  }
  return GAME_NONE;
}

GameNumber GameHarness::lastSceneAsked() const {
  return scenesAsked_.empty() ? GAME_NONE : scenesAsked_.back().number;
}

engine::Node* GameHarness::findNode(const std::string& name, engine::Node* under) const {
  // The start node itself can match. The running scene is the fallback for the outermost call; the
  // recursion passes real children.
  engine::Node* start = under ? under : runningScene();
  if (!start) {
    return nullptr;
  }
  if (start->getName() == name) {
    return start;
  }
  for (engine::Node* child : start->getChildren()) {
    if (engine::Node* found = findNode(name, child)) {
      return found;
    }
  }
  return nullptr;
}

engine::Vec2 GameHarness::worldPoint(engine::Node* node) {
  if (!node) {
    return engine::Vec2(-1.f, -1.f);
  }
  const engine::Size size = node->getContentSize();
  // The centre is in the node's own space: a 200 x 100 node gives (100, 50) before conversion.
  // Without a size the position is used, and that is in the parent's space, so the parent converts
  // it.
  if (size.width > 0.f && size.height > 0.f) {
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
  }
  engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 GameHarness::worldPoint(const std::string& name) const { return worldPoint(findNode(name)); }

void GameHarness::tapAt(const engine::Vec2& point) {
  touchBegin(0, point);
  // The press lives through a frame of its own before the release.
  step();
  touchEnd(0, point);
  step();
}

bool GameHarness::tapNode(const std::string& name) {
  engine::Node* node = findNode(name);
  if (!node) {
    return false;
  }
  tapAt(worldPoint(node));
  return true;
}

void GameHarness::drag(const std::vector<engine::Vec2>& path, float seconds) {
  if (path.empty()) {
    return;
  }
  touchBegin(0, path.front());
  step();
  const int segments = static_cast<int>(path.size()) - 1;
  if (segments > 0) {
    // Segments get equal frames whatever their length: three points over 0.5 s make two segments
    // of 15 frames. Rounding is per segment, so 36 segments over 1 s take 2 frames each, 72 in
    // all.
    const int framesPerSegment = std::max(1, static_cast<int>(std::round(seconds * 60.f / static_cast<float>(segments))));
    for (int s = 0; s < segments; ++s) {
      // Starts at 1 because the finger is already at path[s]; the last frame has t = 1 and lands
      // exactly on the next point.
      for (int f = 1; f <= framesPerSegment; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(framesPerSegment);
        touchMove(0, path[s] + (path[s + 1] - path[s]) * t);
        step();
      }
    }
  }
  touchEnd(0, path.back());
  step();
}

bool GameHarness::dragNode(const std::string& name, const engine::Vec2& to, float seconds) {
  engine::Node* node = findNode(name);
  if (!node) {
    return false;
  }
  drag({worldPoint(node), to}, seconds);
  return true;
}

void GameHarness::circle(const engine::Vec2& centre, float radius, float turns, float seconds) {
  // One turn gives 36 segments of 10 degrees and 37 points, the last back at the start. Small arcs
  // still get 8 segments.
  const int points = std::max(8, static_cast<int>(std::ceil(36.f * turns)));
  std::vector<engine::Vec2> path;
  path.reserve(points + 1);
  for (int i = 0; i <= points; ++i) {
    const float angle = 2.f * static_cast<float>(M_PI) * turns * static_cast<float>(i) / static_cast<float>(points);
    path.push_back(centre + engine::Vec2(std::cos(angle), std::sin(angle)) * radius);
  }
  drag(path, seconds);
}

bool GameHarness::circleUntil(const engine::Vec2& centre, float radius, const std::function<bool()>& done,
                              float maxTurns) {
  constexpr int kStepsPerTurn = 36;
  const auto pointAt = [&](int i) {
    const float angle = 2.f * static_cast<float>(M_PI) * static_cast<float>(i) / kStepsPerTurn;
    return centre + engine::Vec2(std::cos(angle), std::sin(angle)) * radius;
  };
  touchBegin(0, pointAt(0));
  step();
  const int steps = static_cast<int>(std::ceil(maxTurns * kStepsPerTurn));
  int i = 1;
  // Tested once with the finger just down, so a condition that already holds causes no move.
  bool held = done();
  for (; i <= steps && !held; ++i) {
    touchMove(0, pointAt(i));
    step();
    held = done();
  }
  // i is one past the last point touched: if move 5 satisfies the condition, i is 6 and the finger
  // lifts at point 5. With no moves it lifts at point 0.
  touchEnd(0, pointAt(i - 1));
  step();
  return held;
}

bool GameHarness::wasSoundAsked(const std::string& key) const {
  for (const SoundAsked& sound : soundsAsked_) {
    if (sound.key == key) {
      return true;
    }
  }
  return false;
}

// lastSwitchSeen_ is kept, so a switch still in progress is not noted a second time.
void GameHarness::clearAsked() {
  scenesAsked_.clear();
  soundsAsked_.clear();
}

namespace {

bool isNamed(const nlohmann::json& node, const std::string& name) {
  if (!node.is_object()) return false;
  // Both spellings of the key are accepted, and a value that is not a string is passed over.
  for (const char* key : {"Name", "name"}) {
    auto found = node.find(key);
    if (found != node.end() && found->is_string() && found->get<std::string>() == name) return true;
  }
  return false;
}

}  // namespace

bool GameHarness::useEditedDocument(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
  std::ifstream in(std::filesystem::path(POMEL_PACK_DIR) / file);
  // Parsing without exceptions turns a missing or malformed file into a discarded value. The
  // source is always the pack, so a second edit of the same file starts afresh and replaces the
  // first.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) return false;
  if (edit) edit(document);
  return useFileText(file, document.dump());
}

bool GameHarness::useFileText(const std::string& file, const std::string& text) {
  const std::string folder = scratchFolder("documents");
  const std::filesystem::path out = std::filesystem::path(folder) / file;
  std::filesystem::create_directories(out.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // search paths change.
  std::ofstream(out) << text;
  ResourceFolders::use(folder, POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
  return true;
}

bool GameHarness::useCutFile(const std::string& file) {
  std::ifstream in(std::filesystem::path(POMEL_PACK_DIR) / file, std::ios::binary);
  if (!in) {
    return false;
  }
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Integer division rounds down: 1001 bytes leave 500.
  return useFileText(file, whole.substr(0, whole.size() / 2));
}

int GameHarness::removeDocumentNode(nlohmann::json& document, const std::string& name) {
  int removed = 0;
  if (document.is_array()) {
    for (auto it = document.begin(); it != document.end();) {
      if (isNamed(*it, name)) {
        // erase returns the element after the removed one, so the iterator must not advance here.
        // The node's children go with it and are not counted.
        it = document.erase(it);
        ++removed;
      } else {
        removed += removeDocumentNode(*it, name);
        ++it;
      }
    }
  } else if (document.is_object()) {
    for (auto& item : document.items()) removed += removeDocumentNode(item.value(), name);
  }
  return removed;
}

// The pointer leads into the caller's document, so it lasts only until the containing array or
// object is changed or destroyed.
nlohmann::json* GameHarness::documentNode(nlohmann::json& document, const std::string& name) {
  if (isNamed(document, name)) return &document;
  if (document.is_array() || document.is_object()) {
    for (auto& child : document) {
      if (nlohmann::json* found = documentNode(child, name)) return found;
    }
  }
  return nullptr;
}

bool GameHarness::hasSavedKey(const std::string& key) const { return engine::UserDefault::getInstance()->hasKey(key); }

int GameHarness::savedInt(const std::string& key, int defaultValue) const {
  return engine::UserDefault::getInstance()->getIntegerForKey(key, defaultValue);
}

bool GameHarness::savedBool(const std::string& key, bool defaultValue) const {
  return engine::UserDefault::getInstance()->getBoolForKey(key, defaultValue);
}

std::string GameHarness::savedString(const std::string& key, const std::string& defaultValue) const {
  return engine::UserDefault::getInstance()->getStringForKey(key, defaultValue);
}

}  // namespace test_support
