#pragma once

#include <string>
#include <vector>

#include "shell/PBase.h"

class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

// The opening story: seven skeleton layers of the story's document play together over the story
// sound; a tap anywhere shows or hides the skip button; when the story ends or is skipped the
// game goes to the restaurant through the loading screen, once.
class P054 : public PBase {
 public:
  static constexpr const char* kLayoutDocument = "game/json/p054_story.json";
  // Registers the story's two sounds ahead of it (the splash does, while it is shown).
  static void preloadEffect();
  // Decodes the files of those two sounds without registering them (preloadEffect then finds
  // them decoded); for the start-up, while the GL context is being made.
  static void decodeEffectAhead();
  // The pictures the story's build loads: those its document names (its sprites and its
  // skeletons' atlas pages), those of the scene base's grade document, and those the scene
  // base and the story make in code.
  static std::vector<std::string> buildPictures();

  ~P054() override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  bool init() override;
  GameNumber getGameNumber() override;
  void initSceneJson(const char* file) override;

  void showBeginLayer();
  void onBeginClick(engine::Node* node, VoTouchEvent* event);
  void showBeginButton();
  void hideBeginButton();
  void HideBeginLayer(bool withClickSound);
  void beginGame();
  void runFrontAction();

  VoSprite* getSkipButton() const { return skipButton_; }
  const std::vector<VoSkeletonAnimation*>& getStoryLayers() const { return storyLayers_; }
  bool isLeaving() const { return leaving_; }

 private:
  void onStoryEvent(const char* text);

  VoSprite* skipButton_ = nullptr;
  std::vector<VoSkeletonAnimation*> storyLayers_;
  bool leaving_ = false;
};
