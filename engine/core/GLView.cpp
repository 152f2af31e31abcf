/*
 * Maps a design coordinate space onto a window frame. The frame size, the requested design size
 * and the policy are the inputs; updateDesignResolution derives the scales, the effective design
 * size and the viewport rectangle from them, and must run after any of them changes. The visible
 * area and both point conversions then read those derived values.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TouchInput.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"

namespace engine {

namespace {
GLContextAttrs s_contextAttrs;

// A design side that must cover `frame` pixels at `scale`; float noise must not add a point.
float coveringLength(float frame, float scale) { return std::ceil(frame / scale - 1e-3f); }
}  // namespace

GLView* GLView::create(const std::string& viewName, const Size& frameSize) {
  return createAutoreleased<GLView>(viewName, frameSize);
}

bool GLView::init(const std::string& viewName, const Size& frameSize) {
  viewName_ = viewName;
  frameSize_ = frameSize;
  requestedDesignSize_ = designSize_ = frameSize;
  viewPortRect_ = Rect(Vec2::ZERO, frameSize);
  return true;
}

void GLView::setFrameSize(float width, float height) {
  frameSize_ = Size(width, height);
  // A zero design side would be a divisor in the scale computation, so the update waits for a
  // usable size.
  if (requestedDesignSize_.width > 0.f && requestedDesignSize_.height > 0.f) updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0.f || height <= 0.f) {
    logPrint(LogPriority::WARN, "engine", "setDesignResolutionSize: size %.1f x %.1f ignored",
             width, height);
    return;
  }
  requestedDesignSize_ = Size(width, height);
  policy_ = policy;
  updateDesignResolution();
}

void GLView::updateDesignResolution() {
  // Starts again from the request, since the fixed policies overwrite one side and repeated
  // resizes would otherwise build on an earlier result.
  designSize_ = requestedDesignSize_;
  if (frameSize_.width <= 0.f || frameSize_.height <= 0.f) {
    // Scales of 1 keep the divisions in the conversions and getVisibleSize defined while the frame
    // is empty.
    scaleX_ = scaleY_ = 1.f;
    viewPortRect_ = Rect();
    return;
  }
  scaleX_ = frameSize_.width / designSize_.width;
  scaleY_ = frameSize_.height / designSize_.height;
  switch (policy_) {
    case ResolutionPolicy::EXACT_FIT:
      break;
    case ResolutionPolicy::NO_BORDER:
      // For a 1920 x 1080 frame and a 960 x 640 design the scales are 2 and 1.6875. Taking 2 fills
      // the frame and makes the view 1280 high, so it overhangs.
      scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
      break;
    case ResolutionPolicy::SHOW_ALL:
      // The same sizes give 1.6875 here: a view 1620 wide, with a bar of 150 at each side.
      scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      scaleX_ = scaleY_;
      // In that example the width becomes 1138, 1920 / 1.6875 rounded up, so the view covers the
      // frame.
      designSize_.width = coveringLength(frameSize_.width, scaleX_);
      break;
    case ResolutionPolicy::FIXED_WIDTH:
      scaleY_ = scaleX_;
      designSize_.height = coveringLength(frameSize_.height, scaleY_);
      break;
  }
  const float viewWidth = designSize_.width * scaleX_;
  const float viewHeight = designSize_.height * scaleY_;
  // Centres the view; the origin goes negative when the view is larger than the frame, as -100 in
  // y for the NO_BORDER example.
  viewPortRect_ = Rect((frameSize_.width - viewWidth) / 2.f, (frameSize_.height - viewHeight) / 2.f,
                       viewWidth, viewHeight);
}

Size GLView::getVisibleSize() const {
  if (policy_ == ResolutionPolicy::NO_BORDER) {
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
  }
  return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
  if (policy_ == ResolutionPolicy::NO_BORDER) {
    const Size visible = getVisibleSize();
    // Half of what is cut off: with 540 of 640 design units visible, y starts at 50.
    return Vec2((designSize_.width - visible.width) / 2.f, (designSize_.height - visible.height) / 2.f);
  }
  return Vec2::ZERO;
}

Vec2 GLView::convertViewToDesign(const Vec2& viewPoint) const {
  // View y is measured from the top and design y from the bottom, so it is flipped before the
  // viewport offset is removed.
  const float glY = frameSize_.height - viewPoint.y;
  return Vec2((viewPoint.x - viewPortRect_.origin.x) / scaleX_,
              (glY - viewPortRect_.origin.y) / scaleY_);
}

Vec2 GLView::convertDesignToView(const Vec2& designPoint) const {
  const float glY = designPoint.y * scaleY_ + viewPortRect_.origin.y;
  return Vec2(designPoint.x * scaleX_ + viewPortRect_.origin.x, frameSize_.height - glY);
}

std::vector<Touch*> GLView::getAllTouches() const { return TouchInput::getAllTouches(); }

void GLView::swapBuffers() {
  // Without a context there is nothing to swap, and the call does nothing.
  if (context_) context_->swapBuffers();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { s_contextAttrs = attrs; }

}  // namespace engine
