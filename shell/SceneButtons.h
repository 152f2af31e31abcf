#pragma once

#include "shell/PBase.h"

class VoTouchEvent;
namespace engine {
class CallFunc;
class Node;
}  // namespace engine

// The scene base's standard buttons: the back button and the back key, the next button with its
// hint, the restaurant's popup menu and the other scenes' camera button, the photo button, and the
// debug buttons. The base's calls of the same names come here with the scene; a scene overriding
// one of the base's virtual hooks still gets these through the base's own call.
class SceneButtons {
 public:
  static void initBackButton(PBase& scene);
  static void hideBackButton(PBase& scene);
  static void onBackButtonClick(PBase& scene, engine::Node*, VoTouchEvent*);
  static void onBackNoClick(PBase& scene, engine::Node*, VoTouchEvent*);
  static void initNextButton(PBase& scene);
  static void showNextButton(PBase& scene);
  static void hideNextButton(PBase& scene);
  static void onNextButtonClick(PBase& scene);
  static void playNextTip(PBase& scene, float delay);
  static void stopNextTip(PBase& scene);
  static void addNextButtonTip(PBase& scene);
  static void removeNextButtonTip(PBase& scene);
  static void updateNextButtonPosition(PBase& scene, const engine::Vec2& offset);
  static bool onNextButtonTouchAble(PBase& scene, engine::Node*, VoTouchEvent*);
  static bool onNextButtonWillMoveTo(PBase& scene, engine::Node* node, VoTouchEvent* event);
  static void onNextButtonTouchEnded(PBase& scene, engine::Node* node, VoTouchEvent* event);
  static void initPopupMenu(PBase& scene);
  static void onPopupMenuClick(PBase& scene, engine::Node* node, VoTouchEvent*);
  static void showPopupMenu(PBase& scene);
  static void hidePopupMenu(PBase& scene, engine::CallFunc* end);
  static void setPopupMenuEnable(PBase& scene, bool enabled);
  static void setPopupMenuVisible(PBase& scene, bool visible);
  static void initOnlySnapshotMenu(PBase& scene);
  static void showPopupMenu2(PBase& scene);
  static void hidePopupMenu2(PBase& scene, engine::CallFunc* end);
  static void setPopupMenu2Enable(PBase& scene, bool enabled);
  static void initPhotoButton(PBase& scene, const engine::Vec2& position);
  static void showPhotoButton(PBase& scene);
  static void hidePhotoButton(PBase& scene);
  static void onClickPhotoButton(PBase& scene, engine::Node*, VoTouchEvent*);
  static void initWin32ResetButton(PBase& scene);
  static void initTestGameButton(PBase& scene);
  static void onClickTestGameButton(PBase& scene, engine::Node* node, VoTouchEvent*);
};
