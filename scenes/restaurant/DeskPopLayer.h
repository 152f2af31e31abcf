#pragma once

#include <functional>

#include "engine/base/Types.h"
#include "shell/KuModalDialogEx.h"

class VoLayerJson;
class VoTouchEvent;

namespace engine {
class Node;
}

// The table-cloth picker of a dining floor: six cloths, a tap on one hands its number (1 to 6)
// to the scene and closes the picker; a finger that slides off a cloth chooses nothing. The
// picker stores nothing itself. It stays modal while shown but never dims the restaurant. One
// picker serves both floors for the life of the scene and is hidden, not removed, when closed.
class DeskPopLayer : public KuModalDialogEx {
 public:
  static constexpr const char* kDocument = "game/json/p051_pop.json";
  static constexpr int kCloths = 6;
  // A finger this far from where it went down has left the cloth.
  static constexpr float kMoveLimit = 10.f;
  // Tag of a cloth's press and release scaling.
  static constexpr int kPressTag = 1;

  // Null (logged) when the document or the dialog cannot be made.
  static DeskPopLayer* create();

  bool init() override;
  // Closes with the pop animation, whatever the argument.
  void close(int how) override;
  // Shows with the pop animation, the mask hidden; nothing while already shown.
  virtual void show();
  using KuModalDialogEx::show;

  void setSelectedDeskCallBack(const std::function<void(int)>& callback) { onSelected_ = callback; }
  // Opens the picker for the floor (2 or 3).
  void showDeskPopLayer(int floor);
  // Closes it and switches its own show and close sounds on again (a change of cloth turns
  // them off so that its close is silent).
  bool hideDeskPopLayer();
  int getFloor() const { return floor_; }

  void onExitButtonClicked(engine::Node* node, VoTouchEvent* event);
  bool onDeskItemTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onDeskItemWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onDeskItemTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onDeskItemClicked(engine::Node* node, VoTouchEvent* event);

  VoLayerJson* getLayout() const { return layout_; }

 protected:
  DeskPopLayer() = default;
  // The layout document the picker is built from.
  virtual const char* getLayoutDocument() const { return kDocument; }

 private:
  bool initLayerJson();

  VoLayerJson* layout_ = nullptr;  // the content, a child
  int floor_ = -1;
  bool moved_ = false;
  std::function<void(int)> onSelected_;
  engine::Vec2 touchStart_;
};
