#pragma once

#include "framework/VoLayer.h"
#include "shell/GameNumber.h"

// The developer's menu: every scene number by name, each jumping to its scene through the
// loading screen when it has one, and a Back item. Only debug builds offer it.
class TestGameMenu : public VoLayer {
 public:
  // The menu in a modal dialog over the running scene; the score of the dish is reset.
  static void show();
  static TestGameMenu* create();

  ~TestGameMenu() override;
  bool init() override;

  void onMenuItemClick(engine::Node* item, GameNumber number);
  void onMenuItemBackClick(engine::Node* item);

 private:
  // A click-able text at a point; its node is named after the text.
  VoLayer* addItem(const std::string& text, float x, float y);
};
