#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Random.h"

namespace engine {
class CallFunc;
class FiniteTimeAction;
class Image;
class Label;
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

class ParticleSystemQuadEx;
class VoSkeletonAnimation;
class VoSprite;

// The scenes' static helpers: moving a node to another parent without a visible jump, the hit
// tests of touch handlers (a point or touch in a node's box or in a circle, two nodes overlapping,
// a pixel opaque or not, a coverage grid over a sprite's opaque pixels), the slides of side panels,
// particle effects beside or inside a node and named particles, the moving hint finger, a grade
// label's clone, play-unless-playing and random picks. Null nodes do nothing and give false, the
// zero rectangle or null. Implemented in GameUtils.cpp (placement and hit tests) and
// GameUtilsEffects.cpp (particles, hints, labels, sounds, random picks).
class GameUtils {
 public:
  GameUtils() = delete;

  // Tag of the finger hint's running action and of its pending start.
  static constexpr int kFingerTipTag = 20160601;
  static constexpr int kFingerTipDelayTag = 20160602;

  // ----- placement -----
  // Moves the node to the new parent keeping its place on screen, its running actions, z-order
  // and name; any delay but exactly 0 does it that much later (a negative one: next frame), from
  // where the node stands then.
  static void layerChange(engine::Node* node, engine::Node* newParent, float delay);
  // Rotates the point about the centre counter-clockwise by the angle in degrees.
  static void GetRotatePos(const engine::Vec2& point, const engine::Vec2& centre, float degrees,
                           engine::Vec2& out);

  // ----- hit tests -----
  // The node's collide rectangle (framework nodes: their content rectangle; others: their box),
  // in world space, or in the space node's space when one is given, shrunk about its centre by the
  // factors (1 keeps a side whole).
  static engine::Rect getCollideRectInNode(engine::Node* node, engine::Node* space,
                                           const engine::Size& factors);
  // Whether the node's box in its parent's space holds the point, edges included. The size is
  // not used.
  static bool isPointInsideNode(const engine::Vec2& point, engine::Node* node,
                                const engine::Size& unused = engine::Size::ZERO);
  // The same for a touch.
  static bool isTouchInsideNode(engine::Touch* touch, engine::Node* node,
                                const engine::Size& unused = engine::Size::ZERO);
  // In the node's box and within the radius of its content's centre.
  static bool isTouchInsideNode(engine::Touch* touch, engine::Node* node, float radius,
                                const engine::Size& unused);
  // Whether the collide rectangles of the two nodes, each shrunk by its factors, meet (touching
  // edges count).
  static bool isNodeIntersectOtherNode(engine::Node* a, engine::Node* b, const engine::Size& factorsA,
                                       const engine::Size& factorsB);
  // Whether the two nodes' positions, both in A's parent's space, are closer than the distance.
  static bool isNodeCloseToOtherNode(engine::Node* a, engine::Node* b, float distance);
  // Their squared distance when closer than the distance, else -1.
  static float getNodeCloseToOtherNode(engine::Node* a, engine::Node* b, float distance);
  // Whether A's position lies in B's collide rectangle shrunk by the factors.
  static bool isNodeInsideOtherNode(engine::Node* a, engine::Node* b, const engine::Size& factors);
  // Turned rectangles are not compared: always false.
  static bool isCollideForRotateRect(engine::Node* a, engine::Node* b);
  // Whether the touch lies in the node's own content rectangle.
  static bool TouchInNode(engine::Node* node, engine::Touch* touch);
  // Whether the world point lies within the radius of the node's position (never for a negative
  // radius).
  static bool isPointInsideCircle(const engine::Vec2& worldPoint, engine::Node* node, float radius);
  static bool isTouchInsideCircle(engine::Touch* touch, engine::Node* node, float radius);

  // ----- pixel tests -----
  // -1 outside the image, 1 when the pixel (origin at the image's lower-left corner) has alpha of
  // at most the threshold, 0 when it is more opaque.
  static int isTransparentPoint(engine::Image* image, const engine::Vec2& pixel, int threshold);
  // The node alone drawn at the scale into a new image (rows top to bottom); the caller releases
  // it. Null when nothing can be drawn.
  static engine::Image* createImageFromNode(engine::Node* node, const engine::Vec2& scale);
  // Whether the pixel of the node drawn at the scale is opaque (alpha above 50); the node's
  // visibility ends as the flag.
  static bool isOpacityPoint(engine::Node* node, const engine::Vec2& pixel, const engine::Vec2& scale,
                             bool visibleAfter);
  // Fills the list with one cell per grid cell, bottom row first: -1 where the cell's centre is
  // transparent, 0 elsewhere. The node ends opaque, its visibility as the flag.
  static void initBubble(engine::Node* node, int columns, int rows, std::vector<int>& cells,
                         bool visibleAfter);

  // ----- side panels -----
  // Slides the node to the target after the delay (overshooting, then settling), with the
  // "Common:itemIn" sound 0.3 s into the slide; then the end action.
  static void moveInSlaverLayer(engine::Node* node, const engine::Vec2& target, float delay,
                                float duration, engine::CallFunc* end);
  // The same leaving: a pull back, then away.
  static void moveOutSlaverLayer(engine::Node* node, const engine::Vec2& target, float delay,
                                 float duration, engine::CallFunc* end);

  // Slides the node out to `out`, runs `between`, waits 0.5 s and slides it back to `in`, with the
  // slide sound each way; then the end action.
  static void changeBoardKind(engine::Node* node, const engine::Vec2& in, const engine::Vec2& out,
                              engine::CallFunc* between, engine::CallFunc* end);
  // Every sprite of the list goes back to its saved place; the one at the index stands 50 to the
  // right of its own.
  static void moveOutSelectItem(int index, const std::vector<VoSprite*>& sprites);
  // A see-through overlay of the node's collide rectangle in the space (default: its parent), for
  // debugging; one per space node, made on first use.
  static void createLayerColor(engine::Node* node, engine::Node* space, const engine::Size& factors);
  // Appends the points of every polygon of every fixture of every body of a shape file, one list
  // per polygon; a file that cannot be read adds nothing.
  static void getPhysicalVec2WithFile(const char* file, std::vector<std::vector<engine::Vec2>>& out);
  // Per curve of a bezier property list: a place at its first point and one bezier move of the
  // duration to each further point (closed: back to the first at the end). The caller owns one
  // reference of each action; the node is not used.
  static std::vector<std::vector<engine::FiniteTimeAction*>> readBezierAction(engine::Node* node, const char* file,
                                                                             float duration, bool closed);
  // Shows the image file (or the texture) on the skeleton's slot in place of what it shows; a
  // missing slot, or a slot that shows nothing, is reported in a message box and changes nothing.
  static void setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, const char* image);
  static void setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, engine::Texture2D* texture);
  // Whether the point (in the skeleton node's space) lies in the bounding polygon the named slot
  // shows now; false for a missing slot or one that shows no bounding box.
  static bool isClickInSkeleton(VoSkeletonAnimation* skeleton, const engine::Vec2& point, const char* slotName);
  // Across the sprite's world span of the render texture's middle row: the number of opaque pixels
  // (alpha above 50) from the first opaque one, whose distance from the span's left end goes to
  // `offset` (0 and -1 when none is opaque).
  static int getCollideWidth(engine::RenderTexture* texture, engine::Sprite* sprite, int& offset);
  // Scales the framework node by the factors of its saved scale in 0.5 s about the target's place
  // (the node stays put on screen), then the end action. The anchor it had is kept for the zoom
  // out in the node's user data, owned by its user reference, so that it dies with the node.
  static void nodeZoomIn(engine::Node* node, engine::Node* target, engine::CallFunc* end,
                         const engine::Vec2& factors, bool eased);
  // Back to the saved scale in 0.5 s, then the kept anchor ((0.5, 0.5) without one) and the saved
  // position, then the end action; ignored while an earlier zoom out is running.
  static void nodeZoomOut(engine::Node* node, engine::CallFunc* end, bool eased);
  static constexpr int kZoomOutTag = 16324;
  // Sets the opacity and draws the sprite as a silhouette with the "shader/black.fsh" program
  // (built once and cached under that name); without that file only the opacity changes.
  static VoSprite* changeSpriteToBlack(VoSprite* sprite, uint8_t opacity);
  // A 3-2-1-go count-in at the centre of the playable area; the callback runs after "go".
  static void playBeginNum(engine::Node* parent, const std::function<void()>& done);

  // ----- particles -----
  // A burst beside the node: in the node's parent at its position plus the offset, unscaled by
  // the parent's scale, removed when done; null (nothing added) when the file does not load.
  static ParticleSystemQuadEx* playParticle(engine::Node* node, const char* file, const engine::Vec2& offset,
                                            int zOrder, bool playSound);
  // A burst inside the node at a world point, removed when done.
  static ParticleSystemQuadEx* playParticleToNode(engine::Node* node, const char* file,
                                                  const engine::Vec2& worldPoint, bool playSound, int zOrder);
  // Starts (or restarts and moves) the named particle "particles/<name>.plist" of the node; it
  // stays until removed, so it can be restarted by name.
  static void onPlayParticle(engine::Node* node, const char* name, const engine::Vec2& position,
                             const char* childName, int zOrder);
  // The same, except that an existing one is only moved, and a new one removes itself when done
  // and is turned against the rotation of the node's parent.
  static void onPlayParticle2(engine::Node* node, const char* name, const engine::Vec2& position,
                              const char* childName, int zOrder);
  // Stops the named particle's emission; it stays in the tree.
  static void pauseParticle(engine::Node* node, const char* childName);
  static void updateParticlePostion(engine::Node* node, const engine::Vec2& position, const char* childName);
  static void removeParticle(engine::Node* node, const char* childName);

  // ----- finger hints -----
  // Stops the hint (and a pending start) and leaves the finger transparent.
  static void stopFingerTip(engine::Node* finger);
  // Strokes from `from` to `to` at `speed` points per second, `count` times (3 for 0 or less),
  // then with `forever` a pause and again; a delay above 0 starts it that much later.
  static void playFingerTip(engine::Node* finger, const engine::Vec2& from, const engine::Vec2& to, float delay,
                            float pause, bool forever, int count, float speed);
  // The same, each stroke going to `to` and back.
  static void playFingerTipRound(engine::Node* finger, const engine::Vec2& from, const engine::Vec2& to,
                                 float delay, float pause, bool forever, int count, float speed);

  // A hint over several start sprites towards one world point: `delay` after the call, each cycle
  // strokes `count` times (3 for 0 or less) from the first sprite of a freshly shuffled copy of the
  // list (where it was saved to stand) to the target, then with `forever` pauses and starts the
  // next cycle from a new first sprite. The glide's time is fixed at the call, from the first start
  // point's distance at 500 points per second. The finger is the scene's own (gameplay code cannot
  // see the scene base, so its caller makes the finger); nothing without a finger or a start.
  static void playFingerTipFromNodes(engine::Node* finger, const std::vector<VoSprite*>& starts,
                                     const engine::Vec2& target, float delay, float pause, bool forever,
                                     int count);

  // ----- labels, sounds, random picks -----
  // A new TrueType label like the given one; with useText it shows the current language's text of
  // "common:" + grade key with a white outline (8 perfect, 6 great, 5 good, 4 else). The caller
  // places and adds it; the colour and number are not used.
  static engine::Label* cloneTTFLabel(engine::Label* label, const char* gradeKey, bool useText,
                                      const engine::Color3B& unusedColor = engine::Color3B::WHITE,
                                      int unusedNumber = 0);
  // Shows the current language's text of the key in the label.
  static void setLableString(engine::Label* label, const char* key);
  // Plays the sound key unless it is sounding.
  static void playSound(const char* key);
  static bool randomBool();
  // A draw in 0..n-1, negated on a coin toss.
  static int randomInt(int n);
  // A point whose coordinates each lie in [min, max - 1] or in [-(max - 1), -min].
  static engine::Vec2 randomPostion(int min, int max);
  // ----- lists of ints in the settings store: "1,2,3" under a key -----
  static std::vector<int> getListByKey(const char* key);
  // The "," form of a text; shuffled when asked.
  static std::vector<int> getListByString(const std::string& text, bool shuffle);
  static void saveListByKey(const char* key, const std::vector<int>& list);
  // Sets (or with add, adds to) the entry at a position within the list; an empty list stays.
  static void updateListByKey(const char* key, int index, int value, bool add);
  // Inserts the value at the position; a negative or too large position appends.
  static void addDataToListByKey(const char* key, int value, int position);
  // Removes the entry at the index: the first for a negative one, the last past the end.
  static void removeDataFromListByKey(const char* key, int index);
  // "1|2|3|" and back.
  static std::string getStringFromVector(const std::vector<int>& list);
  static std::vector<int> getVectorFromString(const std::string& text);

  // Shuffles the list in place: each entry from the second on swaps with one at or before it,
  // drawn by rand() modulo the count so far, so one seed (or a rand() script) repeats the order.
  template <typename T>
  static void MakeRandomVector(std::vector<T>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
      std::swap(list[i], list[static_cast<size_t>(engine::Random::rand()) % (i + 1)]);
    }
  }
};
