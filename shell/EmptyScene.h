#pragma once

#include "shell/PBase.h"

// Stands in, under its number, for a scene whose own source is not built yet, so that every
// registered number can be reached through the switch. It shows a white page with the scene's
// name and nothing else. A scene source that takes over a number removes it from the list of
// stand-ins in EmptyScene.cpp (the registry keeps the first record of a number). As a scene of
// the scene base it has the standard buttons, the music and the back-button routing of its number.
class EmptyScene : public PBase {
 public:
  // The registry's create function of a stand-in.
  template <GameNumber Number>
  static engine::Node* createSceneNode(void* data) {
    return create(Number, data);
  }
  // Its preload function: a stand-in has no documents.
  static void asyncLoadSceneResource() {}

  static EmptyScene* create(GameNumber number, void* data);

  GameNumber getGameNumber() override { return gameNumber_; }
  bool init() override;

 private:
  GameNumber gameNumber_ = GAME_NONE;
};
