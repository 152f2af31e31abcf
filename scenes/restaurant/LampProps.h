#pragma once

#include <map>

#include "engine/base/RefPtr.h"

class VoSkeletonAnimation;
class VoSprite;

namespace engine {
class Node;
}

// The lamps of floors 2 and 3, each with its far twin that the hall shows of it. A working lamp
// switches on and off at a tap, and the save data keeps the switch; the broken one (the floor the
// save data names for the lamp's mini-game) shows off and its tap leads to the mini-game. The twins
// are kept here, as the engine's nodes have no slot for them.
class LampProps {
 public:
  // Sets up a lamp the props layer built at the placeholder: its floor, its far twin at the far
  // placeholder (it stands without one when that is missing) and its state.
  void add(VoSkeletonAnimation* light, engine::Node* placeholder, engine::Node* farPlaceholder, int floor,
           VoSprite* icon, const char* file);
  // The far twin of a lamp set up here, or null.
  VoSkeletonAnimation* farTwin(VoSkeletonAnimation* light) const;
  // Takes a lamp and its far twin out of the scene.
  void remove(VoSkeletonAnimation* light);
  // The lamp breaks (its icon pops in after the lamp's lock) or is mended.
  void breakLamp(VoSkeletonAnimation* light, VoSprite* icon);
  void mend(VoSkeletonAnimation* light, VoSprite* icon);
  // A tap on a lamp: a working one switches over; true for the broken one, whose tap leads on.
  bool tap(VoSkeletonAnimation* light);

 private:
  struct LightPair {
    engine::RefPtr<VoSkeletonAnimation> near;
    engine::RefPtr<VoSkeletonAnimation> far;
  };
  std::map<int, LightPair> lights_;
};
