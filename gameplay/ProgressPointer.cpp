/*
 * Runs a pointer across a gauge by time. Initialisation measures the way from the pointer to the
 * end node and lays two stretched area sprites over its last part. After that update() turns
 * elapsed time into a percentage, moves the pointer, sets the state and fires the callbacks.
 * runProgress() and stopProgress() merely switch update() on and off; elapsed time is kept, so a
 * stopped pointer resumes where it stood.
 */
#include "gameplay/ProgressPointer.h"

#include "document/VoLayerJson.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressLayout.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

constexpr float kToolSoundDelay = 0.2f;
// Above any percentage that reaches the check in update(), which stays below 100, so a fired point
// can't match again until a new one is set.
constexpr float kXPointFired = 1000.f;
constexpr const char* kDocument = "game/json/progressPointer.json";

void logPointer(const char* what) {
  engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "ProgressPointer: %s", what);
}

// Makes a separate sprite from the same image, so the document's own one can stay hidden as a
// template.
VoSprite* copyOf(VoSprite* sprite) { return VoSprite::create(sprite->getSpriteFileName(), true); }

}  // namespace

ProgressPointer* ProgressPointer::create(engine::Node* owner, const std::string& text, float duration,
                                         float firstArea, float secondArea) {
  auto* bar = new (std::nothrow) ProgressPointer();
  if (!bar) return nullptr;
  if (!bar->init(owner, text, duration, firstArea, secondArea)) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

ProgressPointer::~ProgressPointer() { unscheduleUpdate(); }

bool ProgressPointer::init(engine::Node* owner, const std::string& text, float duration, float firstArea,
                           float secondArea) {
  if (!VoLayer::init()) return false;
  owner_ = owner;
  text_ = text;
  firstArea_ = firstArea;
  secondArea_ = secondArea;
  duration_ = duration;
  if (!(duration_ > 0.f)) logPointer("a duration of 0 or less: the pointer completes as soon as it runs");
  initProgressJson();
  if (!layout_) return false;
  initProgress();
  if (!pointer_) {
    logPointer("the document lacks \"pointer\", \"progress\", \"endPos\" or \"partSprite\"");
    return false;
  }
  return true;
}

void ProgressPointer::initProgressJson() { layout_ = addProgressLayout(this, kDocument, "ProgressPointer"); }

void ProgressPointer::initProgress() {
  if (!layout_) return;
  VoSprite* pointer = layout_->getSubSprite("pointer");
  engine::Node* endPos = layout_->getSubNode("endPos");
  VoLayer* progress = layout_->getSubLayer("progress");
  VoSprite* part = layout_->getSubSprite("partSprite");
  VoSprite* no = layout_->getSubSprite("noSprite");
  VoSprite* yes = layout_->getSubSprite("yesSprite");
  if (!pointer || !endPos || !progress || !part) return;
  startPosition_ = pointer->getPosition();
  endPosition_ = endPos->getPosition();
  const float span = endPosition_.x - startPosition_.x;
  for (VoSprite* hidden : {part, no, yes}) {
    if (hidden) hidden->setVisible(false);
  }

  goodArea_ = copyOf(part);
  greatArea_ = copyOf(part);
  if (!goodArea_ || !greatArea_) return;
  // Anchored at the bottom right, the area keeps its right edge on the end point and stretches to
  // the left.
  goodArea_->setAnchorPoint(engine::Vec2(1, 0));
  // The end node may have another parent than the area, so its position goes through world space.
  goodArea_->setPosition(
      progress->convertToNodeSpace(endPos->getParent()->convertToWorldSpace(endPos->getPosition())));
  progress->addChild(goodArea_, ZOrder::ProgressPointer::kGoodArea);
  goodArea_->setScale(1);
  // Share of the way divided by the image width. With a span of 400, a second area at 80 and an
  // image 50 wide: 20 * 400 / 100 / 50 = 1.6, which makes the area 80 wide.
  goodArea_->setScaleX((100.f - secondArea_) * span / 100.f / goodArea_->getContentSize().width);
  goodArea_->setOpacity(0);

  greatArea_->setAnchorPoint(engine::Vec2(1, 0));
  // The great area's right edge meets the good area's left edge. With the good area ending at 400
  // and 80 wide, that is 320.
  const float goodLeft = goodArea_->getPositionX() - goodArea_->getContentSize().width * goodArea_->getScaleX();
  greatArea_->setPosition(engine::Vec2(goodLeft, goodArea_->getPositionY()));
  progress->addChild(greatArea_, ZOrder::ProgressPointer::kGreatArea);
  greatArea_->setScale(1);
  greatArea_->setScaleX((secondArea_ - firstArea_) * span / 100.f / greatArea_->getContentSize().width);
  greatArea_->setOpacity(255);

  // The marks are placed from the areas' final position and scale, so this has to follow the
  // scaling above.
  if (no) setMarkToCenter(goodArea_, no);
  if (yes) setMarkToCenter(greatArea_, yes);
  // Assigned last: init() takes a non-null pointer_ as proof that both areas were built too.
  pointer_ = pointer;
}

void ProgressPointer::setMarkToCenter(VoSprite* area, VoSprite* mark) {
  if (!area || !mark || !area->getParent()) return;
  VoSprite* copy = copyOf(mark);
  if (!copy) return;
  const engine::Size size = area->getContentSize();
  // The area's position is its bottom right corner, hence half the scaled width to the left and
  // half the height up. A right edge at 400 and a width of 80 give x = 360.
  copy->setPosition(engine::Vec2(area->getPositionX() - size.width * area->getScaleX() * 0.5f,
                                 area->getPositionY() + size.height * area->getScaleY() * 0.5f));
  // The copy joins the area's parent, not the area, so it takes on neither the stretch nor the
  // zero opacity of the good area.
  area->getParent()->addChild(copy, ZOrder::ProgressPointer::kMark);
}

void ProgressPointer::showProgress() {
  if (shown_) return;
  shown_ = true;
  runAction(engine::Sequence::create(engine::DelayTime::create(kToolSoundDelay),
                                     engine::CallFunc::create([] { Common::sound.play("Common:toolIn"); })));
  playProgressSlide(layout_, "progressIn", nullptr);
}

void ProgressPointer::hideProgress() {
  if (!shown_) return;
  shown_ = false;
  playProgressSlide(layout_, "progressOut", nullptr);
}

void ProgressPointer::runProgress() {
  // The pointer runs its way once: at the end it would only report the end again.
  if (state_ == 3) return;
  startUpdate();
}

void ProgressPointer::stopProgress(bool hide) {
  endUpdate();
  if (hide) hideProgress();
}

void ProgressPointer::startUpdate() {
  // The flag keeps scheduling and unscheduling paired, so repeated calls in either direction do
  // nothing.
  if (updating_) return;
  updating_ = true;
  scheduleUpdate();
}

void ProgressPointer::endUpdate() {
  if (!updating_) return;
  updating_ = false;
  unscheduleUpdate();
}

void ProgressPointer::setOnProgressXPointFunc(const Callback& callback, float percent) {
  onXPoint_ = callback;
  xPoint_ = percent;
}

void ProgressPointer::enterGreatArea() {
  // update() calls this in every frame of the good area and again at the end; the flag lets one
  // report through.
  if (scoreReported_) return;
  scoreReported_ = true;
  if (onHaveScore_) onHaveScore_();
}

void ProgressPointer::update(float dt) {
  elapsed_ += dt;
  // With a duration of 4 s, 3 s elapsed give 75. The test avoids dividing by zero.
  curPercent_ = duration_ > 0.f ? elapsed_ / duration_ * 100.f : 100.f;
  if (curPercent_ >= 100.f) {
    pointer_->setPositionX(endPosition_.x);
    // The state is final and updates are off before the callbacks run, so a runProgress() from one
    // of them has no effect.
    state_ = 3;
    endUpdate();
    enterGreatArea();
    if (onComplete_) onComplete_();
    return;
  }
  pointer_->setPositionX(startPosition_.x + curPercent_ * (endPosition_.x - startPosition_.x) / 100.f);
  // Thresholds are tested from the highest down, so a long frame lands directly in the area it
  // reached.
  if (curPercent_ >= secondArea_) {
    state_ = 2;
    enterGreatArea();
  } else if (curPercent_ >= firstArea_) {
    if (state_ != 1) {
      state_ = 1;
      enterGreatArea();
    }
  } else if (curPercent_ >= needPausePercent_ && getNeedPause()) {
    // Cleared before the callback, which may then arm another pause. The pointer itself keeps
    // running unless the callback stops it.
    setNeedPause(false);
    if (onPause_) onPause_();
  } else if (curPercent_ >= xPoint_ && onXPoint_) {
    xPoint_ = kXPointFired;
    // The callback is moved out and the member emptied before the call, so it can register the
    // next point without having it wiped afterwards.
    Callback once = std::move(onXPoint_);
    onXPoint_ = nullptr;
    once();
  }
}
