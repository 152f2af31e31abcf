/*
 * Plays the opening story as a stack of skeleton animations and then moves on to the next scene.
 * init builds the layout and collects the layers, and once the scene's transition has ended
 * showBeginLayer starts them together with a timer as long as the story. A tap on the layout shows
 * or hides the skip button, and a tap on that button jumps to the end. Timer and skip both finish
 * in HideBeginLayer, where a flag lets only the first of them through. Static helpers name the
 * sounds and pictures the scene needs, so they can be loaded ahead.
 */
#include "shell/P054.h"

#include <cstring>
#include <iterator>
#include <set>

#include "document/VoLayerJson.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/SceneLookup.h"
#include "document/VoLayerJsonPreload.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoActionSetEnabled.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "shell/Common.h"
#include "shell/Loading.h"
#include "shell/SceneFlow.h"

namespace {

constexpr const char* kStoryEffects[] = {"Story:Opening", "BGM:p054_story"};
constexpr const char* kAgeBadge = "button/uiButton_age008.png";
// What the build makes in code: the scene base's camera button, its snapshot layer's frame and
// buttons and its next button, and the story's age badge.
constexpr const char* kCodePictures[] = {"button/camera.png",         "snapshotBg.png",
                                         "button/snapshot/close.png", "button/snapshot/facebook.png",
                                         "button/snapshot/email.png", "button/snapshot/photos.png",
                                         "button/next.png",           kAgeBadge};
constexpr int kStoryLayerCount = 7;
constexpr int kLayoutTag = -1;
constexpr int kSkipTag = 1;
constexpr float kSkipFadeSeconds = 0.5f;

// Nothing uses this object by name; its construction at program start is what registers the scene.
const PBase::Registration<P054> s_loader(GAME_P054);

}  // namespace

void P054::preloadEffect() {
  for (const char* key : kStoryEffects) Common::sound.preload(key);
}

void P054::decodeEffectAhead() {
  for (const char* key : kStoryEffects) Common::sound.decodeAhead(key);
}

// Scans the two documents without building them and adds the pictures made in code, which no scan
// can find. A picture newly created in code therefore needs an entry in kCodePictures. The set
// removes duplicates where both documents use the same picture.
std::vector<std::string> P054::buildPictures() {
  std::set<std::string> pictures;
  for (const char* document : {kLayoutDocument, PBase::kScoreDocument}) {
    PreloadJsonResourceInfo needs;
    VoLayerJsonPreload::scanDocument(document, &needs);
    pictures.insert(needs.textures.begin(), needs.textures.end());
  }
  pictures.insert(std::begin(kCodePictures), std::end(kCodePictures));
  return {pictures.begin(), pictures.end()};
}

P054::~P054() = default;

void P054::onEnter() { PBase::onEnter(); }

void P054::onExit() { PBase::onExit(); }

GameNumber P054::getGameNumber() { return GAME_P054; }

bool P054::init() {
  if (!PBase::init()) {
    return false;
  }
  initSceneJson(getLayoutDocument());
  // The badge is optional: without its picture the scene still starts.
  if (VoSprite* badge = VoSprite::create(kAgeBadge, true)) {
    badge->setPosition(visibleRect.getMinX() + 50.f, visibleRect.getMidY());
    badge->setScale(0.5f);
    addChild(badge, kAgeBadgeZOrder);
  }
  return true;
}

void P054::initSceneJson(const char* file) {
  PBase::initSceneJson(file);
  // Set before the document is checked, so the flag holds even when the layout is missing.
  g_isHomeGoTo = true;
  if (!sceneJson) {
    return;
  }
  sceneJson->noClickMoveEffect();
  sceneJson->setTag(kLayoutTag);
  sceneJson->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onBeginClick(node, event); });
  // A document without the story's nodes names each in the log: without them the story plays
  // nothing, or cannot be skipped, and still moves on when its time is up.
  const SceneLookup find("P054", sceneJson);
  skipButton_ = find.sprite("skip");
  if (skipButton_) {
    skipButton_->setTag(kSkipTag);
    skipButton_->setOnClick([this](engine::Node* node, VoTouchEvent* event) { onBeginClick(node, event); });
    skipButton_->setVisible(false);
    // Hidden and fully transparent, so the first tap can fade it in from nothing.
    skipButton_->setOpacity(0);
  }
  for (int i = 1; i <= kStoryLayerCount; ++i) {
    VoSkeletonAnimation* layer = find.skeleton(VoUtils::stringAddInt("", i, 2).c_str());
    if (layer) {
      layer->setVisible(false);
    }
    // A missing layer is stored as null to keep its place. Otherwise back() would return the sixth
    // layer when the seventh is missing, and the story's events would be expected from the wrong
    // one.
    storyLayers_.push_back(layer);
  }
}

void P054::onEnterTransitionDidFinish() {
  PBase::onEnterTransitionDidFinish();
  // Started after the transition, so the opening is not played behind the fade.
  showBeginLayer();
}

void P054::showBeginLayer() {
  Common::sound.play("Story:Opening");
  float duration = 0.f;
  for (VoSkeletonAnimation* layer : storyLayers_) {
    if (!layer) {
      continue;
    }
    layer->setVisible(true);
    if (engine::skel::TrackEntry* entry = layer->playAnimation("animation", false, 0)) {
      // Overwritten by each layer that starts, so the last one to start sets the story's length.
      duration = entry->animation ? entry->animation->getDuration() : 0.f;
    }
  }
  VoSkeletonAnimation* last = storyLayers_.empty() ? nullptr : storyLayers_.back();
  if (last) {
    // The last layer is already playing but stays out of sight for the first 0.1 s of the sequence
    // below.
    last->setVisible(false);
    last->setEventListener([this](int, const engine::skel::Event* event) {
      onStoryEvent(event ? event->getString() : nullptr);
    });
  }
  if (!sceneJson) {
    return;
  }
  // With a duration of 30 s the story leaves after 30.1 s. Skipping does not stop this timer; its
  // late call is caught by leaving_.
  sceneJson->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.1f), engine::CallFunc::create([last] {
        if (last) last->setVisible(true);
      }),
      engine::DelayTime::create(duration), engine::CallFunc::create([this] { HideBeginLayer(false); }), nullptr));
}

void P054::onStoryEvent(const char* text) {
  if (!text) {
    return;
  }
  // The marks are strings set in the last layer's animation. The first fades the three frames out
  // over one second, each only if the layout has it.
  if (std::strcmp(text, "1") == 0) {
    for (const char* name : {"frame01", "frame02", "frame03"}) {
      if (VoSprite* frame = sceneJson ? sceneJson->getSubSprite(name) : nullptr) {
        frame->runActionFadeOut(1.f, 0.f, false, 0, false);
      }
    }
    runFrontAction();
  } else if (std::strcmp(text, "2") == 0) {
    engine::log("P054: the story's last layer reached its second mark");
  }
}

void P054::onBeginClick(engine::Node* node, VoTouchEvent*) {
  if (!node) {
    return;
  }
  switch (node->getTag()) {
    case kLayoutTag:
      // The button counts as visible until the Hide at the end of its fade-out, so a tap during
      // that fade hides it again and does not bring it back.
      if (skipButton_ && skipButton_->isVisible()) {
        hideBeginButton();
      } else {
        showBeginButton();
      }
      break;
    case kSkipTag: {
      VoSkeletonAnimation* last = storyLayers_.empty() ? nullptr : storyLayers_.back();
      if (!last) {
        HideBeginLayer(true);
        break;
      }
      if (engine::skel::TrackEntry* entry = last->playAnimation("animation", false, 0)) {
        // Restarting the last layer and seeking to its end puts the story in its final pose,
        // whatever had played so far.
        last->seekAnimation(entry, entry->endTime);
      }
      // The tiny delay lets that pose take effect before the scene is left.
      last->runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                               engine::CallFunc::create([this] { HideBeginLayer(true); }), nullptr));
      break;
    }
    default:
      break;
  }
}

void P054::showBeginButton() {
  if (!skipButton_) {
    return;
  }
  // Drops a fade-out under way, whose Hide would otherwise make the button vanish again.
  skipButton_->stopAllActions();
  skipButton_->runAction(engine::Sequence::create(engine::Show::create(), VoActionSetEnabled::create(true, true),
                                                  engine::FadeIn::create(kSkipFadeSeconds), nullptr));
}

void P054::hideBeginButton() {
  if (!skipButton_) {
    return;
  }
  // Disabled at once and not only in the sequence, so a second tap cannot reach the button as it
  // starts to fade.
  skipButton_->setEnabled(false, true);
  skipButton_->stopAllActions();
  // Hide comes last, as a hidden button would show no fade.
  skipButton_->runAction(engine::Sequence::create(VoActionSetEnabled::create(false, true),
                                                  engine::FadeOut::create(kSkipFadeSeconds), engine::Hide::create(),
                                                  nullptr));
}

void P054::HideBeginLayer(bool withClickSound) {
  if (leaving_) {
    return;
  }
  // The timer can still fire after a skip, and the skip button can be tapped just as the time runs
  // out; without this flag the scene would move on twice.
  leaving_ = true;
  Common::sound.finishAllRecords();
  VoUtils::stopAllEffect();
  if (withClickSound) {
    // Played after all effects are stopped, or the click would be cut off with them.
    Common::sound.play("Common:button");
  }
  SceneFlow::moveOn(getGameNumber(), SceneExit::StoryDone);
}

void P054::beginGame() {}

void P054::runFrontAction() {}
