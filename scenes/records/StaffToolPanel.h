#pragma once

#include <string>

struct CookToolTemplate;
class P031;
class VoLayer;
class VoSprite;
class VoTouchEvent;

namespace engine {
class Label;
class Node;
}  // namespace engine

// The panel that shows one kitchen tool beside the board: its name and what it does, or, while
// locked, the level that earns it; its button equips the tool (or, when it is equipped, closes the
// panel). It waits above the screen until a tool is tapped, and while it is in the board's close
// button takes no press.
class StaffToolPanel {
 public:
  // Where the panel is: above the screen, or in view beside the board.
  enum class Stage { kOut, kIn };

  explicit StaffToolPanel(P031& scene);

  // The panel parked above the board's place, its close and OK buttons.
  void initDetailLayer();
  // Fills the panel from the tool item (which it keeps as its user object) and takes the tool's
  // mark of new away.
  void updateDetailLayer(VoLayer* item);
  void detailLayerRunInAction();
  void detailLayerRunOutAction(bool easedOut);
  void onDetailCloseBtnClicked(engine::Node* node, VoTouchEvent* event);
  void onDetailOkBtnClicked(engine::Node* node, VoTouchEvent* event);
  // Equips the tool of the item for the chef in front.
  void particleAndSelectedCookTool(VoLayer* item);
  // After a picture: filled again from its tool while in view, and shown.
  void showAfterPhoto();

  // ----- what the player sees -----
  Stage stage() const { return stage_; }
  VoLayer* layer() const { return detailLayer; }
  // The tool (1 to 18) the panel shows; -1 while it shows none.
  int getDetailToolId() const { return detailToolId; }

 private:
  // The panel's texts and its OK button, any of them null when the layout lacks it.
  struct Texts {
    engine::Label* name;
    engine::Label* intro;
    engine::Label* remark;
    engine::Label* buttonText;
    VoSprite* button;
  };
  void showLocked(const CookToolTemplate& row, const Texts& texts);
  void showFree(const CookToolTemplate& row, const std::string& state, const Texts& texts);
  void fitButtonText();

  P031& scene_;
  Stage stage_ = Stage::kOut;
  VoLayer* detailLayer = nullptr;
  int detailToolId = -1;
  float buttonTextScale = -1.f;
};
