#pragma once

#include "shell/PBase.h"

// Stands in, under its number, for a scene whose own source is not built yet, so that every
// registered number can be reached through the switch. It shows a white page with the scene's
// name and nothing else. A scene source that takes over a number removes it from the list of
// stand-ins in EmptyScene.cpp (the registry keeps the first record of a number). As a scene of
// the scene base it has the standard buttons, the music and the back-button routing of its number.
class EmptyScene : public PBase {
 public:
  // Made through PBase::createScene with the number it stands in for.
  explicit EmptyScene(GameNumber number) : gameNumber_(number) {}
  // Its preload function: a stand-in has no documents.
  static void asyncLoadSceneResource() {}

  GameNumber getGameNumber() override { return gameNumber_; }
  bool init() override;

 private:
  GameNumber gameNumber_;
};
