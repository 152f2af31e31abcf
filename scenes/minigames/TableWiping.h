#pragma once

#include <functional>
#include <memory>
#include <vector>

class b2Body;
class b2MouseJoint;
class P012;
class SimpleBox2d;
class VoLayer;
class VoSprite;
class VoTouchEvent;
namespace engine {
class Node;
class Touch;
}  // namespace engine

// The wiping of the table: ten crumbs in a small physics world on the table cloth, shoved off the
// table by a cloth that a mouse joint pulls after the finger. A crumb that leaves the screen is
// gone, and the cloth looks the dirtier for each one.
class TableWiping {
 public:
  static constexpr const char* kGroundFile = "game/box2d/p012_arrangement.plist";
  static constexpr const char* kGroundShape = "tablecloth01";
  static constexpr const char* kClothFile = "game/box2d/p012_vail.plist";
  static constexpr const char* kClothShape = "vail";
  static constexpr int kCrumbNodes = 20;
  static constexpr int kCrumbsInPlay = 10;
  // Collision filters (category and mask alike): the table, the crumbs, the wiping cloth. The
  // cloth passes through the table and pushes the crumbs, which also knock into each other.
  static constexpr int kGroundFilter = 1;
  static constexpr int kCrumbFilter = 17;
  static constexpr int kClothFilter = 16;
  // The cloth's pull after the finger: force per kilogram, spring frequency and damping ratio.
  static constexpr float kPullForcePerMass = 2000.f;
  static constexpr float kPullFrequency = 5.f;
  static constexpr float kPullDamping = 0.7f;

  explicit TableWiping(P012& scene);
  ~TableWiping();
  TableWiping(const TableWiping&) = delete;
  TableWiping& operator=(const TableWiping&) = delete;

  // ----- the rules -----
  // The crumb's shape number (1 to 8) by its tag (0 to 19); 1 outside the table.
  static int crumbShape(int tag);
  // The dirty look's opacity with that many crumbs of the ten left.
  static int dirtyOpacity(int crumbsLeft);

  // The physics world on the table cloth, the crumbs in play and the cloth parked off the right.
  void init(VoSprite* tableCloth);
  // The cloth slides in; then `ready` runs and the cloth hints and takes touches.
  void bringInCloth(const std::function<void()>& ready);
  // One frame of the world; crumbs off the screen go. Whether none is left (false without a world).
  bool update(float dt);
  // Every crumb is gone: a cloth let go from now on hints no more.
  void markDone();
  void stopHint();
  // The cloth lets go of its touch, bursts and hides.
  void hideVail();

  // ----- what the tests read -----
  SimpleBox2d* getPhysicsWorld() const { return physics_.get(); }
  const std::vector<VoSprite*>& getCrumbs() const { return crumbs_; }
  VoLayer* getWipingCloth() const { return vail_; }
  engine::Node* getDirtyLook() const { return dirtyLook_; }
  b2MouseJoint* getClothJoint() const { return clothJoint_; }
  b2Body* getClothBody() const;
  bool isWipingDone() const { return wipingDone_; }

 private:
  void initCrumbs();
  void initVail();
  void startVailTip();
  bool onVailTouchAble(engine::Node* node, VoTouchEvent* event);
  bool onVailWillMoveTo(engine::Node* node, VoTouchEvent* event);
  void onVailTouchEnded(engine::Node* node, VoTouchEvent* event);
  void makeClothBody(engine::Touch* touch);
  void destroyClothBody();
  void destroyBody(VoSprite* crumb);
  void clearScreenOutNode();
  void showDirtyVail();
  void playWipeParticle();

  P012& scene_;
  std::unique_ptr<SimpleBox2d> physics_;
  std::vector<VoSprite*> crumbs_;
  VoLayer* vail_ = nullptr;
  b2MouseJoint* clothJoint_ = nullptr;
  engine::Node* dirtyLook_ = nullptr;
  bool bodyMade_ = false;
  bool wipingDone_ = false;
};
