#pragma once

#include "engine/base/Types.h"
#include "scenes/records/DishGrading.h"
#include "shell/GameSaveData.h"
#include "shell/PBase.h"

namespace engine {
class Label;
class ProgressTimer;
class Sequence;
}  // namespace engine

class Food;
class VoButton;
class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

// The end of every dish: the finished dish on its plate, applause, then the result panel sliding
// in with the grade's stars, the seal, the notice of a new recipe variant and the chef's level
// bar filling with the experience earned; the camera and OK come last, and OK is the only way
// out (no back button, no back key). The plate under the dish can be changed by tapping it.
//
// The grade, the seal, the level-up flag and the new items are decided and stored while the
// scene is built; level and experience when the level panel starts; the game counter and the
// departure on OK. The rules are DishGrading's.
class P021 : public PBase {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p021_finish.json";
  // The plates a tap cycles through.
  static constexpr int kPlateCount = GameSaveData::kPlateCount;

  ~P021() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  bool init() override;
  GameNumber getGameNumber() override { return GAME_P021; }
  void initSceneJson(const char* file) override;

  bool onSceneTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onSceneWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onSceneTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onPlateClicked(engine::Node* node, VoTouchEvent* event);
  void onCameraBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onOkBtnClicked(engine::Node* node, VoTouchEvent* event);

  // The steps of the run, each started by the one before.
  void gradeRunInAction();
  void showStar();
  void showSeal();
  void showNew();
  void showLevelLayer();
  void showButtons();
  // Slides the panel out upward; nothing in the run calls it.
  void gradeRunOutAction();

  // What the run has reached, for the ones who watch it.
  bool isRunInDone() const { return runInDone_; }
  int getPlateNumber() const { return plateNumber_; }
  engine::ProgressTimer* getLevelBar() const { return levelBar_; }

 protected:
  P021() = default;
  friend class PBase;
  // The layout document the scene is built from.

 private:
  void initShowLayer();
  void initGradeLayer();
  void initLevelLayer();
  // The dish of the save data on its marker, over the plate it wants.
  void placeDish(Food* food);
  // The level bar's run after its wait: within the level, up to the top level, or through a
  // level-up into the next level; the buttons come at its end.
  engine::Sequence* barRun(const DishGrading::Chef& chef, float start);
  void playLevelUpEffect(int newLevel);
  // The dish's analytics key, "" when the running dish has none.
  static std::string umengName();

  engine::Vec2 showLayerTarget_;
  VoSprite* plate_ = nullptr;
  VoLayer* showLayer_ = nullptr;
  bool runInDone_ = false;
  int grade_ = 0;
  VoLayer* uiLayer_ = nullptr;
  engine::ProgressTimer* levelBar_ = nullptr;
  VoSkeletonAnimation* newSkeleton_ = nullptr;
  VoSprite* seal_ = nullptr;
  VoLayer* portraitLayer_ = nullptr;
  VoButton* cameraButton_ = nullptr;
  VoButton* okButton_ = nullptr;
  int expGain_ = 50;

  // The seat of the order (-1 when none, as for a dish practised from the recipe book) and the
  // plate shown under the dish.
  int seat_ = -1;
  int plateNumber_ = 1;
  int sealNumber_ = 1;
  engine::Label* levelLabel_ = nullptr;
  engine::Label* levelTitle_ = nullptr;
  bool buttonsShown_ = false;
  bool leaving_ = false;
};
