#pragma once

#include <functional>
#include <vector>

#include "scenes/dishes/TartRules.h"

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class ProgressDefault;
class VoBase;
class VoLayer;
class VoScrollLayer;
class VoSprite;
struct VoTouchEvent;

// The tart's garnish: a board with a list of ten plates slides in, and the player pulls eight
// garnishes out of it to the left and lays them on the sauced tart. The first garnish rule that
// holds decides the tart's type, which goes into the tart's record at once. The step owns it for
// as long as its scene lives.
class TartGarnish {
 public:
  static constexpr int kPlates = 10;
  static constexpr int kGarnishesPerTart = 8;

  struct Hooks {
    // The finger hint from one node to another after a delay.
    std::function<void(engine::Node* from, engine::Node* to, float delay)> hint;
    // The eighth garnish is laid and the board has left.
    std::function<void()> done;
  };

  // Parks the garnish board, dresses the plates and binds every garnish (logged when missing).
  // The garnishes go into the mould above its outline.
  void setUp(CookingStep* step, VoSprite* mould, engine::Node* mouldCentre, engine::Node* outline, Hooks hooks);
  // The sauces are done: once the sauce board has gone, the garnish board comes with its list run
  // through, and the garnishes take touches; the bar, from 0, shows the garnishes laid.
  void start(VoLayer* sauceBoard, ProgressDefault* bar);

  // ----- what a test and the step read -----
  const TartRules::GarnishCounts& getGarnishCounts() const { return m_garnishCount; }
  // The copies laid on the tart, in the order laid.
  const std::vector<VoBase*>& getPlacedGarnish() const { return m_placedGarnish; }
  // A garnish is held or a board is changing: the garnishes refuse touches.
  bool isFixingBusy() const { return m_bFixingBusy; }

 private:
  void bringList();
  void listReady();
  bool onFixingsTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onFixingsWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onFixingsTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onFixingsTouchCancel(engine::Node* node, VoTouchEvent* event);
  void lay(VoBase* garnish, engine::Node* node);
  void flyBack(VoBase* garnish, engine::Node* node);
  void resumeList();
  void makeDishType(VoBase* copy);
  void hint();

  CookingStep* step_ = nullptr;
  Hooks hooks_;
  VoSprite* cakeMould_ = nullptr;
  engine::Node* cakeO_ = nullptr;
  engine::Node* maxEdge_ = nullptr;
  ProgressDefault* bar_ = nullptr;
  VoLayer* foodLayer_ = nullptr;
  VoScrollLayer* scrollLayer_ = nullptr;

  bool m_bFixingBusy = false;
  bool m_bDishTypeSet = false;
  std::vector<VoBase*> m_placedGarnish;
  TartRules::GarnishCounts m_garnishCount{};
};
