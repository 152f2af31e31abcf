/*
 * Plays a story passage line by line, with a figure on the stage, text typed out and a voice.
 * Setup loads the lines and the first speaker, and onEnterTransitionDidFinish() starts the cycle:
 * the logIn animation, then typing in update() until the marker shows, then a tap that moves to
 * the next line through resetData() or, after the last, to the logOut animation and endTalk().
 * typing_, markerShown_ and canGoOn_ carry the state between these steps and decide what a tap
 * does.
 */
#include "scenes/restaurant/NpcTalk.h"

#include "document/SceneLookup.h"
#include "document/VoActionTimeline.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/Chef.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"
#include "tables/StoryTemplate.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kWidth = 1363.f;
constexpr float kHeight = 768.f;
constexpr float kBannerRaise = 50.f;
constexpr float kNoAdsRaise = 120.f;
constexpr int kGuestPlaces = 8;
constexpr int kLastLineNumber = 99;
constexpr float kChefScale = 0.5f;
constexpr float kBackdropSeconds = 0.3f;
constexpr float kMarkerFadeSeconds = 0.5f;
// Almost, not fully, transparent: the backdrop still covers the stage while it waits.
constexpr uint8_t kBackdropWaiting = 1;

void logTalk(const char* format, const std::string& text) {
  engine::logPrint(engine::LogPriority::DEBUG, "NpcTalk", format, text.c_str());
}

}  // namespace

NpcTalk* NpcTalk::create(eTalkType kind) {
  auto* layer = new NpcTalk();
  if (!layer->initWithTalkType(kind)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// The last digit of the kind is split off to name the passage: 12 gives "1-2" and 105 gives
// "10-5". Kinds below 10 give an empty prefix, for which no lines are looked up.
std::string NpcTalk::talkPrefix(eTalkType kind) {
  const int value = static_cast<int>(kind);
  if (value < 10) return "";
  return std::to_string(value / 10) + "-" + std::to_string(value % 10);
}

// Finds the byte after the UTF-8 character that starts at `from`, so that cutting the text there
// does not split a character. For a three-byte character at 0 the result is 3; at or past the end
// it is the text's size.
size_t NpcTalk::nextCharacterEnd(const std::string& text, size_t from) {
  if (from >= text.size()) return text.size();
  size_t at = from + 1;
  // The continuation bytes of a sequence go with its first byte.
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

int NpcTalk::guestFigure(int speaker) {
  // The dialogue table's guests 1 to 4, 6, 7 and 10 are the restaurant's characters 0 to 6.
  switch (speaker) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    case 7: return 5;
    case 10: return 6;
    default: return -1;
  }
}

bool NpcTalk::initWithTalkType(eTalkType kind) {
  if (!VoLayer::init()) return false;
  if (VoUtils::isAdsVisible()) setPositionY(getPositionY() + kBannerRaise);
  kind_ = kind;
  return initLayer();
}

bool NpcTalk::initLayer() {
  setContentSize(engine::Size(kWidth, kHeight));
  noClickMoveEffect();
  setTouchSwallowsTouches(true);
  setCustomizeTouchRect(engine::Rect(0.f, 0.f, kWidth, kHeight), true);
  setOnClick([this](Node* node, VoTouchEvent* event) { onClickGONext(node, event); });

  document_ = VoLayerJson::create(kDocument);
  if (!document_) {
    engine::logPrint(engine::LogPriority::WARN, "NpcTalk", "cannot build the story's document %s", kDocument);
    return false;
  }
  addChild(document_, ZOrder::NpcTalk::kDocument);
  if (VoUtils::isAdsDisabled()) document_->setPositionY(document_->getPositionY() + kNoAdsRaise);

  const SceneLookup find("NpcTalk", document_);
  nextMarker_ = find.skeleton("next");
  if (nextMarker_) nextMarker_->setVisible(false);
  for (int i = 1; i <= kGuestPlaces; ++i) {
    Node* place = find.node(VoUtils::stringAddInt("npc_", i, 2).c_str());
    if (place) place->setVisible(false);
    // A missing mark still takes an entry, which keeps place n at index n - 1 for resetData().
    guestPlaces_.push_back(place ? place->getPosition() : Vec2::ZERO);
    guestPlaceLayers_.push_back(place);
  }
  if (Node* boy = find.node("boy")) {
    boyPlace_ = boy->getPosition();
    boy->setVisible(false);
  }
  if (Node* girl = find.node("girl")) {
    girlPlace_ = girl->getPosition();
    girl->setVisible(false);
  }
  chefStage_ = find.node("mcLayer");
  guestStage_ = find.node("npcLayer");
  // This also puts the first line's speaker on the stage, so the places and both stages must be
  // known by now.
  getTalkInfoFromGameType();
  initBG();
  return true;
}

void NpcTalk::getTalkInfoFromGameType() {
  lines_.clear();
  const std::string prefix = talkPrefix(kind_);
  if (!prefix.empty()) {
    for (int n = 1; n <= kLastLineNumber; ++n) {
      const StoryTemplate* line = ConfigDataTemplate<StoryTemplate>::Find(prefix + ":" + std::to_string(n));
      // The first missing number ends the passage: with "1-2:1" and "1-2:3" alone, one line is
      // played.
      if (!line) break;
      lines_.push_back(line);
    }
  }
  // With no lines resetData() returns at once and the text stays empty, so the marker shows right
  // after logIn and a tap ends the talk.
  if (lines_.empty()) logTalk("no lines for the passage \"%s\"", prefix);
  textLabel_ = SceneLookup("NpcTalk", document_).label("text");
  resetData();
}

void NpcTalk::initBG() {
  backdrop_ = SceneLookup("NpcTalk", document_).node("bg");
  if (backdrop_) backdrop_->setOpacity(kBackdropWaiting);
}

void NpcTalk::showBG() {
  if (backdrop_) backdrop_->runAction(engine::FadeIn::create(kBackdropSeconds));
}

void NpcTalk::hideBG() {
  if (backdrop_) backdrop_->runAction(engine::FadeOut::create(kBackdropSeconds));
}

void NpcTalk::resetData() {
  if (lineIndex_ >= static_cast<int>(lines_.size())) return;
  const StoryTemplate* line = lines_[static_cast<size_t>(lineIndex_)];
  fullText_ = line->text;
  shownLength_ = 0;
  elapsed_ = 0.f;
  stepTime_ = kStepSeconds;
  shownText_ = " ";
  typing_ = false;
  if (textLabel_) textLabel_->setString(shownText_);
  voiceKey_ = line->voice;
  // The chefs' shared lines are spoken by the girl on the stage, in her own voice group.
  if (voiceKey_.rfind("Mc:", 0) == 0) voiceKey_.replace(0, 2, "Girl");

  if (speaker_) {
    speaker_->removeFromParentAndCleanup(true);
    speaker_ = nullptr;
  }
  const int who = line->speaker;
  // Speaker -1 is not a character number; it is shown as the girl chef.
  if (who == -1 || who == Model::kGirlChef || who == Model::kBoyChef) {
    const bool boy = who == Model::kBoyChef;
    if (Chef* chef = chefStage_ ? Chef::create(boy ? Model::kBoyChef : Model::kGirlChef) : nullptr) {
      chef->setPosition(boy ? boyPlace_ : girlPlace_);
      chef->setScale(kChefScale);
      chefStage_->addChild(chef);
      speaker_ = chef;
    }
  } else {
    const int figure = guestFigure(who);
    // The place follows the speaker's number, except that speaker 10 takes place 8. Speaker 10
    // thus gets figure 6 at guestPlaces_[7]; speaker 5 has no figure, so its line runs without
    // one.
    const int place = who == 10 ? kGuestPlaces : who;
    Model* guest = figure >= 0 && guestStage_ ? Model::create(figure) : nullptr;
    if (guest && place >= 1 && place <= kGuestPlaces) {
      guest->setPosition(guestPlaces_[static_cast<size_t>(place - 1)]);
      guest->setScaleX(-1.f);
      guestStage_->addChild(guest);
      speaker_ = guest;
    } else {
      logTalk("no figure stands for the line \"%s\"", line->key);
    }
  }
  HideNextButton();
  logTalk("resetData->%s", shownText_);
}

void NpcTalk::NpcAndFontsActionIn() {
  if (textLabel_) textLabel_->setString(" ");
  VoActionTimeline* timeline = document_ ? document_->playAnimation("logIn", true, false, nullptr, nullptr) : nullptr;
  if (!timeline) {
    logTalk("the document has no animation %s; the line starts at once", "logIn");
    NpcAndFontsActionInCallBack();
    return;
  }
  timeline->setLastFrameCallFunc([this] { NpcAndFontsActionInCallBack(); });
}

void NpcTalk::NpcAndFontsActionInCallBack() {
  // Set here and cleared by the tap that leaves a line, so taps during logOut or the next logIn do
  // nothing.
  canGoOn_ = true;
  typing_ = true;
  scheduleUpdate();
  playNpcTalkAniAndSound();
}

void NpcTalk::playNpcTalkAniAndSound() {
  if (auto* figure = dynamic_cast<Model*>(speaker_)) figure->playAniIdle();
  if (!voiceKey_.empty()) Common::sound.play(voiceKey_);
}

void NpcTalk::update(float dt) {
  // A tap that completes the text clears typing_; stopping here keeps the marker from being faded
  // in a second time.
  if (!typing_) {
    unscheduleUpdate();
    return;
  }
  if (static_cast<size_t>(shownLength_) < fullText_.size()) {
    elapsed_ += dt;
    if (elapsed_ >= stepTime_) {
      // The remainder is kept and at most one character is added per frame. With a step of 0.1 and
      // 0.25 elapsed, one character appears and 0.15 carries over to the next frame.
      elapsed_ -= stepTime_;
      const size_t next = nextCharacterEnd(fullText_, static_cast<size_t>(shownLength_));
      shownLength_ = static_cast<int>(next);
      shownText_ = fullText_.substr(0, next);
      if (textLabel_) textLabel_->setString(shownText_);
      logTalk("update->%s", shownText_);
    }
  }
  // Checked after the step, so the marker comes in the same frame as the last character, and an
  // empty text gets it at once.
  if (static_cast<size_t>(shownLength_) >= fullText_.size()) {
    showNextButton();
    unscheduleUpdate();
  }
}

void NpcTalk::showNextButton() {
  // Set even without a marker node, because onClickGONext() reads it to tell a finished line from
  // a running one; otherwise no tap could move on.
  markerShown_ = true;
  if (!nextMarker_) return;
  nextMarker_->setVisible(true);
  nextMarker_->setOpacity(0);
  nextMarker_->runAction(engine::FadeIn::create(kMarkerFadeSeconds));
}

void NpcTalk::HideNextButton() {
  markerShown_ = false;
  if (nextMarker_) nextMarker_->setVisible(false);
}

void NpcTalk::onClickGONext(Node*, VoTouchEvent*) {
  if (!canGoOn_) return;
  Common::sound.play("Common:000");
  // The first tap on a running line shows its whole text; the next one moves on.
  if (!markerShown_) {
    typing_ = false;
    shownLength_ = static_cast<int>(fullText_.size());
    shownText_ = fullText_;
    if (textLabel_) textLabel_->setString(fullText_);
    showNextButton();
    logTalk("onClickGONext->%s", shownText_);
    return;
  }
  canGoOn_ = false;
  ++lineIndex_;
  // resetData() overwrites voiceKey_, so the old voice must be stopped before it.
  if (!voiceKey_.empty()) Common::sound.stop(voiceKey_);
  if (lineIndex_ < static_cast<int>(lines_.size())) {
    resetData();
    NpcAndFontsActionIn();
  } else {
    NpcAndFontsActionOut();
  }
}

void NpcTalk::NpcAndFontsActionOut() {
  VoActionTimeline* timeline = document_ ? document_->playAnimation("logOut", true, false, nullptr, nullptr) : nullptr;
  if (!timeline) {
    logTalk("the document has no animation %s; the talk ends at once", "logOut");
    NpcAndFontsActionOutCallBack();
    return;
  }
  timeline->setLastFrameCallFunc([this] { NpcAndFontsActionOutCallBack(); });
}

void NpcTalk::NpcAndFontsActionOutCallBack() {
  logTalk("NpcAndFontsActionOutCallBack->%s", shownText_);
  endTalk();
}

void NpcTalk::endTalk() {
  if (ended_) return;
  // Set before the callback runs, so a second call, even from inside it, does nothing.
  ended_ = true;
  // The callback may let go of the layer's last holder; the removal below still needs it.
  engine::RefPtr<NpcTalk> keep(this);
  if (endCallback_) {
    const std::function<void()> callback = endCallback_;
    callback();
  }
  removeFromParentAndCleanup(true);
}

// Starting here and not during setup lets the opening animation play once the scene change is
// over.
void NpcTalk::onEnterTransitionDidFinish() {
  VoLayer::onEnterTransitionDidFinish();
  showBG();
  NpcAndFontsActionIn();
}
