#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
class Texture2D;
}  // namespace engine

class ParticleSystemQuadEx;
class VoSkeletonAnimation;
class VoSprite;

// What the scenes show and sound: particle effects beside or inside a node and named particles,
// the moving hint finger, a grade label's clone, play-unless-playing, the count-in, a skeleton
// slot's picture and a sprite's silhouette.
class GameEffects {
 public:
  // Tag of the finger hint's running action and of its pending start.
  static constexpr int kFingerTipTag = 20160601;
  static constexpr int kFingerTipDelayTag = 20160602;
  // Shows the image file (or the texture) on the skeleton's slot in place of what it shows; a
  // missing slot, or a slot that shows nothing, is reported in a message box and changes nothing.
  static void setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, const char* image);
  static void setSlotTexture(VoSkeletonAnimation* skeleton, const char* slot, engine::Texture2D* texture);
  // Sets the opacity and draws the sprite as a silhouette with the "shader/black.fsh" program
  // (built once and cached under that name); without that file only the opacity changes.
  static VoSprite* changeSpriteToBlack(VoSprite* sprite, uint8_t opacity);
  // A 3-2-1-go count-in at the centre of the playable area; the callback runs after "go".
  static void playBeginNum(engine::Node* parent, const std::function<void()>& done);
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
};
