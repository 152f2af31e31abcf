/*
 * Drives the polisher in, copies the stain onto a canvas and rubs it away with strokes fed from
 * the joystick's touches. Arrival is the turning point: the eraser is prepared, the polisher gets
 * its body, and the scene starts the machine and the polishing. Each joystick touch is shifted to
 * the polisher's position before the canvas draws it. When a touch ends, the canvas may be read
 * back and its remaining pixels counted, and a low enough share moves the scene on to the tiles.
 */
#include "scenes/minigames/FloorPolisher.h"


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
#include "platform/VoUtils.h"
#include "scenes/minigames/P013.h"
#include "shell/Common.h"

namespace {

using engine::Vec2;

constexpr float kPolisherInset = 170.f;

}  // namespace

FloorPolisher::FloorPolisher(P013& scene) : scene_(scene) {}

void FloorPolisher::init() {
  polisher_ = scene_.findSkeleton("polishmachine");
  stain_ = scene_.findSprite("stain");
}

void FloorPolisher::polisherComesIn() {
  if (!polisher_) {
    engine::log("P013: no floor polisher; the stain stays");
    return;
  }
  Common::sound.play("Common:itemIn");
  engine::Node* parent = polisher_->getParent();
  const Vec2 world(scene_.getPlayRect().getMaxX() - kPolisherInset, polisher_->getPositionWorld().y);
  // The target is known in world coordinates, but the move works in those of the parent. The x
  // alone is used, and the height stays as it is.
  const Vec2 place = parent ? parent->convertToNodeSpace(world) : world;
  polisher_->runAction(engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveTo::create(0.5f, Vec2(place.x, polisher_->getPositionY()))),
      engine::CallFunc::create([this] {
        // The joystick's handlers and the canvas are in place before the scene starts the
        // polishing.
        initEraser();
        VoSprite* hintArrow = scene_.getHintArrow();
        const float width = hintArrow ? hintArrow->getContentScaleSize().width : polisher_->getContentSize().width;
        scene_.addMachineBody(polisher_, width / 2.f - 30.f, 0.f);
        polisher_->playAnimation("aniAction", true, 0);
        Common::sound.play("P013:004");
        scene_.startMachine();
        scene_.startPolishing();
      })));
}

void FloorPolisher::initEraser() {
  if (Joystick* joystick = scene_.getJoystick()) {
    // The handlers are set before the stain is looked at, so that even without one the end of a
    // touch can still finish the stage.
    joystick->setJoyTouchAbleFunc([this](VoTouchEvent* event) { return do_Erase_TouchaAble(event); });
    joystick->setJoyMoveFunc([this](VoTouchEvent* event) { do_Erase_Moving(event); });
    joystick->setJoyTouchEndFunc([this](VoTouchEvent* event) { do_Erase_TouchEnded(event); });
  }
  if (!stain_) {
    engine::log("P013: no stain to rub off; the polisher only drives");
    return;
  }
  // The canvas takes the stain's bounding size, anchor and position, so the copy lies exactly over
  // the original.
  const engine::Rect box = stain_->getBoundingBox();
  canvas_ = VoCanvas::create(box.size.width, box.size.height);
  if (!canvas_) {
    engine::log("P013: no canvas for the stain; it stays as it is");
    return;
  }
  canvas_->setIgnoreAnchorPointForPosition(false);
  canvas_->setAnchorPoint(stain_->getAnchorPoint());
  canvas_->setPosition(stain_->getPosition());
  canvas_->saveCurrentPosition();
  canvas_->setTouchDrawOutside(false);
  canvas_->setTouchDrawEnabled(false, false, false, false);
  // One step above the stain, the canvas covers it without rising over more than it must.
  scene_.sceneJson->addChild(canvas_, stain_->getLocalZOrder() + 1);
  paintStainOnCanvas();
}

void FloorPolisher::paintStainOnCanvas() {
  const engine::Size size = canvas_->getCanvasSize();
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
  // Moves the stain into the canvas's own coordinates: with a middle anchor and a canvas of 200 by
  // 100 it goes to (100, 50), which puts its lower left corner at the origin.
  stain_->setPosition(Vec2(anchor.x * size.width, anchor.y * size.height));
  canvas_->beginRenderVisit();
  if (canvas_->getRender()) canvas_->getRender()->visitNode(stain_);
  canvas_->endRenderVisit();
  // Visiting queues the drawing, and rendering now carries it out, so the canvas holds the stain
  // before the sprite is hidden.
  engine::Renderer::getInstance()->render();
  stain_->setVisible(false);
  // From here the pen replaces what it covers: source times one plus canvas times zero. As its
  // colour is black with opacity 0, a stroke leaves zero bytes, which the pixel count treats as
  // gone.
  if (VoPen* pen = canvas_->getPen()) pen->setPenBlendMode(engine::BlendFunc{engine::blend::ONE, engine::blend::ZERO});
}

void FloorPolisher::eraseOffsetFor(VoTouchEvent* event) {
  if (!canvas_ || !polisher_ || !event || !event->touch) return;
  // A touch at (100, 100) with the polisher at (700, 300) gives an offset of (600, 200), so the
  // stroke falls under the polisher. Both points move, so this is worked out anew for each event.
  canvas_->setTouchDrawOffset(polisher_->getPositionWorld() - event->touch->getLocation(), true);
}

bool FloorPolisher::do_Erase_TouchaAble(VoTouchEvent* event) {
  // The start of the touch is noted even without a canvas, because the end of the touch measures
  // its length from here.
  lastCheckTime_ = VoUtils::millisecond();
  if (!canvas_ || !event || !event->touch) return true;
  eraseOffsetFor(event);
  canvas_->doTouchBegan(event->touch);
  return true;
}

void FloorPolisher::do_Erase_Moving(VoTouchEvent* event) {
  if (!canvas_ || !event || !event->touch) return;
  eraseOffsetFor(event);
  canvas_->doTouchMoved(event->touch);
}

int FloorPolisher::countLeftPixels(const uint8_t* rgba, size_t bytes) {
  if (!rgba) return 0;
  int left = 0;
  // The bound skips an incomplete last pixel: 10 bytes count as two pixels. A black but opaque
  // pixel still counts, through its alpha.
  for (size_t i = 0; i + 3 < bytes; i += 4) {
    left += (rgba[i] | rgba[i + 1] | rgba[i + 2] | rgba[i + 3]) != 0;
  }
  return left;
}

void FloorPolisher::do_Erase_TouchEnded(VoTouchEvent* event) {
  if (canvas_ && event && event->touch) {
    // The stroke is finished before the measuring, so its last part is included.
    eraseOffsetFor(event);
    canvas_->doTouchEnded(event->touch);
  }
  const int64_t now = VoUtils::millisecond();
  // A touch of exactly 500 milliseconds is still too short. Reading the picture back is costly, so
  // short taps are spared it.
  if (now - lastCheckTime_ <= kCheckMilliseconds || scene_.getStage() != P013::Stage::Polisher) return;
  lastCheckTime_ = now;
  if (!canvas_) {
    // No stain to measure (none in the document, or no canvas for it): nothing is left of it.
    StepToPutTile();
    return;
  }
  engine::RenderTexture* render = canvas_->getRender();
  engine::Image* image = render ? render->newImage(true) : nullptr;
  // After a failed reading the stage stays open, and the next long enough touch tries again.
  if (!image) {
    engine::log("P013: the stain's picture cannot be read back");
    return;
  }
  const float pixels = static_cast<float>(image->getWidth()) * static_cast<float>(image->getHeight());
  const int left = countLeftPixels(image->getData(), image->getDataLen());
  // The image belongs to this method and is released once its bytes are counted, not before.
  image->release();
  // Of 200 by 100 pixels, 999 left is below 5 % and finishes, while 1000 is not. An empty picture
  // counts as done.
  if (pixels <= 0.f || static_cast<float>(left) / pixels < kStainDone) StepToPutTile();
}

void FloorPolisher::StepToPutTile() {
  // The tiles can be called in once, however often the measuring succeeds.
  if (!scene_.moveStage(P013::Stage::Polisher, P013::Stage::Tiles)) return;
  scene_.stopMachine();
  // Wipes the last traces, which may be almost 5 % of the stain.
  if (canvas_) canvas_->clear(0.f, 0.f, 0.f, 0.f);
  Common::sound.stop("P013:004");
  if (!polisher_) {
    scene_.bringInTiles();
    return;
  }
  polisher_->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                engine::CallFunc::create([this] { scene_.bringInTiles(); })));
}
