/*
 * Carries the robot stage from laying the litter to handing over to the floor polisher. The
 * entrance ends in an animation whose completion opens the physics world, gives the robot a body
 * and starts the machine. After that the per-frame call turns the robot, tests the litter against
 * the triangle between robot and corner nodes, and starts the shake or the flight of a piece.
 * Those actions report back through callbacks that change the piece's state or take it off the
 * list. Once few enough are left, the stage is closed, the robot is sent off and the scene is
 * asked for the polisher.
 */
#include "scenes/minigames/CleaningRobot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Log.h"
#include "framework/VoSprite.h"
#include "gameplay/GameUtils.h"
#include "gameplay/Joystick.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "scenes/minigames/P013.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kLitterScale = 0.6f;
constexpr float kBelowCarpet = 100.f;
constexpr float kGridStep = 20.f;

// Positive when v points counter-clockwise from u, negative when clockwise, zero when they are
// parallel.
float crossOf(const Vec2& u, const Vec2& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

CleaningRobot::CleaningRobot(P013& scene) : scene_(scene) {}

// ----- set-up -----

void CleaningRobot::init() {
  // The start strip is worked out here and must exist before the litter is laid, since the litter
  // keeps clear of it.
  initCleaner();
  initLitter();
}

void CleaningRobot::initCleaner() {
  robot_ = scene_.findSkeleton("dirtymachine");
  corner2_ = robot_ ? scene_.findChild(robot_, "node2") : nullptr;
  corner1_ = robot_ ? scene_.findChild(robot_, "node1") : nullptr;
  VoSprite* hintArrow = scene_.getHintArrow();
  VoSprite* carpet = scene_.getCarpet();
  if (robot_) {
    robot_->setScale(P013::kMachineScale);
    robot_->setLocalZOrder(ZOrder::kDrivenMachine);
  }
  if (hintArrow && carpet) {
    const engine::Size size = hintArrow->getContentScaleSize();
    const float left = hintArrow->getPositionWorld().x - size.width / 2.f;
    // The strip rises from height 0 to the arrow's top when the arrow is centred 100 below the
    // carpet's position: with the carpet at 300 and an arrow 200 high, that is 300 - 100 + 100 =
    // 300.
    startStrip_ = engine::Rect(left, 0.f, size.width, carpet->getPositionY() - kBelowCarpet + size.height / 2.f);
  }
}

void CleaningRobot::initLitter() {
  const engine::Rect& play = scene_.getPlayRect();
  const float bottom = play.getMinY() + 40.f;
  // The cast drops fractions: a play area 1000 wide gives (1000 - 120) / 20 = 44 columns, from 60
  // to 920 past its left edge. A floor too small gives zero or less, and then the loops lay no
  // points.
  const int columns = static_cast<int>((play.getMaxX() - play.getMinX() - 120.f) / kGridStep);
  const int rows = static_cast<int>((play.getMaxY() - bottom - 40.f) / kGridStep);
  std::vector<Vec2> points;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const Vec2 point(play.getMinX() + 60.f + kGridStep * static_cast<float>(i),
                       bottom + kGridStep * static_cast<float>(j));
      if (!startStrip_.containsPoint(point)) points.push_back(point);
    }
  }
  std::array<int, kLitterKinds> counts{};
  for (int n = 0; n < kLitterCount; ++n) {
    if (points.empty()) {
      // Too small a floor: the litter that fits is all there is, and the stage can still end.
      engine::log("P013: room for only %d of %d pieces of litter", n, kLitterCount);
      break;
    }
    createItem(counts, points);
  }
}

void CleaningRobot::createItem(std::array<int, kLitterKinds>& counts, std::vector<Vec2>& points) {
  // Draws again while the kind is used up. This ends because ten kinds of three allow 30 pieces
  // and no more than 20 are laid.
  int kind = VoUtils::randomInt(kLitterKinds);
  while (counts[static_cast<size_t>(kind)] >= kMostOfAKind) kind = VoUtils::randomInt(kLitterKinds);
  ++counts[static_cast<size_t>(kind)];
  const std::string file = NumberedText::of("game/p012_arrangement/ort/ort_%02d.png", kind + 1);
  VoSprite* piece = VoSprite::create(file, true);
  const int pick = VoUtils::randomInt(static_cast<int>(points.size()));
  const Vec2 point = points[static_cast<size_t>(pick)];
  // A used point leaves the list, so no two pieces share a spot. The order of the points doesn't
  // matter, as each pick is random.
  points.erase(points.begin() + pick);
  if (!piece) {
    engine::log("P013: no picture \"%s\" for a piece of litter; it is left out", file.c_str());
    // The point and the kind's count stay spent, so a missing picture means fewer pieces, not
    // another draw.
    return;
  }
  piece->setScale(kLitterScale);
  piece->setPosition(scene_.sceneJson->convertToNodeSpace(point));
  scene_.sceneJson->addChild(piece, ZOrder::kFloorLitter);
  litter_.push_back(piece);
  litterStates_[piece] = LitterState::Lying;
}

// ----- entrance and the start of the stage -----

void CleaningRobot::robotEntrance() {
  VoSprite* carpet = scene_.getCarpet();
  if (!robot_ || !carpet) {
    engine::log("P013: no robot or no carpet; the cleaning cannot begin");
    return;
  }
  Common::sound.play("Common:itemIn");
  robot_->runAction(engine::Sequence::create(
      engine::MoveTo::create(0.5f, Vec2(robot_->getPositionX(), carpet->getPositionY() - kBelowCarpet)),
      engine::DelayTime::create(0.3f), engine::EaseSineOut::create(engine::RotateBy::create(0.5f, 360.f)),
      engine::CallFunc::create([this] {
        Common::sound.play("P013:002");
        // The listener is set before the animation starts, so that its end is not missed.
        robot_->setCompleteListener([this](int track, int loops) { onSomeAniComplete(track, loops, robot_); });
        robot_->playAnimation("aniAction01", false, 0);
      })));
}

void CleaningRobot::onSomeAniComplete(int track, int, VoSkeletonAnimation* node) {
  if (node != robot_ || scene_.getStage() != P013::Stage::Entrance) return;
  // The looping animation started below completes under another name and is turned away here.
  if (std::string(robot_->getAnimationName(track)) != "aniAction01") return;
  if (!scene_.openWorld()) return;
  robot_->setRotation(0.f);
  VoSprite* hintArrow = scene_.getHintArrow();
  const float width = hintArrow ? hintArrow->getContentScaleSize().width : robot_->getContentSize().width;
  // Fixed rotation keeps collisions from spinning the body.
  if (b2Body* body = scene_.addMachineBody(robot_, width / 2.f - 10.f, -1.5707964f)) body->SetFixedRotation(true);
  robot_->playAnimation("aniAction02", true, 0);
  scene_.startMachine();
  // A floor with room for no more than the last pieces has nothing to take in.
  if (static_cast<int>(litter_.size()) <= kLitterLeft) endRobotStage();
}

// ----- suction -----

bool CleaningRobot::isInSuctionTriangle(const Vec2& point, const Vec2& r, const Vec2& a, const Vec2& b) {
  // The three cross products tell on which side of each edge the point lies. With corners (0, 0),
  // (4, 0), (0, 4), the point (1, 1) gives 4, 8, 4 and is inside, while (3, 3) gives 12, -8, 12
  // and is outside. Zero counts for neither sign, which lets the edges in.
  const float d1 = crossOf(a - r, point - r);
  const float d2 = crossOf(b - a, point - a);
  const float d3 = crossOf(r - b, point - b);
  const bool negative = d1 < 0.f || d2 < 0.f || d3 < 0.f;
  const bool positive = d1 > 0.f || d2 > 0.f || d3 > 0.f;
  return !(negative && positive);
}

void CleaningRobot::followFrame() {
  if (!robot_) return;
  // The quarter turn is added to whatever rotation the robot has at the moment, so a second call
  // without a new rotation in between would turn it further. Past a full circle it wraps: 300 + 90
  // becomes 30.
  float rotation = robot_->getRotation() + 90.f;
  if (rotation > 360.f) rotation -= 360.f;
  if (rotation < -360.f) rotation += 360.f;
  robot_->setRotation(rotation);
  // Suction comes after the new rotation because the corners' world positions depend on it.
  dealSuckLitter();
  if (VoSprite* hintArrow = scene_.getHintArrow()) {
    // The arrow keeps the offset from the robot that their saved positions had.
    hintArrow->setPosition(robot_->getPosition() + (hintArrow->getSavedPosition() - robot_->getSavedPosition()));
  }
}

void CleaningRobot::dealSuckLitter() {
  if (scene_.getStage() != P013::Stage::Robot || !robot_ || !corner1_ || !corner2_) return;
  VoSprite* hintArrow = scene_.getHintArrow();
  const Vec2 r = robot_->getPositionWorld();
  const Vec2 a = robot_->convertToWorldSpace(corner1_->getPosition());
  const Vec2 b = robot_->convertToWorldSpace(corner2_->getPosition());
  for (VoSprite* piece : litter_) {
    const LitterState state = getLitterState(piece);
    // A shaking piece is left alone until its own action marks it loosened.
    if (state != LitterState::Lying && state != LitterState::Loosened) continue;
    if (!isInSuctionTriangle(piece->getPositionWorld(), r, a, b)) {
      // A loosened piece that slips out of the triangle has to shake again before it can be taken
      // in.
      if (state == LitterState::Loosened) setLitterState(piece, LitterState::Lying);
      continue;
    }
    // A piece in flight still reads as loosened, so the tag is what stops a second flight from
    // starting on top of the first.
    if (piece->getActionByTag(P013::kGestureTag)) continue;
    engine::Action* gesture = nullptr;
    if (state == LitterState::Lying) {
      setLitterState(piece, LitterState::Shaking);
      // The four turns add up to zero, so after 0.2 seconds the piece has its old angle back.
      gesture = engine::Sequence::create(
          engine::RotateBy::create(0.05f, -15.f), engine::RotateBy::create(0.05f, 15.f),
          engine::RotateBy::create(0.05f, -5.f), engine::RotateBy::create(0.05f, 5.f),
          engine::CallFunc::create([this, piece] { setLitterState(piece, LitterState::Loosened); }));
    } else {
      // The target is fixed when the flight starts; the piece does not chase a moving robot during
      // its 0.1 seconds.
      const Vec2 mouth = hintArrow ? piece->getPositionFromNode(hintArrow) : piece->getPositionFromNode(robot_);
      gesture = engine::Sequence::create(
          engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.3f),
                                engine::EaseSineIn::create(engine::MoveTo::create(0.1f, mouth))),
          engine::CallFunc::create([this, piece] { doEndWorkToLitter(piece); }),
          engine::RemoveSelf::create());
    }
    if (!Common::sound.isPlaying("P013:003")) Common::sound.play("P013:003");
    gesture->setTag(P013::kGestureTag);
    piece->runAction(gesture);
  }
}

CleaningRobot::LitterState CleaningRobot::getLitterState(const VoSprite* piece) const {
  auto found = litterStates_.find(piece);
  return found == litterStates_.end() ? LitterState::Taken : found->second;
}

void CleaningRobot::setLitterState(const VoSprite* piece, LitterState state) {
  auto found = litterStates_.find(piece);
  // A piece without an entry gets none here, so one that was taken cannot come back as lying.
  if (found != litterStates_.end()) found->second = state;
}

void CleaningRobot::takeOffFloor(VoSprite* piece) {
  litterStates_.erase(piece);
  litter_.erase(std::remove(litter_.begin(), litter_.end(), piece), litter_.end());
}

void CleaningRobot::doEndWorkToLitter(VoSprite* piece) {
  // A piece already off the floor is ignored and cannot end the stage a second time.
  if (std::find(litter_.begin(), litter_.end(), piece) == litter_.end()) return;
  takeOffFloor(piece);
  // With all twenty laid, the eighteenth piece taken in leaves two and ends the stage.
  if (static_cast<int>(litter_.size()) <= kLitterLeft) endRobotStage();
}

void CleaningRobot::endRobotStage() {
  // The stage change succeeds from the robot stage alone, so a repeated call stops here.
  if (!scene_.moveStage(P013::Stage::Robot, P013::Stage::RobotLeaving)) return;
  if (Joystick* joystick = scene_.getJoystick()) joystick->Inactive();
  for (VoSprite* piece : litter_) {
    // Stopping the actions also cancels callbacks that would still report a shake or a flight. The
    // piece just taken is no longer in the list, so its own removal goes on.
    piece->stopAllActions();
    piece->runActionFadeOut(0.5f);
  }
  litter_.clear();
  litterStates_.clear();
  scene_.runActionDelay(0.5f, [this] { StepToPolishmachine(); });
}

// ----- leaving -----

Vec2 CleaningRobot::chooseExitMove(const Vec2& robot, const Vec2& playMax) {
  // Each move ends 200 beyond its edge. For a robot at (300, 400) and a maximum of (1000, 700)
  // they are 500 left, 900 right, 600 down and 500 up; the stable sort keeps left ahead of up in
  // that tie.
  std::array<Vec2, 4> moves = {Vec2(-robot.x - 200.f, 0.f), Vec2(playMax.x - robot.x + 200.f, 0.f),
                               Vec2(0.f, -robot.y - 200.f), Vec2(0.f, playMax.y - robot.y + 200.f)};
  std::stable_sort(moves.begin(), moves.end(), CompareVec2Length);
  return moves.front();
}

void CleaningRobot::StepToPolishmachine() {
  scene_.stopMachine();
  if (VoSprite* hintArrow = scene_.getHintArrow()) hintArrow->setVisible(false);
  if (!robot_) return;
  const Vec2 r = robot_->getPositionWorld();
  GameUtils::playParticleToNode(scene_.sceneJson, "particles/correct02.plist", r, true, ZOrder::kOverPopups);
  const engine::Rect& playRect = scene_.getPlayRect();
  const Vec2 exit = chooseExitMove(r, Vec2(playRect.getMaxX(), playRect.getMaxY()));
  Vec2 facing = Vec2(1.f, 0.f);
  if (corner1_ && corner2_) {
    // The middle between the two corners, seen from the robot, is the way it faces; without
    // corners it is taken to face right.
    facing = robot_->convertToWorldSpace((corner1_->getPosition() + corner2_->getPosition()) / 2.f) - r;
  }
  // The angle is negated because positive node rotation runs clockwise: facing right and leaving
  // upwards gives -90.
  const float turn = -(std::atan2(exit.y, exit.x) - std::atan2(facing.y, facing.x)) * 57.29578f;
  robot_->runAction(engine::Sequence::create(
      engine::DelayTime::create(0.3f), engine::RotateBy::create(0.5f, turn),
      engine::CallFunc::create([] { Common::sound.play("Common:itemIn"); }), engine::MoveBy::create(0.5f, exit),
      engine::CallFunc::create([this] {
        Common::sound.stop("P013:002");
        VoSprite* carpet = scene_.getCarpet();
        // Without a carpet there is no slide to wait for, and the polisher is called at once.
        if (!carpet) {
          scene_.bringInPolisher();
          return;
        }
        carpet->runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::MoveBy::create(0.5f, Vec2(-1500.f, 0.f))),
                                                   engine::CallFunc::create([this] { scene_.bringInPolisher(); })));
      })));
}
