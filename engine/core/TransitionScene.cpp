#include "engine/core/TransitionScene.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/platform/Log.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  return createAutoreleasedWith<TransitionScene>(
      [&](TransitionScene* transition) { return transition->initWithDuration(duration, scene); });
}

TransitionScene::TransitionScene() = default;
TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene || duration < 0.f) {
    logPrint(LogPriority::WARN, "engine", "transition: needs a scene and a duration of 0 or more");
    return false;
  }
  if (!Scene::init()) return false;
  duration_ = duration;
  inScene_ = scene;
  outScene_ = Director::getInstance()->getRunningScene();
  return true;
}

void TransitionScene::setOutScene(Scene* scene) {
  if (scene == inScene_) scene = nullptr;  // a scene cannot leave into itself
  outScene_ = scene;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  cleanupOutScene_ = Director::getInstance()->isSendCleanupToScene();
  // New touches go nowhere while the scenes change; one already held keeps its listener.
  if (!touchBlocker_) {
    touchBlocker_ = EventListenerTouchOneByOne::create();
    touchBlocker_->setSwallowTouches(true);
    touchBlocker_->onTouchBegan = [](Touch*, Event*) { return true; };
  }
  getEventDispatcher()->addEventListenerWithFixedPriority(touchBlocker_, INT_MIN + 1);
  if (outScene_) outScene_->onExitTransitionDidStart();
  startTransition();
}

void TransitionScene::startTransition() {
  scheduleOnce([this](float) { hideOutShowIn(); }, duration_ / 2.f, "transition_midpoint");
  scheduleOnce([this](float) { finish(); }, duration_, "transition_finish");
}

void TransitionScene::hideOutShowIn() {
  if (switched_) return;
  switched_ = true;
  if (outScene_ && outScene_->isRunning()) outScene_->onExit();
  inScene_->onEnter();
}

void TransitionScene::finish() {
  if (finished_) return;
  hideOutShowIn();
  finished_ = true;
  if (touchBlocker_ && touchBlocker_->isRegistered()) getEventDispatcher()->removeEventListener(touchBlocker_);
  inScene_->onEnterTransitionDidFinish();
  if (outScene_) {
    if (cleanupOutScene_) outScene_->cleanup();
    outScene_ = nullptr;
  }
  Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (touchBlocker_ && touchBlocker_->isRegistered()) getEventDispatcher()->removeEventListener(touchBlocker_);
  if (finished_) return;
  // Cut short (another scene replaced the transition): whichever scene is in the running state
  // leaves with it.
  if (!switched_) {
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
  } else if (inScene_->isRunning()) {
    inScene_->onExitTransitionDidStart();
    inScene_->onExit();
  }
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (finished_) return;
  if (outScene_ && cleanupOutScene_) outScene_->cleanup();
  // The incoming scene may still be run by whoever replaced the transition; only a scene that
  // entered through it and is left behind is cleaned up.
  if (switched_ && !inScene_->isRunning() && Director::getInstance()->getNextScene() != inScene_) {
    inScene_->cleanup();
  }
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  Scene* shown = switched_ ? inScene_ : outScene_;
  if (shown) shown->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace engine
