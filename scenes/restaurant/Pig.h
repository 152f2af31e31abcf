#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

class VoLayerJson;
class VoSprite;
class VoTouchEvent;

namespace engine {
class FiniteTimeAction;
class Label;
class Node;
class ProgressTimer;
}  // namespace engine

// A counter in the shape of a piggy bank: a pig picture growing through eight stages, a bar that
// fills as the counter steps, and a small panel with what is there and what is needed, which a
// tap on the pig slides in for a few seconds. A host shows and hides it and may hear of its
// level-ups.
class Pig : public VoLayer {
 public:
  static constexpr const char* kDocument = "game/json/p104_pig.json";
  static constexpr int kStages = 8;
  // The touch layer's press and release scaling.
  static constexpr int kPressTag = 6111947;
  // Everything the numbers panel runs, its timelines and its pending move-out, so that one stop
  // cancels all of it.
  static constexpr int kPanelTag = 6121028;
  static constexpr int kBounceTag = 6152331;
  // How long the panel stays in after a tap.
  static constexpr float kPanelSeconds = 3.f;

  // Null (logged) when the layer or its document cannot be made.
  static Pig* create();

  bool init() override;
  void onEnterTransitionDidFinish() override;
  void update(float dt) override;

  // Slides in from above and starts the counting.
  void show();
  // Puts the numbers away and slides out above; the widget stays visible.
  void hide();
  void setLevelUpBeginCallback(const std::function<void()>& callback) { levelUpBegin_ = callback; }
  void setLevelUpEndCallback(const std::function<void()>& callback) { levelUpEnd_ = callback; }
  // The current stage's picture in world space, moved to its middle.
  engine::Vec2 getPigCenterPositionInWorld() const;
  // Plays the document's timeline once and runs the action on the widget once it has lasted.
  void playPigAni(const std::string& name, engine::FiniteTimeAction* action);
  void updatePigSprite();
  void playAddAction();
  void changeNum();
  void moveInNum();
  void moveOutNum();
  // Stops the panel and poses it at the first frame of its entrance, paused: out of view.
  void hideNum();
  void doLevelUp();
  void doLevelUpCallBack();
  void updateProgress();

  bool onLayerTouchBegin(engine::Node* node, VoTouchEvent* event);
  bool onLayerTouchMove(engine::Node* node, VoTouchEvent* event);
  void onLayerTouchEnd(engine::Node* node, VoTouchEvent* event);

  int getLevel() const { return level_; }
  int getCount() const { return count_; }
  bool isNumShown() const { return numShown_; }
  VoSprite* getCurrentPig() const { return currentPig_; }
  VoLayerJson* getDocument() const { return document_; }

 protected:
  Pig() = default;
  // The layout document the widget is built from.
  virtual const char* getLayoutDocument() const { return kDocument; }

 private:
  bool initPigJson();
  void initPig();
  void initTouchLayer();
  // Steps the counter once: feedback, numbers and bar.
  void stepCount();
  void stopPanel();

  VoLayerJson* document_ = nullptr;  // a child
  VoSprite* barPicture_ = nullptr;
  VoSprite* barFrame_ = nullptr;
  engine::ProgressTimer* bar_ = nullptr;
  VoLayer* iconLayer_ = nullptr;
  int level_ = 1;
  int count_ = 1;
  bool levellingUp_ = false;
  std::vector<VoSprite*> pigs_;
  VoSprite* currentPig_ = nullptr;
  std::function<void()> levelUpBegin_;
  std::function<void()> levelUpEnd_;
  VoLayer* touchLayer_ = nullptr;
  engine::Label* haveLabel_ = nullptr;
  engine::Label* needLabel_ = nullptr;
  bool numShown_ = false;
  // What the counting aims at; nothing sets them in this game yet, so the counter stands still.
  int targetLevel_ = 0;
  int targetCount_ = 0;
  int amount_ = 0;
};
