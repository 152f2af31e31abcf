#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "shell/GameNumber.h"
#include "shell/PLoader.h"
#include "shell/ZOrder.h"

namespace engine {
class CallFunc;
class LayerColor;
class Node;
}  // namespace engine

class KuPopupMenu;
class KuSnapshotLayer;
class ParticleSystemQuadEx;
class VoButton;
class VoLayerJson;
class VoScrollLayer;
class VoSprite;

// The praise of a stage. The numbers are those the grading tables and the points of every dish
// are written in, so they stay as they are.
namespace ScoreKind {
enum Type : int { Perfect = 0, Great = 1, Good = 2, Ok = 3 };
}
using SCORE_TYPE = ScoreKind::Type;

// The game's debug switch: while on, every scene built shows the "Restart" and "Show Menu" debug
// buttons, and the restaurant's more-games button opens the developer's test menu. Off in the game.
extern bool DEBUG_APP;

// The base of every game scene: the layer the loading screen puts into a new engine scene. It
// gives each scene the same frame (the playable area, white bars beside it on wide screens, a top
// and a bottom layer for buttons that make room for the banner), the scene's layout document, the
// back and next buttons, the restaurant's popup menu, the photo preview and information dialog,
// the grade labels, particle bursts, the hint finger, the pop-in queue, the side boards, and
// delayed calls tied to the scene. On entrance it starts the music of its game number and sends
// its analytics event; on leaving it records its number as the scene left last.
//
// A scene overrides getGameNumber, its init (calling PBase::init first, then initSceneJson with
// its document) and usually the entry and exit hooks (calling the base first); many override
// onNextButtonClick. It names its document once, in a static kLayoutDocument (a static
// asyncLoadSceneResource adds any other preloads), and registers itself with one line in its
// source, `const PBase::Registration<P051> s_loader(GAME_P051);`, which makes it through
// createScene.
class PBase : public VoLayer {
 public:
  // Depths of the scene's own children.
  static constexpr int kSceneJsonZOrder = ZOrder::PBase::kSceneJson;
  static constexpr int kUiLayerZOrder = ZOrder::PBase::kUiLayer;
  // The age rating badge of the story and the restaurant.
  static constexpr int kAgeBadgeZOrder = ZOrder::PBase::kAgeBadge;
  static constexpr int kAdsBannerZOrder = ZOrder::PBase::kAdsBanner;
  static constexpr int kSnapshotZOrder = ZOrder::PBase::kSnapshot;
  static constexpr int kParticleZOrder = ZOrder::kOverPopups;
  static constexpr int kSideBarZOrder = ZOrder::kOverPopups;
  static constexpr int kScoreZOrder = ZOrder::kFront;
  // The document holding the grade labels every scene builds.
  static constexpr const char* kScoreDocument = "game/json/common.json";
  // Depths inside the UI layers and the layout document.
  static constexpr int kButtonZOrder = ZOrder::PBase::kButton;
  static constexpr int kPhotoButtonZOrder = ZOrder::PBase::kPhotoButton;
  static constexpr int kFingerZOrder = ZOrder::kFront;
  // Action tags of the banner check and of the banner slides.
  static constexpr int kBannerCheckTag = 2547;
  static constexpr int kBannerMoveTag = 2548;
  // Tag of every delayed call the scene asks for.
  static constexpr int kDelayCallTag = 2549;

  PBase();
  ~PBase() override;

  // ----- making and registering a scene -----
  // How every scene is made: built from the arguments (a scene that serves several numbers takes
  // its number here), the switch's data stored, then initialised, so that the base's initialisation
  // already sees both. A scene whose initialisation fails is not handed out at all (the autorelease
  // pool frees it): the switch shows its stand-in rather than a half-built scene.
  template <typename Scene, typename... Args>
  static Scene* createScene(void* data, Args&&... args) {
    Scene* scene = new Scene(std::forward<Args>(args)...);
    scene->sceneData = data;
    if constexpr (requires { Scene::kLayoutDocument; }) static_cast<PBase*>(scene)->layoutDocument_ = Scene::kLayoutDocument;
    scene->autorelease();
    return static_cast<PBase*>(scene)->init() ? scene : nullptr;
  }
  // The registry's create function of a scene class; values after the class are its constructor's
  // arguments.
  template <typename Scene, auto... Args>
  static engine::Node* createSceneNode(void* data) {
    return createScene<Scene>(data, Args...);
  }
  // What the loading screen preloads for a scene class: the layout document it builds, then
  // whatever else the class's own asyncLoadSceneResource asks for, when it has one.
  template <typename Scene>
  static void preloadScene() {
    if constexpr (requires { Scene::kLayoutDocument; }) preloadLayoutDocument(Scene::kLayoutDocument);
    if constexpr (requires { Scene::asyncLoadSceneResource(); }) Scene::asyncLoadSceneResource();
  }
  // A scene's record in the registry under its number, made by createScene and preloaded by
  // preloadScene.
  template <typename Scene, auto... Args>
  class Registration : public PLoader {
   public:
    explicit Registration(GameNumber number)
        : PLoader(number, &createSceneNode<Scene, Args...>, &preloadScene<Scene>) {}
  };

  // ----- life cycle -----
  // The frame of every scene; false (and nothing else) when the layer cannot be made.
  bool init() override;
  void onEnter() override;
  // Timer start, analytics, banner, music; unused skeleton data and cached textures go 0.1 s later.
  void onEnterTransitionDidFinish() override;
  // Records the game number as the scene left last and hides the banner.
  void onExit() override;

  virtual GameNumber getGameNumber() = 0;
  // The layout document the scene class names in its kLayoutDocument, the one preloadScene
  // preloaded; "" for a scene that names none.
  virtual const char* getLayoutDocument() const { return layoutDocument_; }
  // Builds the scene's layout document at the centre of the window; only the first call that
  // succeeds does so. A document that cannot be built leaves the scene empty, and sceneJson null.
  virtual void initSceneJson(const char* file);
  // The layout document initSceneJson could not build; "" when it built or none was asked for.
  // Such a scene has nothing to play: the switch shows the stand-in page in its place.
  const std::string& getUnbuiltDocument() const { return unbuiltDocument_; }
  // The layout document a scene last could not build, kept after the scene is gone (a scene
  // whose create function gives up on it returns no scene to ask); "" once forgotten.
  static const std::string& lastUnbuiltDocument();
  static void forgetUnbuiltDocument();

  // ----- delayed calls -----
  // Calls the function once, `seconds` from now, as an action of this scene: it never runs after
  // the scene is gone (its actions die with it), nor while the scene is paused.
  void delayExecute(float seconds, const std::function<void()>& function);

  // ----- music, banner, analytics, timers -----
  virtual void playGameBgMusic();
  virtual void showGameAds();
  virtual void initAdsBanner();
  // Follows the banner: slides the backdrop and the top (or bottom) UI layer over `duration`.
  void refreshAdBanner(float duration);
  void changeAdsTop();
  void changeAdsBottom();
  int64_t getCostMillisecond();
  float getCostSecond();
  float getCostMinute();
  std::string getGameName();
  // Every dish step and the three mini-games.
  bool isGameP001ToP013();
  std::string getGameInKey();
  std::string getGameBackKey();
  void setGameUmengIn();
  void setGameUmengBack();
  void showDishes();

  // ----- standard buttons and popup menu -----
  void initBackButton();
  virtual void hideBackButton();
  virtual void onBackButtonClick(engine::Node* node, VoTouchEvent* event);
  virtual void onBackYesClick(engine::Node* node, VoTouchEvent* event);
  virtual void onBackNoClick(engine::Node* node, VoTouchEvent* event);
  // Each call makes a new, hidden and disabled next button; the field keeps the last one.
  void initNextButton();
  // Pops the next button in, enabled at the end with its hint; nothing while it is visible.
  void showNextButton();
  // Fades it out, disabled at once; nothing while it is hidden or hiding.
  void hideNextButton();
  // The base hides the next button; scenes go on from here.
  virtual void onNextButtonClick();
  void playNextTip(float delay);
  void stopNextTip();
  void addNextButtonTip();
  void removeNextButtonTip();
  void updateNextButtonPosition(const engine::Vec2& offset);
  bool onNextButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onNextButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onNextButtonTouchEnded(engine::Node* node, VoTouchEvent* event);

  virtual void initPopupMenu();
  virtual void onPopupMenuClick(engine::Node* node, VoTouchEvent* event);
  void showPopupMenu();
  void hidePopupMenu(engine::CallFunc* end);
  void setPopupMenuEnable(bool enabled);
  void setPopupMenuVisible(bool visible);
  virtual void initOnlySnapshotMenu();
  void showPopupMenu2();
  void hidePopupMenu2(engine::CallFunc* end);
  void setPopupMenu2Enable(bool enabled);

  // A camera button beside the next button (at it for (0, 0)).
  void initPhotoButton(const engine::Vec2& position);
  void showPhotoButton();
  void hidePhotoButton();
  virtual void onClickPhotoButton(engine::Node* node, VoTouchEvent* event);

  // Adds the two debug buttons while DEBUG_APP is on.
  void initWin32ResetButton();
  void initTestGameButton();
  void onClickTestGameButton(engine::Node* node, VoTouchEvent* event);

  // ----- grade labels, particles, finger hint, pop-in queue, side boards -----
  void initScore();
  // Shows the grade label at a point of the scene, rising and fading over 1.2 s, then the end
  // action; a type above 3 shows nothing.
  void showScore(SCORE_TYPE type, const engine::Vec2& position, engine::CallFunc* end = nullptr);

  // Bursts beside the node (the layout document where a null node is allowed), on top of it;
  // null when the particle list cannot be loaded or there is nothing to put it beside.
  ParticleSystemQuadEx* playParticle(engine::Node* node, const char* name, const engine::Vec2& offset);
  ParticleSystemQuadEx* playStepParticle(engine::Node* node, const engine::Vec2& offset);
  ParticleSystemQuadEx* playEndParticle(engine::Node* node, const engine::Vec2& offset);
  ParticleSystemQuadEx* playFinishParticle(engine::Node* node, const engine::Vec2& offset);
  ParticleSystemQuadEx* playSmallStepParticle1(engine::Node* node, const engine::Vec2& offset, bool sound);
  ParticleSystemQuadEx* playSmallStepParticle2(engine::Node* node, const engine::Vec2& offset);
  // The same after a delay, as an action of the node (or the layout document); removing it first
  // cancels the burst.
  void playParticle(float delay, engine::Node* node, const char* name, const engine::Vec2& offset);
  void playStepParticle(float delay, engine::Node* node, const engine::Vec2& offset);
  void playEndParticle(float delay, engine::Node* node, const engine::Vec2& offset);
  // Three bursts at each lower corner of the playable area; the offset is not used.
  void playFinishParticle(float delay, engine::Node* node, const engine::Vec2& offset);
  void playSmallStepParticle1(float delay, engine::Node* node, const engine::Vec2& offset);
  void playSmallStepParticle2(float delay, engine::Node* node, const engine::Vec2& offset);

  // The hint finger, in the layout document's space; made on the first hint.
  void initFingerTip();
  void playFingerTip(const engine::Vec2& from, const engine::Vec2& to, float delay, float pause, bool loop,
                     int count, float speed);
  void playFingerTipRound(const engine::Vec2& from, const engine::Vec2& to, float delay, float pause,
                          bool loop, int count, float speed);
  void stopFingerTip();

  // Nodes that pop in one after another: each order step waits 0.3 s (its sound 0.25 s).
  void pushPopNodeToList(engine::Node* node, int order);
  // Pops every listed node in; the callback runs when the last listed one is complete.
  void showPopNode(const std::function<void()>& callback);
  void showPopIn1(VoSprite* sprite, float delay, engine::CallFunc* end);

  // A board with a child "sidebar" is parked just outside the right edge of the playable area
  // and slides in flush with it.
  void initBoardLayer(VoLayer* board);
  void moveBoardLayerIn(VoLayer* board, float delay, float duration, engine::CallFunc* end);
  void moveBoardLayerOut(VoLayer* board, float delay, float duration, engine::CallFunc* end);
  // Slides the list's content to the end of its range.
  void MadeScrollToLimitPosition(VoScrollLayer* list, engine::CallFunc* end, float duration);

  // ----- photo and information dialog -----
  virtual void initSnapshot();
  // Takes the scene (or shows the picture file) with the app icon in its corner and previews it.
  virtual void showSnapshot(const char* picture);
  virtual void onSnapshotClick(engine::Node* node, VoTouchEvent* event);
  virtual void onSnapshotBefore();
  virtual void onSnapshotAfter();
  virtual void onSnapshotClosed();
  virtual void showInfoDialog();
  // The information dialog (contact, rating) over the running scene, centred in the window; it
  // removes itself when closed and the back key closes it. Shared with the restaurant's toolbar.
  static void openInfoDialog();
  static void onInfoDialogClick(engine::Node* node, VoTouchEvent* event);

  // ----- fields -----
  void* sceneData = nullptr;
  engine::Size winSize;
  engine::Size visibleSize;
  engine::Rect visibleRect;
  engine::Vec2 visibleOrigin;
  VoLayer* uiTopLayer = nullptr;
  VoLayer* uiBottomLayer = nullptr;
  VoLayerJson* sceneJson = nullptr;
  KuPopupMenu* popupMenu = nullptr;
  VoButton* snapshotButton = nullptr;
  KuSnapshotLayer* snapshotLayer = nullptr;
  engine::LayerColor* adsBannerBack = nullptr;
  bool adsBannerShown = false;
  VoButton* photoButton = nullptr;
  VoSprite* backButton = nullptr;
  int64_t enterTime = 0;
  VoSprite* nextButton = nullptr;
  VoSprite* fingerTip = nullptr;
  VoLayerJson* scoreJson = nullptr;
  float perfectScale = 0.f;
  float greatScale = 0.f;
  float goodScale = 0.f;
  float okScale = 0.f;
  std::vector<std::pair<engine::Node*, int>> popNodeList;

 private:
  // Hands a layout document to the background preloader.
  static void preloadLayoutDocument(const char* file);

  std::string unbuiltDocument_;
  const char* layoutDocument_ = "";
};
