#pragma once

#include <cstddef>
#include <cstdint>

class P013;
class VoCanvas;
class VoSkeletonAnimation;
class VoSprite;
class VoTouchEvent;

// The cleaning's second stage: the floor polisher comes in once the robot has gone, is steered
// with the same stick, and rubs the stain off: the stain lives as a picture on a canvas that each
// stroke of the stick clears under the polisher. Measured at the end of every touch longer than
// half a second; below 5 % of it left, the tiles follow.
class FloorPolisher {
 public:
  // The eraser measures the stain only after a touch this long, and is done below this share.
  static constexpr int64_t kCheckMilliseconds = 500;
  static constexpr float kStainDone = 0.05f;

  explicit FloorPolisher(P013& scene);
  FloorPolisher(const FloorPolisher&) = delete;
  FloorPolisher& operator=(const FloorPolisher&) = delete;

  // How many pixels of an RGBA picture have any byte set.
  static int countLeftPixels(const uint8_t* rgba, size_t bytes);

  // The polisher and the stain of the document.
  void init();
  // It drives in to its place at the right; there the stick steers it and feeds the eraser.
  void polisherComesIn();

  // ----- what the tests read -----
  VoSkeletonAnimation* getPolisher() const { return polisher_; }
  VoCanvas* getCanvas() const { return canvas_; }

 private:
  void initEraser();
  // The stain drawn onto a new canvas in its place, the stain itself hidden.
  void paintStainOnCanvas();
  bool do_Erase_TouchaAble(VoTouchEvent* event);
  void do_Erase_Moving(VoTouchEvent* event);
  void do_Erase_TouchEnded(VoTouchEvent* event);
  void eraseOffsetFor(VoTouchEvent* event);
  void StepToPutTile();

  P013& scene_;
  VoSkeletonAnimation* polisher_ = nullptr;
  VoSprite* stain_ = nullptr;
  VoCanvas* canvas_ = nullptr;
  int64_t lastCheckTime_ = 0;
};
