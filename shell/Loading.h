#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "framework/VoLayer.h"
#include "shell/GameNumber.h"

namespace engine {
class EventListenerCustom;
class LayerColor;
}  // namespace engine

class VoLayerJson;
class VoSkeletonAnimation;

// True while the opening story is the scene being left; the loading screen then offers no
// cross-promotion. Set by the story's layout build, cleared by every other scene's.
extern bool g_isHomeGoTo;
// Set by the popup menu's home item, cleared by the restaurant's start button; withholds the
// loading screen's interstitials.
extern bool g_isGoToHome;

// The loading screen, and the one road from a scene to the next: silences the old scene, fades
// through black to a loading screen of the target's type, frees the old scene's caches,
// preloads the target's documents in the background, creates the target through the scene
// registry and fades into it. While it runs the back key is off and every touch is swallowed.
class Loading : public VoLayer {
 public:
  enum Phase { PHASE_LOAD_NEXT_SCENE = 1 };
  enum LoadingType { LOADING_COOKING = 0, LOADING_CHARACTER = 1, LOADING_WHITE = 2 };

  // Starts the switch and returns the loading layer (its scene owns it). Refused, with a log
  // line and null, for a number without a registered scene and while another switch is under
  // way, so that a stale delayed call can never start a second loading screen.
  static Loading* gotoScene(GameNumber number, void* data);
  // The kind of loading screen a target gets.
  static LoadingType getLoadingType(GameNumber number);
  // Runs the build with every picture and skeleton it loads kept cached for the process when
  // unused, for what every switch shows again (the loading screens, the scene base's buttons):
  // the caches' purges on each switch would otherwise have them decoded anew each time.
  static void keepWhatBuildLoads(const std::function<void()>& build);
  // Whether a switch runs: from gotoScene until the fade into the new scene has ended.
  static bool isSwitching();
  // The loading layer of the switch under way, null when none runs.
  static Loading* current();

  ~Loading() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;

  // The loading work, in the order it runs.
  void startLoading();
  void doLoading();
  void releaseResources();
  void loadNextSceneResources();
  void loadNextSceneSound();
  engine::Node* createNextSceneNode();
  void createAndShowNextScene();
  void showNextScene(engine::Node* root);

  GameNumber getTarget() const { return target_; }
  LoadingType getType() const { return type_; }
  int getPreloadCount() const { return preloadCount_; }
  VoLayerJson* getLayout() const { return layout_; }

 private:
  static Loading* gotoPhase(GameNumber number, void* data, Phase phase);
  bool initWithTarget(GameNumber number, void* data, Phase phase);
  // The layout of the screen's type.
  void addLayout();
  void addCharacterLayout();
  void addSideBars();
  void onPreloadStarted();
  void onPreloadCompleted();
  void removePreloadListeners();

  GameNumber target_ = GAME_NONE;
  void* data_ = nullptr;
  Phase phase_ = PHASE_LOAD_NEXT_SCENE;
  LoadingType type_ = LOADING_CHARACTER;
  int64_t startTime_ = 0;
  int preloadCount_ = 0;
  engine::EventListenerCustom* startListener_ = nullptr;
  engine::EventListenerCustom* completeListener_ = nullptr;
  VoLayerJson* layout_ = nullptr;
  VoSkeletonAnimation* flower_ = nullptr;
  engine::Node* thingsLayer_ = nullptr;
  std::vector<engine::Node*> things_;
  int nextThing_ = 0;
  engine::LayerColor* whiteLayer_ = nullptr;
  // The preload function is running: its own completions must not create the target early.
  bool preloading_ = false;
  // The created target, held from its creation until it is handed to the director.
  engine::RefPtr<engine::Node> nextRoot_;
  // The target has been created; later notifications and calls must not build it again.
  bool created_ = false;
};
