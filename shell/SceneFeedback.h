/*
 * Declares static calls only, with no data members, so whatever must last between two calls has to
 * be kept outside the class's objects, for instance in the scene or node passed in. The calls come
 * in two shapes: those that take a scene can use its state, while those that take only a node,
 * sprite or list depend on that argument alone. The particle calls are overloaded on a delay, and
 * the end callbacks are passed as engine actions, except in showPopNode, which takes a
 * std::function.
 */
#pragma once

#include <functional>

#include "shell/PBase.h"

// Forward declarations are enough here because these types appear only as pointers. A source file
// that calls their methods has to include the full headers itself.
class ParticleSystemQuadEx;
class VoLayer;
class VoScrollLayer;
class VoSprite;
namespace engine {
class CallFunc;
class Node;
}  // namespace engine

// What a scene shows the player as feedback: the grade labels, particle bursts, the hint finger,
// nodes that pop in one after another, the side boards that slide in and out, and a list sliding
// to its end. The base's calls of the same names come here with the scene.
class SceneFeedback {
 public:
  static void initScore(PBase& scene);
  static void showScore(PBase& scene, SCORE_TYPE type, const engine::Vec2& position, engine::CallFunc* end);
  static ParticleSystemQuadEx* playParticle(engine::Node* node, const char* name, const engine::Vec2& offset);
  static ParticleSystemQuadEx* playStepParticle(PBase& scene, engine::Node* node, const engine::Vec2& offset);
  static ParticleSystemQuadEx* playEndParticle(PBase& scene, engine::Node* node, const engine::Vec2& offset);
  static ParticleSystemQuadEx* playFinishParticle(PBase& scene, engine::Node* node, const engine::Vec2& offset);
  static ParticleSystemQuadEx* playSmallStepParticle1(engine::Node* node, const engine::Vec2& offset, bool sound);
  static ParticleSystemQuadEx* playSmallStepParticle2(engine::Node* node, const engine::Vec2& offset);
  // The delayed overloads return nothing, so a caller that has to stop or move the particle later
  // must use the immediate ones and keep the returned pointer.
  static void playParticle(float delay, engine::Node* node, const char* name, const engine::Vec2& offset);
  static void playStepParticle(PBase& scene, float delay, engine::Node* node, const engine::Vec2& offset);
  static void playEndParticle(PBase& scene, float delay, engine::Node* node, const engine::Vec2& offset);
  static void playFinishParticle(PBase& scene, float delay, engine::Node* node, const engine::Vec2&);
  // Unlike the immediate overload, this one has no sound argument, so the caller cannot choose.
  static void playSmallStepParticle1(float delay, engine::Node* node, const engine::Vec2& offset);
  static void playSmallStepParticle2(float delay, engine::Node* node, const engine::Vec2& offset);
  static void initFingerTip(PBase& scene);
  static void playFingerTip(PBase& scene, const engine::Vec2& from, const engine::Vec2& to, float delay, float pause,
                            bool loop, int count, float speed);
  static void playFingerTipRound(PBase& scene, const engine::Vec2& from, const engine::Vec2& to, float delay,
                                 float pause, bool loop, int count, float speed);
  static void stopFingerTip(PBase& scene);
  static void pushPopNodeToList(PBase& scene, engine::Node* node, int order);
  static void showPopNode(PBase& scene, const std::function<void()>& callback);
  static void showPopIn1(VoSprite* sprite, float delay, engine::CallFunc* end);
  static void initBoardLayer(PBase& scene, VoLayer* board);
  static void moveBoardLayerIn(PBase& scene, VoLayer* board, float delay, float duration, engine::CallFunc* end);
  static void moveBoardLayerOut(PBase& scene, VoLayer* board, float delay, float duration, engine::CallFunc* end);
  static void MadeScrollToLimitPosition(VoScrollLayer* list, engine::CallFunc* end, float duration);

 private:
  // Takes the scene as well as the node, while runDelayedBurst gets no scene. A choice of node
  // that depends on the scene therefore has to be made before that call.
  static engine::Node* burstNode(PBase& scene, engine::Node* node);
  static void runDelayedBurst(float delay, engine::Node* node, const char* name, const engine::Vec2& offset);
  static void slideBoard(VoLayer* board, const engine::Vec2& target, float delay, float duration, engine::CallFunc* end,
                         bool in);
};
