#pragma once

#include <string>

#include "shell/PBase.h"
#include "support/GameHarness.h"

namespace test_support {

// The layout document every scene class on SceneOnDocument builds instead of its own. One for
// all of them: a harness enters one such scene at a time.
inline std::string& otherSceneDocument() {
  static std::string document;
  return document;
}

// A scene class of the game built from another layout document than its own: one that is not
// there, or one that has none of the scene's nodes. Every scene builds its document through
// initSceneJson, so the other one goes in there and the rest of the scene is its own.
template <typename Scene>
class SceneOnDocument : public Scene {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<SceneOnDocument<Scene>>(data); }
  void initSceneJson(const char* /*own*/) override { Scene::initSceneJson(otherSceneDocument().c_str()); }
};

// The create function of the scene class on the other document.
template <typename Scene>
constexpr engine::Node* (*onOtherDocument)(void*) = &SceneOnDocument<Scene>::create;

// Registers a scene class on a document under its number for as long as it lives.
class ScopedSceneOnDocument {
 public:
  ScopedSceneOnDocument(GameNumber number, engine::Node* (*create)(void*), const std::string& document)
      : registration_(number, create, &preloadNothing) {
    otherSceneDocument() = document;
  }

 private:
  static void preloadNothing() {}

  ScopedSceneRegistration registration_;
};

}  // namespace test_support
