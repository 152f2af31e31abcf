#pragma once

#include <vector>

#include "shell/KuModalDialogEx.h"

class VoLayerJson;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Node;
}

// The pop-up announcing what a chef level-up has earned: the chef's portrait with the new level
// and the new clothes and kitchen tools. Building it consumes the two lists of new items in the
// save data (the announcement is made once) and equips every new tool at once; confirming flies
// the item pictures one after another to the chef's head on the head-up display while the pop-up
// leaves, and the pop-up removes itself once closed.
class UpGradeLayer : public KuModalDialogEx {
 public:
  static constexpr const char* kDocument = "game/json/p058_upgrade.json";
  // Where the pictures fly: the chef's head, this far from the playable area's right edge.
  static constexpr float kHeadFromRightEdge = 84.f;
  static constexpr float kHeadY = 686.f;

  // Null (logged) when the document or the dialog cannot be made.
  static UpGradeLayer* create();

  bool init() override;
  // The leaving sequence, whatever the argument; a second close is ignored.
  void close(int how) override;
  // Shows the pop-up at once and plays its entrance when shown.
  virtual void show();
  using KuModalDialogEx::show;
  void onOkBtnClicked(engine::Node* node, VoTouchEvent* event);

  // The item pictures shown, clothes first, then tools, in the order of the lists.
  const std::vector<VoSprite*>& getItems() const { return items_; }
  VoLayerJson* getLayout() const { return layout_; }

 protected:
  UpGradeLayer() = default;
  void onDialogShown() override;
  // The layout document the pop-up is built from.
  virtual const char* getLayoutDocument() const { return kDocument; }

 private:
  bool initJson();
  void initChef(bool boy);
  void initItems(bool boy);
  void flyItems();

  bool closing_ = false;
  VoLayerJson* layout_ = nullptr;  // the content, a child
  std::vector<VoSprite*> items_;   // the layout's nodes
};
