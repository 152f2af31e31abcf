/*
 * Starts the director in a known state for one test, drives it frame by frame and puts it back
 * afterwards. Each constructor goes through boot, which picks the scratch store, clears what an
 * earlier test left, fixes the clock, random source and calendar, and only then installs the view.
 * Steps, touches and keys act on process-wide state, so two harnesses alive at once would share
 * one director, and the first torn down would reset it for both.
 */
#include "engine/testing/TestHarness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/TouchInput.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"

namespace engine {

TestHarness::TestHarness() { boot(Options()); }

TestHarness::TestHarness(const Options& options) { boot(options); }

TestHarness::TestHarness(const Size& frameSize, const Size& designSize, ResolutionPolicy policy) {
  Options options;
  options.frameSize = frameSize;
  options.designSize = designSize;
  options.policy = policy;
  boot(options);
}

// In a base destructor the derived part is already gone, so this reaches TestHarness::tearDown and
// no override; a subclass that needs its own must call it from its own destructor.
TestHarness::~TestHarness() { tearDown(); }

namespace {
std::string s_scratchStore;

void removeScratchStore() {
  // SQLite may keep a rollback journal, a write-ahead log and a shared-memory file beside the
  // database; a stale one must not meet a new database of the same name. Removing a file that does
  // not exist merely fails.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::remove((s_scratchStore + suffix).c_str());
  }
}

// Frames commit the settings store; a test must never open the player's own store. Each test
// process gets a store of its own in the scratch folder (POMEL_TEST_TMP, else the system's
// temporary folder), empty at its start and removed at its exit.
void useScratchSettingsStore() {
  // Only the first boot of the process picks the path and clears the file; later harnesses reuse
  // it, contents included.
  if (s_scratchStore.empty()) {
    const char* tmp = std::getenv("POMEL_TEST_TMP");
    std::error_code error;
    std::filesystem::path folder = tmp && *tmp ? std::filesystem::path(tmp)
                                               : std::filesystem::temp_directory_path(error) / "pomel-tests";
    std::filesystem::create_directories(folder, error);
    s_scratchStore = (folder / ("harness-settings-" + std::to_string(::getpid()) + ".sqlite")).string();
    removeScratchStore();
    // Registered before the store opens, so it runs after the store's own exit commit.
    std::atexit(removeScratchStore);
  }
  // A test that switched to another store is brought back here at the next boot.
  if (UserDefault::getStoreFile() != s_scratchStore) UserDefault::setStoreFile(s_scratchStore);
}
}  // namespace

void TestHarness::boot(const Options& options) {
  useScratchSettingsStore();
  Director* director = Director::getInstance();
  director->reset();
  TouchInput::reset();
  Clock::useManualTime(options.startMilliseconds);
  Random::seed(options.randomSeed);
  Clock::useFixedCalendar(options.calendarSeconds);
  GLView* view = GLView::create("test", options.frameSize);
  view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
  director->setOpenGLView(view);
  booted_ = true;
}

void TestHarness::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

void TestHarness::stepSeconds(float seconds, float dt) {
  if (dt <= 0.f) return;
  // Whole frames, rounded so that float noise neither drops nor adds one.
  int frames = static_cast<int>(seconds / dt + 0.5f);
  // For example, 0.005 s at 1/60 is 0.3 of a frame, which rounds to 0 and is raised to 1; zero or
  // negative seconds also run one frame.
  if (frames < 1) frames = 1;
  step(frames, dt);
}

namespace {
using TouchEntry = void (*)(int, const intptr_t[], const float[], const float[]);

void sendTouch(TouchEntry entry, int id, const Vec2& designPoint) {
  const intptr_t ids[1] = {static_cast<intptr_t>(id)};
  const float xs[1] = {designPoint.x};
  const float ys[1] = {designPoint.y};
  entry(1, ids, xs, ys);
}
}  // namespace

void TestHarness::touchBegin(int id, const Vec2& p) { sendTouch(&TouchInput::touchesBeginDesign, id, p); }
void TestHarness::touchMove(int id, const Vec2& p) { sendTouch(&TouchInput::touchesMoveDesign, id, p); }
void TestHarness::touchEnd(int id, const Vec2& p) { sendTouch(&TouchInput::touchesEndDesign, id, p); }
void TestHarness::touchCancel(int id, const Vec2& p) { sendTouch(&TouchInput::touchesCancelDesign, id, p); }

void TestHarness::tap(int id, const Vec2& designPoint) {
  touchBegin(id, designPoint);
  step(1);
  // No frame follows the release, so a test that waits for work done in a frame must step again.
  touchEnd(id, designPoint);
}

void TestHarness::pressBack() { pressKey(EventKeyboard::KeyCode::KEY_BACK); }

void TestHarness::pressKey(EventKeyboard::KeyCode key) {
  TouchInput::dispatchKey(key, true);
  TouchInput::dispatchKey(key, false);
}

Scene* TestHarness::runningScene() const { return Director::getInstance()->getRunningScene(); }

GLView* TestHarness::view() const { return Director::getInstance()->getOpenGLView(); }

void TestHarness::tearDown() {
  // Makes a second call harmless: an explicit tearDown followed by the destructor resets once.
  if (!booted_) return;
  booted_ = false;
  TouchInput::reset();
  Director::getInstance()->reset();
  Clock::useRealTime();
  Clock::useSystemCalendar();
}

}  // namespace engine
