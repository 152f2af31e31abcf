#pragma once

#include <array>
#include <functional>
#include <string>

#include "framework/VoLayer.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class Chef;
class QeClippingNode;
class VoLayerJson;
class VoSprite;

// The chef choice on the first visit: the boy's head and the girl's, each with the chef's figure
// seen through a window in its frame. The first tap on a head selects that chef (it says its name
// and waves, its frames light up and its ok button pops in); a second tap on the selected head,
// or its ok, stores the choice under "npcSelected" (1 boy, 2 girl) and the pop-up leaves, then
// calls its close callback. It is modal: every touch on the window stops at it.
class P059 : public VoLayer {
 public:
  static constexpr const char* kDocument = "game/json/p059_choose.json";

  // Built and waiting for show(); null, with a log line, when its document cannot be built.
  static P059* create();

  bool init() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  void show();
  void setCloseMcCallBack(const std::function<void()>& callback) { closeCallBack_ = callback; }

  bool onScenceTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onScenceWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onScenceTouchEnded(engine::Node* node, VoTouchEvent* event);
  bool onRoleTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onRoleWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onRoleTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onOkClick(engine::Node* node, VoTouchEvent* event);

  bool initScence();
  void setScenceLabel();
  void setSelectState(const std::string& side);
  void completeSelectRole();
  void playjsonAniIn01(const std::function<void()>& call);
  void playjsonAniIn02(const std::function<void()>& call);
  void playjsonAniOut(const std::function<void()>& call);

  VoLayerJson* getLayout() const { return layout_; }
  // The side's chef ("boy" or "girl"), or null.
  Chef* getChef(const std::string& side) const;
  // The side's frame_back, frame_front, name and ok; null for another side or a missing node.
  VoSprite* getFrameBack(const std::string& side) const;
  VoSprite* getFrameFront(const std::string& side) const;
  VoSprite* getName(const std::string& side) const;
  VoSprite* getOk(const std::string& side) const;
  QeClippingNode* getWindow(const std::string& side) const;
  engine::LayerColor* getDimming() const { return dimming_; }
  bool isConfirmed() const { return confirmed_; }

 private:
  P059() = default;

  // One head: the boy's (0) or the girl's (1).
  struct Head {
    const char* side;
    VoLayer* layer = nullptr;
    VoSprite* frameBack = nullptr;
    VoSprite* frameFront = nullptr;
    VoSprite* name = nullptr;
    VoSprite* ok = nullptr;
    QeClippingNode* window = nullptr;
    Chef* chef = nullptr;
  };
  Head* head(const std::string& side);
  const Head* head(const std::string& side) const;
  void initHead(Head& head, const char* layerName, const char* placeholderName, int modelNO);
  void bindRoleTarget(VoSprite* target, const char* side);
  // Plays the document's animation, then the call after its length, as an action on the pop-up.
  void playThen(const char* animation, const std::function<void()>& call);
  // Stores the choice of that side in the settings and reports it.
  static void storeChoice(const std::string& side);

  VoLayerJson* layout_ = nullptr;
  std::array<Head, 2> heads_{{Head{"boy"}, Head{"girl"}}};
  engine::Label* title_ = nullptr;
  engine::Label* boyName_ = nullptr;
  engine::Label* girlName_ = nullptr;
  engine::LayerColor* dimming_ = nullptr;
  std::function<void()> closeCallBack_;
  bool confirmed_ = false;
};
