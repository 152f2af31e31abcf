#pragma once

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

class CookingStep;
class QeClippingNode;
class SimpleBox2d;
class VoLayer;
class VoSkeletonAnimation;
class VoSprite;

// The blender's jug and what is in it: a physics world on the jug's shape, where the fruit's
// pieces and the ice tumble; once the lid is on, the contents are clipped to the jug's shape and
// follow its bone; while the blender runs the pieces and the ground sink, pulp swirls in behind and
// in front, and the juice strip rises and drifts; after a release they settle.
class BlenderJug {
 public:
  static constexpr const char* kShapeFile = "game/box2d/p005_drink.plist";
  static constexpr const char* kIceShapeFile = "game/box2d/ice.plist";
  static constexpr int kFruitCount = 5;
  static constexpr int kPiecesPerFruit = 5;
  static constexpr int kIceCount = 5;

  BlenderJug();
  ~BlenderJug();
  BlenderJug(const BlenderJug&) = delete;
  BlenderJug& operator=(const BlenderJug&) = delete;

  // Looks up the jug's nodes in the blender's layer (each missing one logged), hides the jug and
  // its juices and builds the world on a hidden copy of the jug's shape.
  void setUp(CookingStep* step, VoLayer* juicerLayer);
  // The fruit falls in as its pieces, the ice after it.
  void putFoodInPhysicsWorld(VoLayer* fruit);
  void putIceInPhysicsWorld(VoLayer* iceLayer);
  // The two juice pictures of the fruit kind, the document's and a copy beside it.
  void initJuicerByFoodIndex(int kind);
  // The contents go into a clipping of the jug's shape, on its bone.
  void initStencil();
  // The physics step, with the world's ground following the jug's body node.
  void update(float dt);
  // One held tick of the kind's blending at the bar's rate: everything sinks and pulp comes.
  void moveFurit(int kind, float rate);
  void addRandJuicerToLayer2(VoLayer* layer, int kind, float rate);
  // One juice tick at the bar's rate.
  void updateFruit(float rate);
  // A release: the pulp of the hold stops, the juice settles unless it is low, the pulp sinks.
  void settle();

  // ----- what the step and a test read (null when the document lacks it) -----
  engine::Node* getJugCup() const { return jugCup_; }
  engine::Node* getJugBack() const { return jugBack_; }
  VoSprite* getJugShape() const { return jugShape_; }
  VoSprite* getJugBodyNode() const { return jugBodyNode_; }
  VoSkeletonAnimation* getJugSkeleton() const { return jugSkeleton_; }
  SimpleBox2d* getWorld() const { return world_.get(); }
  QeClippingNode* getClipping() const { return clipping_; }
  VoLayer* getPiecesLayer() const { return piecesLayer_; }
  VoLayer* getBackPulpLayer() const { return backPulpLayer_; }
  VoLayer* getFrontPulpLayer() const { return frontPulpLayer_; }
  VoLayer* getFirstJuiceLayer() const { return firstJuiceLayer_; }
  VoLayer* getSecondJuiceLayer() const { return secondJuiceLayer_; }
  const std::vector<VoSprite*>& getPieces() const { return pieces_; }

 private:
  void setUpWorld();
  void setUpPulp();
  VoLayer* addContentLayer(int zOrder);
  // The contents' depth: one above the jug's back.
  int contentsZOrder() const;

  CookingStep* step_ = nullptr;
  VoLayer* juicerLayer_ = nullptr;
  engine::Node* jugCup_ = nullptr;
  engine::Node* jugBack_ = nullptr;
  VoSprite* jugShape_ = nullptr;
  VoSprite* jugBodyNode_ = nullptr;
  VoSkeletonAnimation* jugSkeleton_ = nullptr;
  std::unique_ptr<SimpleBox2d> world_;
  std::vector<VoSprite*> pieces_;
  std::vector<VoSprite*> juicePictures_;
  QeClippingNode* clipping_ = nullptr;
  VoLayer* piecesLayer_ = nullptr;
  VoLayer* backPulpLayer_ = nullptr;
  VoLayer* frontPulpLayer_ = nullptr;
  VoLayer* firstJuiceLayer_ = nullptr;
  VoLayer* secondJuiceLayer_ = nullptr;
  std::array<std::vector<VoSprite*>, kFruitCount> pulpTemplates_;
  std::vector<VoSprite*> bitsOfHold_;
};
