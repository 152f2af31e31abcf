#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "scenes/restaurant/Model.h"

class ThinkBubble;
class VoSprite;

// A dish grade: 0 perfect, 1 great, 2 good, 3 ok.
using eScoreType = int;

// A guest drawn as two skeletons of the skeleton pairs: the figure, and its front layer (a
// second Guest on the pair's second skeleton) that follows it and shows only while the guest
// sits, eats, drinks or is scored, holding the drink in its slot "p070_001". It has its own
// sit, eat, drink, score, walk and hello animations with numbered sounds ("Npc%02d:%03d"), a
// thought bubble placed at a world point and a second "tip" bubble.
class Guest : public Model {
 public:
  // The guest of the skeleton pair (0 to 10); with frontLayer the hidden front layer, which
  // makes no bubbles. Null, with a log line, when its skeleton cannot be built.
  static Guest* create(int modelNO, bool frontLayer);
  ~Guest() override;

  // ----- properties -----
  void setHaveStory(bool have) { haveStory_ = have; }
  bool isHaveStory() const { return haveStory_; }
  void setShownStory() { shownStory_ = true; }
  bool isShownStory() const { return shownStory_; }
  void setIsEnd(bool end) { isEnd_ = end; }
  bool getIsEnd() const { return isEnd_; }
  void setScore(eScoreType score) { score_ = score; }
  eScoreType getScore() const { return score_; }
  // Keeps the front layer (held) and makes it follow this guest; its drink slot starts empty.
  void setSKFront(Guest* front);
  Guest* getSKFront() const { return front_.get(); }
  void setFoodType(int type) { foodType_ = type; }
  int getFoodType() const { return foodType_; }
  void setSoundOn(bool on) { soundOn_ = on; }
  bool isFrontLayer() const { return isFrontLayer_; }

  // ----- animations on track 0 (each returns the duration of what it started, in seconds) -----
  void playAnimationIdle();
  float playAnimationWalk();
  // The seagull walks away from the player; the others have no such walk.
  void playAnimationWalkBack();
  float playAnimationHello(bool say);
  float playAnimationHappy();
  float playAnimationSit();
  float playAnimationReadySit();
  float playAnimationIdleSit();
  float playAnimationHappySit();
  float playAnimationScore();
  float playAnimationScoreEnd();
  // Two eating rounds, then the end ("aniEating_end_02" with second), then the seated idle;
  // sound 11 at the first event "k", sound 13 when the end starts. Returns the two rounds.
  float playAnimationEat(bool second);
  // Drinks from the cup, which the front layer holds in its slot meanwhile.
  float playAnimationDrink(bool second, VoSprite* cup);

  // Queues the animation on track 0 after the current one.
  void addAnimationName(const char* name, bool loop);
  // The animation's duration in seconds; 0 when the figure lacks it.
  float getAnimationDuration(const char* name) const;
  // Empties the front layer's drink slot.
  void clearDrink();

  // ----- sounds: 11 a bite, 12 the hello, 13 the end of eating or drinking -----
  // The guest's key for the sound number ("Npc03:012"); model 10 speaks with model 4's voice.
  static std::string soundKey(int modelNO, int number);
  void playAnimationSound(int number);
  void stopAnimationSound(int number);
  void stopAllAnimationSound();

  // ----- bubbles -----
  // The main bubble of the kind at the world point, kept upright on a mirrored guest.
  void creatThinkBubble(const engine::Vec2& worldPoint, int kind);
  // The seat bubble where the main bubble was placed.
  void createTipBubble();
  void showBubble();
  void hideBubble();
  void setThinkBubbleType(int kind);
  void setThinkBubbleTag(int tag);
  void doThinkBubbleClickAction();
  ThinkBubble* getTipBubble() const { return tipBubble_.get(); }

  void onEnter() override;
  // Lets go of the front layer: it follows (and so holds) this guest, which would otherwise
  // never be freed.
  void cleanup() override;

 protected:
  Guest();
  bool initGuest(int modelNO, bool frontLayer);

 private:
  // Plays on the figure and, shown or hidden as asked, the same on the front layer.
  float playOnBoth(const char* name, bool loop, const char* then, bool showFront);
  void showFront(bool shown);
  void showFrontSkeleton(bool shown);
  // The scale that undoes the guest's own on a bubble added to it.
  void counterScale(ThinkBubble* bubble) const;
  // The end of a meal or a drink, queued after `first`, with the seated idle after it.
  void queueEnd(VoSkeletonAnimation* skeleton, bool second, bool withSound);
  void releaseFront();

  engine::RefPtr<ThinkBubble> tipBubble_;
  bool soundOn_ = true;
  bool haveStory_ = false;
  bool shownStory_ = false;
  bool isEnd_ = false;
  eScoreType score_ = 0;
  bool isFrontLayer_ = false;
  engine::RefPtr<Guest> front_;
  int foodType_ = 0;
  engine::Vec2 bubblePosition_;
};
