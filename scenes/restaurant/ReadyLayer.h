#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "scenes/restaurant/OrderRecipe.h"

class KuToolbar;
class PopDialog;
class VoLayerJson;
class VoTouchEvent;

namespace engine {
class Node;
}

// The order card: the recipe of the dish a seated guest wishes, shown beside that guest, with the
// dish's picture, name, course, the price the guest pays and the recipe steps (its OrderRecipe),
// and three buttons: close, cook and send the guest away. While it shows, the restaurant's floor
// zooms a little and moves aside to make room, and the card takes every touch on the window, so
// nothing beneath it can be touched. The restaurant makes one card and refills it for every later order.
//
// Once cook was pressed and the restaurant took the order, the card stays as it is until the
// scene is left: its close, its back key and its leave question do nothing any more, so the child
// cannot back out of an order that is already on its way to the kitchen.
class ReadyLayer : public VoLayer {
 public:
  static constexpr const char* kDocument = "game/json/p022_ready.json";
  // The card's half-widths from the edges of the view, and its stops, in design points.
  static constexpr float kViewCentreX = 681.5f;
  static constexpr float kLeftCardInset = 430.f;
  static constexpr float kRightCardInset = 282.f;
  static constexpr float kRightCardLeftmost = 930.f;
  // Where the floor moves when the card stands on the left.
  static constexpr float kFloorXBesideLeftCard = 1303.f;
  // The floor's width zoomed by 1.04, the zoom taken in single precision as the layout tools do.
  static constexpr double kZoomedFloorWidth = 1363.0 * static_cast<double>(1.04f);
  static constexpr float kFloorZoom = 1.05f;

  // The card for the dish (0 to 9) of the guest on the seat (0 to 3); null, with a log line, when
  // its document cannot be built.
  static ReadyLayer* create(int dish, int seat);

  // The card's x for a seat and a visible width: seats 1 and 3 get the card on the left.
  static bool isCardOnLeft(int seat);
  static float cardX(bool onLeft, float visibleWidth);
  // Where the floors move while the card with that x shows.
  static float floorTargetX(bool onLeft, float cardX);
  // The dish name's scale that fits the label's content into the box, from its base scale.
  static float fittedNameScale(float baseScale, const engine::Size& content, const engine::Size& box);

  // Refills the card for another order.
  void updateData(int dish, int seat);
  // Slides the card in and zooms the floor's two layers aside.
  void showReadyLayer(engine::Node* floorBackground, engine::Node* floorLayer);
  // Slides the card out and puts the floor back; then the card hides and the close callback runs.
  void hideReadyLayer();
  // The card's close request (back key, a click outside when that is on).
  virtual void invokeOrClose();

  void setPlayGameCallback(const std::function<void()>& callback) { playCallback_ = callback; }
  void setCloseLayerCallback(const std::function<void()>& callback) { closeCallback_ = callback; }
  void setPopSureBtnCallback(const std::function<void()>& callback) { leaveCallback_ = callback; }
  void setKeyEscapeClose(bool on);
  void setClickOutsideClose(bool on);

  // The price text of the current dish, drawn once per dish and run from the options.
  std::string getFoodPrice(const std::string& options);
  static void split(const std::string& text, const std::string& separator, std::vector<std::string>& list);

  void onCloseButtonClicked(engine::Node* node, VoTouchEvent* event);
  void onExitButtonClicked(engine::Node* node, VoTouchEvent* event);
  bool onPlayButtonTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onPlayButtonWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onPlayButtonTouchEnded(engine::Node* node, VoTouchEvent* event);
  void onPlayButtonClicked(engine::Node* node);
  bool onLayerTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onLayerWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onLayerTouchEnded(engine::Node* node, VoTouchEvent* event);

  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  // What the card shows and how, for the restaurant and its tests.
  VoLayerJson* getDocument() const { return document_; }
  engine::Node* getShownSide() const { return shownSide_; }
  PopDialog* getLeaveQuestion() const { return leaveQuestion_; }
  int getDish() const { return dish_; }
  bool isOnLeft() const { return onLeft_; }
  float getCardX() const { return cardX_; }
  // Whether cook was pressed and the order handed over: the card no longer closes.
  bool isHandedOver() const { return handedOver_; }

 protected:
  bool initWithOrder(int dish, int seat);
  // The card's layout document.
  virtual const char* documentFile() const { return kDocument; }

 private:
  // The named child of the shown side's part, logged when missing.
  engine::Node* sideChild(engine::Node* side, const char* part, const char* name) const;
  void fillButtons(engine::Node* side);
  void zoomFloor(float scale, const engine::Vec2& target);
  float hiddenY() const;

  KuToolbar* backKey_ = nullptr;
  VoLayerJson* document_ = nullptr;
  engine::Node* shownSide_ = nullptr;
  PopDialog* leaveQuestion_ = nullptr;
  int dish_ = 0;
  std::function<void()> closeCallback_;
  std::function<void()> playCallback_;
  std::function<void()> leaveCallback_;
  bool onLeft_ = false;
  float cardX_ = 0.f;
  engine::Vec2 scenePosition_;
  engine::Rect visibleRect_;
  engine::Node* firstSceneLayer_ = nullptr;
  engine::Node* secondSceneLayer_ = nullptr;
  OrderRecipe recipe_;
  bool handedOver_ = false;
};
