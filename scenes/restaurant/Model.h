#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "scenes/restaurant/FigureCompletion.h"
#include "scenes/restaurant/GuestPhase.h"
#include "scenes/restaurant/ModelBubbles.h"
#include "scenes/restaurant/ModelMeal.h"
#include "scenes/restaurant/ModelTouch.h"
#include "scenes/restaurant/SeatOverlay.h"
#include "shell/SceneFlow.h"

class ThinkBubble;
class VoLayerJson;
class VoSkeletonAnimation;
class ModelOwner;

// A character of the restaurant: one of the seven guests, built from its layout document, or
// one of the two chefs, built from the chefs' skeleton with the chef's skin. It carries the
// guest's place on the order road (wait spot, seat, wished and served dish, heart, leaving),
// plays the animations of that road (idle, walk, hello, sit, eat bite by bite, leave), shows the
// character's thought bubble, and turns taps on the figure and its bubbles into calls to the
// scene that owns it (a ModelOwner handed to setOwned). The model never changes its order
// properties itself: the owner does. The served dish, the bubble and the seated overlay are parts
// of their own, and so are the taps on the figure.
//
// Skeleton tracks: 0 idle, walk, the seated idles (and every animation of the seated overlay);
// 1 the happy start of a meal and "aniStop"; 2 the bites and the hello; 3 the full animation;
// 10 the leave animation. The figure has one completion listener at a time, so each operation
// that waits for its animations replaces what the previous one waited for.
class Model : public VoLayer {
 public:
  // Guests 0 to 6 (alien, grandpa, mermaid, seagull, sister, smurf, uncle); 8 the girl chef,
  // 9 the boy chef.
  static constexpr int kGirlChef = 8;
  static constexpr int kBoyChef = 9;
  // The chefs' skeleton, its ".json" and ".atlas" files without the extension.
  static constexpr const char* kChefSkeleton = "game/skeleton/MC/MC";

  // The character of that number; null, with a log line, for another number or when its
  // document or skeleton cannot be built.
  static Model* create(int modelNO);
  // The figure alone from the skeleton pairs 0 to 10 (the second one of the pair, hidden, for
  // a front layer); no touch handling.
  static Model* create(int modelNO, bool frontLayer);

  // ----- properties -----
  // The skeleton the figure was built from (chefs and the skeleton pairs); empty for guests
  // built from a document.
  virtual const std::string& getModelName() const { return modelName_; }
  virtual void setModelName(const std::string& name) { modelName_ = name; }
  virtual VoSkeletonAnimation* getSkeleton() const { return skeleton_.get(); }
  virtual void setSkeleton(VoSkeletonAnimation* skeleton);
  virtual int getModelNO() const { return modelNO_; }
  virtual void setModelNO(int modelNO) { modelNO_ = modelNO; }
  virtual int getWaitIndex() const { return waitIndex_; }
  virtual void setWaitIndex(int index) { waitIndex_ = index; }
  virtual int getEatIndex() const { return eatIndex_; }
  virtual void setEatIndex(int index) { eatIndex_ = index; }
  virtual int getWantedFood() const { return wantedFood_; }
  virtual void setWantedFood(int dish) { wantedFood_ = dish; }
  virtual int getFinishFood() const { return finishFood_; }
  virtual void setFinishFood(int dish) { finishFood_ = dish; }
  virtual bool getIsLeft() const { return isLeft_; }
  virtual void setIsLeft(bool left) { isLeft_ = left; }
  // The heart the guest dropped; not held.
  virtual VoSkeletonAnimation* getHeart() const { return heart_; }
  virtual void setHeart(VoSkeletonAnimation* heart) { heart_ = heart; }
  // The scene the model calls back; not held. Only an owner that is a ModelOwner is called.
  virtual engine::Node* getOwned() const { return owned_; }
  virtual void setOwned(engine::Node* owner) { owned_ = owner; }
  virtual bool getIsLeaving() const { return isLeaving_; }
  virtual void setIsLeaving(bool leaving) { isLeaving_ = leaving; }
  // Where the guest stands on its road; the restaurant moves it on.
  GuestPhase getPhase() const { return phase_; }
  void setPhase(GuestPhase phase) { phase_ = phase; }

  // ----- animations -----
  // Loops "aniIdle" on track 0 when the figure has it.
  void playAniIdle();
  // Loops "aniRun" on track 0 (false does nothing).
  void playAniRun(bool run);
  // Waves: with stopFirst, "aniStop" on track 1 first, then "aniHello" on track 2; then the
  // idle loop and `done`. A figure that lacks either animation goes on without it, so `done`
  // always runs.
  void playAniHello(bool sayHi, const std::function<void()>& done, bool stopFirst);
  // Sits the figure on its seat mark and starts the seated idles, with the seated overlay.
  void playAniSeat();
  // The seated overlay (the part drawn over the table), made once and kept.
  void addSeatSkeleton();
  // Eats the served dish: the happy start, one bite animation per bite, then the full one,
  // telling the owner once after the last bite.
  void playAniEat();
  // Thanks and fades out over the seconds after the leave animation, then removes itself.
  void playAniLeave(float seconds);
  // Leaves without a heart: fades out over the seconds and removes itself, showing no more
  // wish bubble meanwhile.
  void playAniLevelNoHeart(float seconds);

  // ----- serving -----
  // Puts the held dish (the save data's Food) on the seat's plate layer, at its dish anchor
  // "p%03d", and takes its way of eating and its bites.
  void addFood(engine::Node* plateLayer);
  // One more bite of the held dish.
  void eatFood();

  // ----- bubbles -----
  void showStandBubble();
  // The wish; none once the dish was served or the guest leaves without a heart.
  void showSitBubble();
  void showHappyBubble(bool visible);
  // The chef's face bubble at the anchor's place, drawn at 1 / scale.
  void showFaceBubble(engine::Node* anchor, float scale);
  void removeBubble();
  ThinkBubble* getBubble() const { return bubbles_.bubble(); }
  // A tap on the figure acts as a tap on its bubble while the bubble may report one.
  void skeletonClicked();
  void onThinkBubbleClicked(engine::Node* bubble, VoTouchEvent* event);
  // The owner's answer to a bubble of that kind.
  void pSceneDoAction(int kind);

  void showShadow();
  void hideShadow();
  engine::Node* getShadow() const { return shadow_.get(); }
  VoLayerJson* getLayoutDoc() const { return layoutDoc_.get(); }
  VoSkeletonAnimation* getSeatSkeleton() const { return overlay_.skeleton(); }

  // ----- facing (x scales of the figure and its overlay only) -----
  void setToLeft();
  void setToRight();
  void turnSide();

  // Called with 1 after a tap on the figure (the chefs); the figure is disabled first.
  void setChefClickCallBack(const std::function<void(RestaurantEntry)>& callback) { touch_.setChefClickCallBack(callback); }

  // The bites eaten of the served dish, the bites it has, and its way of eating (1 by bites,
  // 2 the drink, 3 the soup).
  int getBiteCount() const { return meal_.bitesTaken(); }
  int getEatCount() const { return meal_.bites(); }
  int getEatKind() const { return meal_.kind(); }

  // The first half of the character's sound keys ("Alien" in "Alien:eat"); empty for numbers
  // without a voice.
  static const char* voiceGroup(int modelNO);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;

 ~Model() override;

 protected:
  // Out of line: the members' types are complete only there.
  Model();
  bool initWithModelNO(int modelNO);
  bool initWithModelNO(int modelNO, bool frontLayer);

  // Replaces the figure's one completion listener (null clears it); it hears the track number.
  void setSkeletonCompleteListener(std::function<void(int track)> listener);
  // Plays the animation once on the figure; when the figure lacks it, its completion is
  // reported on the next frame, so a chain of animations goes on without the missing one.
  void playAndGoOn(const char* name, int track);
  // The character's sound key for the line ("%s:hi" and the like), played through the sound
  // controller.
  void playVoice(const char* line) const;
  ModelOwner* owner() const;

  engine::RefPtr<VoLayerJson> layoutDoc_;
  std::string modelName_;
  engine::RefPtr<VoSkeletonAnimation> skeleton_;
  SeatOverlay overlay_;
  ModelBubbles bubbles_{*this};
  ModelMeal meal_;
  ModelTouch touch_{*this};
  int modelNO_ = -1;
  int waitIndex_ = -1;
  int eatIndex_ = -1;
  int wantedFood_ = -1;
  int finishFood_ = -1;
  bool isLeft_ = false;
  VoSkeletonAnimation* heart_ = nullptr;
  engine::Node* owned_ = nullptr;
  bool isLeaving_ = false;
  GuestPhase phase_ = GuestPhase::Arriving;
  engine::RefPtr<engine::Node> shadow_;

 private:
  // Builds the skeleton of that name at z 0 with the chef's skin for 8 and 9.
  bool buildFigure(const std::string& name);
  // One bite: its sound, the bite animation and the dish losing a piece.
  void bite(const std::string& eatName);
  // Fades the overlay and the model out and removes both.
  void fadeOutAndRemove(float seconds);

  FigureCompletion completion_;
};
