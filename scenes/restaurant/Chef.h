#pragma once

#include <string>
#include <vector>

#include "scenes/restaurant/Model.h"

// One of the restaurant's two chefs: the girl (8) and the boy (9), one skeleton with a skin each.
// A chef wears a hat, a cloth and shoes from its part of the clothes table; each change puts the
// outfit's pictures on the skeleton's slots and saves the worn item at once, so the chef looks
// the same in every scene that shows it. It also has its own idle, hello, run, tray and dressing
// animations and voice lines.
class Chef : public Model {
 public:
  // Clothing parts, as the save data numbers them.
  static constexpr int kHat = 0;
  static constexpr int kCloth = 1;
  static constexpr int kShoes = 2;

  // The chef dressed in its saved clothes; null, with a log line, for a number that is no chef
  // or when the figure cannot be built.
  static Chef* create(int modelNO);

  virtual bool getIsFront() const { return isFront_; }
  virtual void setIsFront(bool front) { isFront_ = front; }

  // The chef's group of the clothes table's keys: "girl" for 8, "boy" for every other number.
  static const char* key1String(int modelNO);
  // The chef's voice group: "Jamie" for 9, "Dazer" for every other number.
  static const char* npcSexIdx(int modelNO);
  const char* getKey1String() const { return key1String(getModelNO()); }
  const char* getNpcSexIdx() const { return npcSexIdx(getModelNO()); }

  // ----- clothes: 1 is each part's default; each change saves the item at once -----
  void changeHat(int index);
  void changeCloth(int index);
  void changeShoes(int index);
  int getHatIndex() const;
  int getClothIndex() const;
  int getShoesIndex() const;
  bool isDressed(int index) const;

  // The two attachments a slot of the part gets for an outfit, in the order they are put on:
  // the bare "cloth0" one, which stays when the outfit has none of its own, then the outfit's.
  struct SlotDress {
    std::string slot;
    std::string bare;
    std::string outfit;
  };
  static std::vector<SlotDress> slotDresses(int part, const std::string& outfit);

  // ----- animations -----
  // The front idle: "aniIdle", now and then one of the two special idles in between.
  void playAniIdleFront();
  void playAniIdleBack();
  // Idles, first stopping a run with its own end.
  void playAnimationIdle();
  // Waves on a track of its own, over whatever plays on track 0.
  void playHelloOnce();
  void stopAllAni();
  void resetTimeScale();
  // These return the played animation's duration in seconds (0 when it was not played).
  float playAnimationHello();
  float playAnimationHappy();
  // Never while the chef runs: it would stop the run.
  float playAnimationCloth();
  float playAnimationRun();
  float playAnimationRun(float timeScale);
  float playAnimationTrayIdle();
  float playAnimationTrayRun();
  float playAnimationTrayPut();
  float getAnimationDuration(const char* name) const;

  // ----- voice -----
  void sayNameEffect() const;
  void sayHelloEffect() const;
  void sayClothEffect() const;
  void sayInEffect() const;
  void sayHappyEffect() const;
  void sayHiEffect() const;

 private:
  Chef() = default;
  bool initChef(int modelNO);
  bool isBoy() const { return getModelNO() == kBoyChef; }
  // "Boy" or "Girl": the group of the chef's numbered sounds.
  const char* soundGroup() const { return isBoy() ? "Boy" : "Girl"; }
  // Puts the part's outfit of that item on; the index is the one saved.
  void dressPart(int part, int index);
  // Plays the animation on track 0 and returns its duration; 0, with a log line, without it.
  float playOnTrack0(const char* name, bool loop);
  // The same, then "aniIdle" looping after it.
  float playThenIdle(const char* name);
  void sayLine(const char* line) const;

  bool isFront_ = false;
};
