// The cleaning's second stage: the floor polisher and the stain it rubs off its canvas.

#include <box2d/b2_body.h>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/Renderer.h"
#include "framework/VoCanvas.h"
#include "framework/VoPen.h"
#include "framework/VoSprite.h"
#include "framework/VoTouchEvent.h"
#include "gameplay/Joystick.h"
#include "gameplay/SimpleBox2d.h"
#include "platform/VoUtils.h"
#include "scenes/minigames/P013.h"
#include "shell/Common.h"

namespace {

using engine::Vec2;

constexpr float kPolisherInset = 170.f;

}  // namespace

void P013::polisherComesIn() {
  if (!polisher_) {
    engine::log("P013: no floor polisher; the stain stays");
    return;
  }
  Common::sound.play("Common:itemIn");
  engine::Node* parent = polisher_->getParent();
  const Vec2 world(playRect_.getMaxX() - kPolisherInset, polisher_->getPositionWorld().y);
  // Only x is taken from this point, and the polisher keeps its own y. With a play area ending at
  // 1136 it stops at world x 966.
  const Vec2 place = parent ? parent->convertToNodeSpace(world) : world;
  polisher_->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(0.5f, Vec2(place.x, polisher_->getPositionY()))),
      engine::CallFunc::create([this] {
        // Steering begins only after the slide, so the body is made where the polisher has come to
        // rest. The canvas is set up before the stick can start a stroke.
        initEraser();
        if (physics_) {
          const float width = hintArrow_ ? hintArrow_->getContentScaleSize().width : polisher_->getContentSize().width;
          // The radius is 30 less than half the width: 260 gives 100. The width has to be above 60
          // for a radius to remain.
          machineBody_ = physics_->addCircleBody(polisher_, 1.f, 1.f, 1.f, width / 2.f - 30.f, 1.f, 0.8f, 0.f);
        }
        if (joystick_) joystick_->Active();
        polisher_->playAnimation("aniAction", true, 0);
        Common::sound.play("P013:004");
        startDriving();
        polishStage_ = 1;
        stage_ = Stage::Polisher;
      })));
}

void P013::initEraser() {
  if (joystick_) {
    // Set before the stain is checked, because with no canvas the end of a touch still has to lead
    // on to the tiles.
    joystick_->setJoyTouchAbleFunc([this](VoTouchEvent* event) { return do_Erase_TouchaAble(event); });
    joystick_->setJoyMoveFunc([this](VoTouchEvent* event) { do_Erase_Moving(event); });
    joystick_->setJoyTouchEndFunc([this](VoTouchEvent* event) { do_Erase_TouchEnded(event); });
  }
  if (!stain_) {
    engine::log("P013: no stain to rub off; the polisher only drives");
    return;
  }
  const engine::Rect box = stain_->getBoundingBox();
  canvas_ = VoCanvas::create(box.size.width, box.size.height);
  if (!canvas_) {
    engine::log("P013: no canvas for the stain; it stays as it is");
    return;
  }
  const engine::Size size = canvas_->getCanvasSize();
  canvas_->setIgnoreAnchorPointForPosition(false);
  canvas_->setAnchorPoint(stain_->getAnchorPoint());
  canvas_->setPosition(stain_->getPosition());
  canvas_->saveCurrentPosition();
  canvas_->setTouchDrawOutside(false);
  canvas_->setTouchDrawEnabled(false, false, false, false);
  sceneJson->addChild(canvas_, stain_->getLocalZOrder() + 1);

  if (VoPen* pen = VoPen::create("pen/solid_brush.png")) {
    canvas_->setPen(pen);
    pen->setPenSize(2.f);
    pen->setPenColor(engine::Color3B(0, 0, 0));
    pen->setPenOpacity(0);
    pen->setPenBlendMode(engine::BlendFunc{engine::blend::ONE, engine::blend::ONE_MINUS_SRC_ALPHA});
  } else {
    engine::log("P013: no pen picture; the stain cannot be rubbed off");
  }

  const Vec2 anchor = stain_->getAnchorPoint();
  // The canvas has already taken over the stain's place, so the stain can move into canvas
  // coordinates for the copy: a centre anchor on 400 by 300 gives (200, 150).
  stain_->setPosition(Vec2(anchor.x * size.width, anchor.y * size.height));
  canvas_->beginRenderVisit();
  if (canvas_->getRender()) canvas_->getRender()->visitNode(stain_);
  canvas_->endRenderVisit();
  // The visit only queues drawing. Running it now puts the stain on the canvas at once.
  engine::Renderer::getInstance()->render();
  stain_->setVisible(false);
  // With ONE and ZERO the pen's colour replaces what is there. As it is black with opacity 0, a
  // stroke writes (0, 0, 0, 0), where the blending set before would have left the stain unchanged.
  if (VoPen* pen = canvas_->getPen()) pen->setPenBlendMode(engine::BlendFunc{engine::blend::ONE, engine::blend::ZERO});
}

void P013::eraseOffsetFor(VoTouchEvent* event) {
  if (!canvas_ || !polisher_ || !event || !event->touch) return;
  // The offset moves the stroke from the finger on the stick to the polisher: finger (900, 100)
  // and polisher (400, 300) give (-500, 200). Both move, so it is worked out afresh for each
  // event.
  canvas_->setTouchDrawOffset(polisher_->getPositionWorld() - event->touch->getLocation(), true);
}

bool P013::do_Erase_TouchaAble(VoTouchEvent* event) {
  // The clock restarts with each touch, so a short tap ends without the costly measuring.
  lastCheckTime_ = VoUtils::millisecond();
  if (!canvas_ || !event || !event->touch) return true;
  eraseOffsetFor(event);
  canvas_->doTouchBegan(event->touch);
  return true;
}

void P013::do_Erase_Moving(VoTouchEvent* event) {
  if (!canvas_ || !event || !event->touch) return;
  eraseOffsetFor(event);
  canvas_->doTouchMoved(event->touch);
}

int P013::countLeftPixels(const uint8_t* rgba, size_t bytes) {
  if (!rgba) return 0;
  int left = 0;
  // A pixel counts as left if any of its four bytes is not zero. Bytes short of a full pixel are
  // ignored, so 10 bytes hold 2 pixels.
  for (size_t i = 0; i + 3 < bytes; i += 4) {
    left += (rgba[i] | rgba[i + 1] | rgba[i + 2] | rgba[i + 3]) != 0;
  }
  return left;
}

void P013::do_Erase_TouchEnded(VoTouchEvent* event) {
  if (canvas_ && event && event->touch) {
    eraseOffsetFor(event);
    canvas_->doTouchEnded(event->touch);
  }
  const int64_t now = VoUtils::millisecond();
  if (now - lastCheckTime_ <= kCheckMilliseconds || stage_ != Stage::Polisher) return;
  lastCheckTime_ = now;
  if (!canvas_) {
    // No stain to measure (none in the document, or no canvas for it): nothing is left of it.
    StepToPutTile();
    return;
  }
  engine::RenderTexture* render = canvas_->getRender();
  engine::Image* image = render ? render->newImage(true) : nullptr;
  if (!image) {
    engine::log("P013: the stain's picture cannot be read back");
    return;
  }
  const float pixels = static_cast<float>(image->getWidth()) * static_cast<float>(image->getHeight());
  const int left = countLeftPixels(image->getData(), image->getDataLen());
  image->release();
  // An empty picture counts as finished, which also avoids dividing by zero. 500 pixels left of
  // 20000 are a share of 0.025.
  if (pixels <= 0.f || static_cast<float>(left) / pixels < kStainDone) StepToPutTile();
}

void P013::StepToPutTile() {
  if (stage_ != Stage::Polisher) return;
  // Changed first, so a second call returns at the check above.
  stage_ = Stage::Tiles;
  stopDriving();
  destroyMachineBody();
  if (joystick_) joystick_->Inactive();
  // Whatever share of the stain was still left vanishes here.
  if (canvas_) canvas_->clear(0.f, 0.f, 0.f, 0.f);
  Common::sound.stop("P013:004");
  if (!polisher_) {
    showSideBoard();
    return;
  }
  polisher_->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                engine::CallFunc::create([this] { showSideBoard(); })));
}
