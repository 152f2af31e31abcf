#pragma once

#include "shell/PBase.h"

// Stands in, under its number, for a scene that could not be built (its create function gave
// no scene, or its layout document is damaged or missing), so that every registered number can
// be reached through the switch and no child is left on a dead screen. It shows a white page
// with the scene's name, and leads on: a tap goes where the scene would have led, the back key
// does what the scene base's back key does there. As a scene of the scene base it has the
// standard buttons, the music and the back-button routing of its number.
class EmptyScene : public PBase {
 public:
  // Made through PBase::createScene with the number it stands in for.
  explicit EmptyScene(GameNumber number) : gameNumber_(number) {}
  // Its preload function: a stand-in has no documents.
  static void asyncLoadSceneResource() {}

  // Makes a scene with its create function; when that gives no scene, or a scene whose layout
  // document could not be built, the stand-in page of the number instead (the line logged names
  // the document that failed).
  static engine::Node* createOrStandIn(engine::Node* (*create)(void*), GameNumber number, void* data);
  // Where a tap on the page of that number goes: the restaurant from the story, the recipe book
  // or the restaurant (as the back button) from every other scene; GAME_NONE from the restaurant,
  // which leads nowhere else.
  static GameNumber leadsTo(GameNumber number);

  GameNumber getGameNumber() override { return gameNumber_; }
  bool init() override;

 private:
  void leadOn();

  GameNumber gameNumber_;
};
