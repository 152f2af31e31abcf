#pragma once

#include <string>

#include "shell/PBase.h"

class VoTouchEvent;
namespace engine {
class Node;
}  // namespace engine

// The photo of a scene (its preview with the share, mail and album buttons) and the information
// dialog (contact, rating) the restaurant's toolbar opens too. The base's calls of the same names
// come here with the scene.
class SceneSnapshot {
 public:
  static std::string appConstant(const std::string& key);
  static void initSnapshot(PBase& scene);
  static void showSnapshot(PBase& scene, const char* picture);
  static void onSnapshotBefore(PBase& scene);
  static void onSnapshotClosed(PBase& scene);
  static void onSnapshotClick(PBase& scene, engine::Node* node, VoTouchEvent*);
  static void showInfoDialog(PBase& scene);
  static void openInfoDialog();
  static void onInfoDialogClick(engine::Node* node, VoTouchEvent*);
};
