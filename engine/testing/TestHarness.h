#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/GLView.h"

namespace engine {

class Scene;

// Boots the director headless for a test: a GL view of a given frame size and design
// resolution, the clock in manual time (from 10,000 ms), the random source seeded. Frames are
// stepped with a fixed dt; fingers and keys go in through the same input path as the platform's.
// Until a renderer installs the director's draw hook, frames visit without drawing. The
// settings store is a scratch file of the test process (in POMEL_TEST_TMP, else the system's
// temporary folder), so that frames never open the player's own store; tests may set another.
// The destructor (or tearDown) puts the director back to a fresh state for the next test.
class TestHarness {
 public:
  struct Options {
    Size frameSize{1363.f, 768.f};
    Size designSize{1363.f, 768.f};
    ResolutionPolicy policy = ResolutionPolicy::NO_BORDER;
    int64_t startMilliseconds = 10000;
    uint32_t randomSeed = 1;
    // The wall calendar the frames see (seconds since 1970). The game reseeds its random source
    // from the calendar when it first plays a sound, so a real calendar would make each run draw
    // differently; fixed, runs repeat. Restored to the system's at tearDown.
    int64_t calendarSeconds = 1767225600;
  };

  TestHarness();
  explicit TestHarness(const Options& options);
  TestHarness(const Size& frameSize, const Size& designSize, ResolutionPolicy policy);
  virtual ~TestHarness();
  TestHarness(const TestHarness&) = delete;
  TestHarness& operator=(const TestHarness&) = delete;

  // Runs `frames` frames of `dt` seconds each.
  void step(int frames = 1, float dt = 1.f / 60.f);
  // Runs frames of `dt` until `seconds` have passed (at least one frame).
  void stepSeconds(float seconds, float dt = 1.f / 60.f);

  // A finger, known by `id`, at a point in design coordinates; several may be down at once.
  void touchBegin(int id, const Vec2& designPoint);
  void touchMove(int id, const Vec2& designPoint);
  void touchEnd(int id, const Vec2& designPoint);
  void touchCancel(int id, const Vec2& designPoint);
  // A whole tap: down and up at one point, with a frame in between.
  void tap(int id, const Vec2& designPoint);

  // The back key going down and up.
  void pressBack();
  void pressKey(EventKeyboard::KeyCode key);

  // The director's running scene (after the scene switches of the frames stepped so far).
  Scene* runningScene() const;
  GLView* view() const;

  // Resets the director, the touch input and the clock; the destructor calls it.
  virtual void tearDown();

 private:
  void boot(const Options& options);
  bool booted_ = false;
};

}  // namespace engine
