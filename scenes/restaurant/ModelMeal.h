#pragma once

class VoSkeletonAnimation;

namespace engine {
class Node;
}

// The dish served to a seated guest: the held dish of the save data, shown on the seat's plate,
// with its way of eating (1 by bites, 2 the drink, 3 the soup) and the bites it has, and the bites
// the guest has taken of it.
class ModelMeal {
 public:
  // Puts the held dish on the plate layer, at its dish anchor "p%03d", and takes its way of
  // eating and its bites; the guest's number and seat name it in the log lines and pick its
  // picture. Without a held dish the guest eats three bites, the plate showing nothing.
  void serve(engine::Node* plateLayer, int modelNO, int seat);
  // One more bite of the held dish, shown on the seated overlay.
  void bite(VoSkeletonAnimation* overlay);

  int bitesTaken() const { return biteCount_; }
  int bites() const { return eatCount_; }
  int kind() const { return eatKind_; }
  // The drink and the soup are drunk, not chewed.
  bool drunk() const { return eatKind_ == 2 || eatKind_ == 3; }

 private:
  int biteCount_ = 0;
  int eatCount_ = 3;
  int eatKind_ = 1;
};
