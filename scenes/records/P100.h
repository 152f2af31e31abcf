#pragma once

#include "shell/PBase.h"

class ScrollLayer;
class SimpleBox2d;
class VoLayerJson;
class VoSprite;
class VoTouchEvent;

// The developer's test room, opened only from the debug menu: the drag-out picker of the "test"
// items, a physics world whose bodies fall from the middle at each touch on an item, a target
// that takes the look of an item dropped on it, a cloned grade label and the two chefs. It has
// no layout document of its own and builds with none of its pictures.
class P100 : public PBase {
 public:
  static constexpr const char* kTargetPicture = "game/test/target.png";
  static constexpr const char* kShapeFile = "game/test/test.plist";
  static constexpr const char* kShapeName = "010";
  static constexpr int kPickerItems = 13;

  // The room preloads nothing.
  static void asyncLoadSceneResource();

  ~P100() override;
  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
  void update(float dt) override;
  bool init() override;
  GameNumber getGameNumber() override { return GAME_TEST; }
  // Builds the room; the argument is not used.
  void initSceneJson(const char* file) override;

  bool onItemTouchBegin(engine::Node* item, VoTouchEvent* event);
  bool onItemTouchMove(engine::Node* item, VoTouchEvent* event);
  void onItemTouchEnd(engine::Node* item, VoTouchEvent* event);

  // What the room shows, for the ones who watch it.
  ScrollLayer* getPicker() const { return picker_; }
  VoSprite* getTarget() const { return target_; }
  SimpleBox2d* getWorld() const { return world_; }
  bool isHit() const { return hit_; }

 protected:
  P100() = default;
  friend class PBase;

 private:
  // The room's set-up, in order: the target at the centre, the picker, the world, the grade label
  // and its copy, the chefs.
  void addTarget(const engine::Vec2& centre);
  void addPicker();
  void addWorld();
  void addCommonLayout(const engine::Vec2& centre);
  void addChefs(const engine::Vec2& centre);

  ScrollLayer* picker_ = nullptr;     // a child
  VoSprite* target_ = nullptr;        // a child
  bool hit_ = false;
  SimpleBox2d* world_ = nullptr;      // owned
  VoLayerJson* commonLayout_ = nullptr;  // a child
};
