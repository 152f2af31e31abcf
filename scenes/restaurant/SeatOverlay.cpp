/*
 * Wraps one skeleton that build creates, hangs in the parent and sets idling. The other methods
 * test skeleton_ first, so before a successful build they do nothing. All animations share kTrack,
 * so a new one takes the place of the one playing.
 */
#include "scenes/restaurant/SeatOverlay.h"

#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {

constexpr int kTrack = 0;

}  // namespace

SeatOverlay::SeatOverlay() = default;

SeatOverlay::~SeatOverlay() = default;

bool SeatOverlay::build(const char* file, engine::Node* parent, int zOrder, VoSkeletonAnimation* figure) {
  skeleton_ = VoSkeletonAnimation::createWithFile(file, 1.f);
  if (!skeleton_) return false;
  parent->addChild(skeleton_.get(), zOrder);
  if (figure) {
    // The figure's horizontal scale is copied once here; a later change has to come through
    // setScaleX.
    skeleton_->setScaleX(figure->getScaleX());
    skeleton_->followNode(figure, engine::Vec2::ZERO, true, true);
  }
  skeleton_->stopAllAnimation();
  skeleton_->playAnimation("aniSeatidle", true, kTrack);
  return true;
}

void SeatOverlay::stop() {
  if (skeleton_) skeleton_->stopAllAnimation();
}

void SeatOverlay::play(const char* name) {
  if (skeleton_) skeleton_->playAnimation(name, false, kTrack);
}

void SeatOverlay::replay(const char* name) {
  stop();
  play(name);
}

void SeatOverlay::leaveFigure() {
  if (skeleton_) skeleton_->followNode(nullptr);
}

void SeatOverlay::setScaleX(float scale) {
  if (skeleton_) skeleton_->setScaleX(scale);
}

void SeatOverlay::fadeOutAndRemove(float seconds) {
  if (!skeleton_) return;
  // The removal waits for the fade to end. skeleton_ is not cleared, so skeleton() still returns
  // the node after it has left the scene.
  skeleton_->runAction(engine::Sequence::create(engine::FadeOut::create(seconds), engine::RemoveSelf::create(true)));
}
