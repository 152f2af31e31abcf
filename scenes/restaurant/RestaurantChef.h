#pragma once

class Chef;
class P051;
class P059;
class VoSprite;

// The chef at the counter and its portrait on the menu board. On the very first visit no chef was
// ever chosen: the chef choice waits hidden until the first scroll into the hall ends, and the
// chosen chef comes with its sparkle. When another scene switched the chef, the chef of the last
// visit shows first and is swapped after the entrance.
class RestaurantChef {
 public:
  explicit RestaurantChef(P051& scene);

  // The portrait of the menu board the chef's picture goes on; null when the layout lacks it.
  void setPortrait(VoSprite* portrait) { portrait_ = portrait; }
  // Places the saved chef (with its sparkle when it has just been chosen), or readies the chef
  // choice while none was ever chosen.
  void build(bool afterChoice);
  // The start button was pressed: whether the visit begins without a chosen chef.
  void onVisitStarted();
  // The entrance is over; a chef switched in another scene now takes the place of the old one.
  void swapIfChanged();
  bool changedSinceLastVisit() const { return changed_; }
  // Whether the choice is to be shown at the end of the first scroll.
  bool choiceWaiting() const { return notChosen_ && choice_; }
  // Shows the choice; once it closes the chosen chef, the first guest and the display come.
  void showChoice();
  // The chef greets an arriving guest; in the hall it also says hi.
  void greetGuest(bool inHall);
  void sayHello();

  bool notChosen() const { return notChosen_; }
  Chef* chef() const { return chef_; }
  P059* choice() const { return choice_; }
  VoSprite* portrait() const { return portrait_; }

 private:
  // The chef of the choice (1 the boy, any other the girl) at "role_pos", tapped into the other
  // scenes; null, logged, when it cannot be built or placed.
  Chef* place(int choice);
  void showPortrait(int choice);
  void onChoiceClosed();
  void sparkle();

  P051& scene_;
  // The chef at the counter, once the scene places one.
  Chef* chef_ = nullptr;
  // The chef choice, waiting hidden while no chef was ever chosen.
  P059* choice_ = nullptr;
  VoSprite* portrait_ = nullptr;
  bool notChosen_ = false;
  bool changed_ = false;
};
