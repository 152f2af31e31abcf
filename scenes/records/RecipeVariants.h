#pragma once

#include <string>
#include <vector>

#include "scenes/records/P053.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class SceneLookup;
class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

// The five recipe variants on the settled page, as nodes bound to the book's bones: a made
// variant's picture, under a cover with a pulsing "new" badge until the player lifts it; a
// variant not made lies under a cover that answers a tap with a hint. Lifting a cover uncovers
// the variant and, while the restaurant's heart level is not at the top, gives a heart that flies
// to the gift button (one at a time; a heart left waiting goes when tapped). A tap on an
// uncovered picture flips it between its front and its back.
class RecipeVariants {
 public:
  static constexpr const char* kCoverPicture = "game/p053_pokedex/gg.png";

  explicit RecipeVariants(P053& scene);

  // The hint label and the badges hidden, from the layout.
  void initVariants(const SceneLookup& find);
  // The settled page's pictures and covers bound to the slots' bones.
  void setEventItems(const P053::SlotNames& slotNames);
  // Unbinds and removes the covers and pictures of the settled page.
  void removeEventItems();
  void hideBadges();

  void onItemAniClicked(engine::Node* node, VoTouchEvent* event);
  void onGGSpClicked(engine::Node* node, VoTouchEvent* event);
  void onItemSpClicked(engine::Node* node, VoTouchEvent* event);
  void onHeartClicked(engine::Node* node, VoTouchEvent* event);
  void heartFly(VoSkeletonAnimation* heart);

  // ----- what the player sees -----
  bool isHeartFlying() const { return heartFlying_; }
  const std::vector<VoSkeletonAnimation*>& getCovers() const { return covers_; }
  const std::vector<VoSprite*>& getPictures() const { return pictures_; }

 private:
  VoSprite* badge(int variant) const;
  VoSkeletonAnimation* makeCover(int tag, bool made);
  // The picture of a made variant, bound to its bone; its slot is emptied a moment later.
  void addPicture(int food, int variant, const std::string& pictureSlot);
  // A made variant still covered: its cover to lift and its pulsing badge.
  void addMadeCover(int variant, const std::string& coverSlot);
  // A heart rises at the lifted cover and flies by itself after a wait.
  void dropHeart(VoSkeletonAnimation* cover);

  P053& scene_;
  std::vector<VoSkeletonAnimation*> covers_;
  std::vector<VoSprite*> pictures_;
  engine::Label* moreText_ = nullptr;
  bool heartFlying_ = false;
};
