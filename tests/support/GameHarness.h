#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Types.h"
#include "engine/testing/TestHarness.h"
#include "shell/GameNumber.h"
#include "shell/PBase.h"

class GameApplication;
class Loading;
class PLoader;

namespace engine {
class Node;
}

namespace test_support {

// Puts another record in the registry under a number for as long as it lives, then the one
// that was there before: a test scene under a real number, or a stand-in for a neighbour scene.
class ScopedSceneRegistration {
 public:
  ScopedSceneRegistration(GameNumber number, engine::Node* (*create)(void*), void (*preload)());
  ~ScopedSceneRegistration();
  ScopedSceneRegistration(const ScopedSceneRegistration&) = delete;
  ScopedSceneRegistration& operator=(const ScopedSceneRegistration&) = delete;

 private:
  GameNumber number_;
  std::unique_ptr<PLoader> record_;
  PLoader* previous_ = nullptr;
};

// An empty scene under a number, for a neighbour a test leaves to (register it with a
// ScopedSceneRegistration{number, &StandInScene<number>::create, &StandInScene<number>::preload}).
template <GameNumber Number>
class StandInScene : public PBase {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<StandInScene>(data); }
  static void preload() {}
  GameNumber getGameNumber() override { return Number; }
};

// A scene switch the game asked for, and when (clock milliseconds of the frame it was seen in).
struct SceneAsked {
  GameNumber number;
  int64_t atMilliseconds;
};

// A sound key the game asked the sound controller to play, refused or not, and when.
struct SoundAsked {
  std::string key;
  int64_t atMilliseconds;
};

// Boots the game headless for a scene test: the engine's harness with the game's own screen
// set-up (design 1363 x 768, the policy for the frame's shape, the scale factors), Chinese with
// its folder first, the placeholder pack on the search paths, a fresh settings store and fresh
// save data. Scenes are entered only through the real switch. Every frame it steps it notes the
// switches and the sounds the game asked for. World points are design points, which is what the
// fingers take.
class GameHarness : public engine::TestHarness {
 public:
  struct Options {
    engine::Size frameSize{1363.f, 768.f};
    // Run the game's own launch (splash, story, ...) instead of starting on an empty scene.
    bool launch = false;
    // Draw for real (headless GL), for scenes that read their pictures' pixels; see hasGraphics.
    bool graphics = false;
  };

  GameHarness();
  explicit GameHarness(const Options& options);
  ~GameHarness() override;
  void tearDown() override;

  // --- frames; use these rather than the engine harness's, which note nothing ---
  void step(int frames = 1, float dt = 1.f / 60.f);
  void stepSeconds(float seconds, float dt = 1.f / 60.f);
  // Steps until `done` holds (checked after every frame); false when the time ran out.
  bool stepUntil(const std::function<bool()>& done, float timeoutSeconds = 30.f, float dt = 1.f / 60.f);
  // The clock now, in milliseconds.
  int64_t now() const;

  // --- scenes ---
  // Asks the real switch for the scene and steps until it runs with its fade ended; its root
  // node (the registered create function's node), or null when the switch refused or timed out.
  engine::Node* enterScene(GameNumber number, void* data = nullptr, float timeoutSeconds = 30.f);
  // Steps until a scene of that number runs with its fade ended (after the game asked for it).
  engine::Node* waitForScene(GameNumber number, float timeoutSeconds = 30.f);
  // The running scene's root node (the first child of the engine scene); null during a fade.
  engine::Node* sceneRoot() const;
  template <typename T>
  T* sceneAs() const {
    return dynamic_cast<T*>(sceneRoot());
  }
  // The game number of the running scene's root; GAME_NONE when it has none.
  GameNumber runningGameNumber() const;
  // The switches asked for since the harness started (or since clearAsked).
  const std::vector<SceneAsked>& scenesAsked() const { return scenesAsked_; }
  // The last switch asked for; GAME_NONE when none was.
  GameNumber lastSceneAsked() const;

  // --- nodes ---
  // The first node of that name, depth first, in the running scene (or under `under`).
  engine::Node* findNode(const std::string& name, engine::Node* under = nullptr) const;
  // The centre of the node's box in world (design) coordinates; its position when it has no size.
  static engine::Vec2 worldPoint(engine::Node* node);
  // The same for the named node; (-1, -1) when there is none.
  engine::Vec2 worldPoint(const std::string& name) const;

  // --- fingers (finger id 0) ---
  void tapAt(const engine::Vec2& point);
  // Taps the named node at its world point; false when there is none.
  bool tapNode(const std::string& name);
  // Down at the first point, moves through the others over `seconds`, up at the last.
  void drag(const std::vector<engine::Vec2>& path, float seconds = 0.5f);
  // Drags the named node to a world point; false when there is none.
  bool dragNode(const std::string& name, const engine::Vec2& to, float seconds = 0.5f);
  // A finger going round a circle `turns` times, starting on its right.
  void circle(const engine::Vec2& centre, float radius, float turns = 1.f, float seconds = 1.f);
  // A finger going round the circle, in steps of 10 degrees a frame, until
  // `done` holds (checked after every frame) or `maxTurns` are gone; then up. Whether it held.
  bool circleUntil(const engine::Vec2& centre, float radius, const std::function<bool()>& done, float maxTurns);

  // --- sounds ---
  const std::vector<SoundAsked>& soundsAsked() const { return soundsAsked_; }
  bool wasSoundAsked(const std::string& key) const;
  // Forgets the switches and sounds noted so far.
  void clearAsked();

  // --- documents ---
  // Puts a copy of the pack's document, changed by `edit`, ahead of the pack for the rest of the
  // harness's life (in a scratch folder of the running test): a scene on a document that lacks a
  // node or has other sizes. False when the document cannot be read or written.
  bool useEditedDocument(const std::string& file, const std::function<void(nlohmann::json&)>& edit);
  // Puts a file of that text ahead of the pack's, in the same scratch folder: a document that is
  // not a document at all.
  bool useFileText(const std::string& file, const std::string& text);
  // Puts the first half of the pack's file ahead of it, as a broken copy leaves it. False when
  // the pack has no such file.
  bool useCutFile(const std::string& file);
  // Takes every node of that name out of a layout document; how many went.
  static int removeDocumentNode(nlohmann::json& document, const std::string& name);
  // The first node of that name in a layout document, depth first; null when there is none.
  static nlohmann::json* documentNode(nlohmann::json& document, const std::string& name);

  // Whether the frames draw: asked for in the options and GL came up.
  bool hasGraphics() const { return graphics_; }

  // The game's application, when the harness launched it.
  GameApplication* application() const { return application_.get(); }

  // --- saved keys of the settings store ---
  bool hasSavedKey(const std::string& key) const;
  int savedInt(const std::string& key, int defaultValue = 0) const;
  bool savedBool(const std::string& key, bool defaultValue = false) const;
  std::string savedString(const std::string& key, const std::string& defaultValue = "") const;

 private:
  void bootGame(const Options& options);
  void noteFrame();

  std::unique_ptr<GameApplication> application_;
  std::vector<SceneAsked> scenesAsked_;
  std::vector<SoundAsked> soundsAsked_;
  Loading* lastSwitchSeen_ = nullptr;
  std::string storeFile_;
  bool tornDown_ = false;
  bool graphics_ = false;
};

}  // namespace test_support
