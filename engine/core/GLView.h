#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class GLContext;
class Touch;

// How the design resolution is fitted into the frame.
enum class ResolutionPolicy {
  // Both axes stretched to the frame: no border, the picture is distorted.
  EXACT_FIT,
  // One scale, the larger of the two axes: the frame is filled and the overflow is cut.
  NO_BORDER,
  // One scale, the smaller of the two axes: all of the design is shown, with borders.
  SHOW_ALL,
  // The height fits the frame; the design width becomes the frame's width at that scale.
  FIXED_HEIGHT,
  // The width fits the frame; the design height becomes the frame's height at that scale.
  FIXED_WIDTH,
};

// The bits the GL context is asked for.
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

// The window (or off-screen frame) the director draws into: its size in pixels, the design
// resolution and policy that map design points to pixels, and the GL context behind it.
class GLView : public Ref {
 public:
  // A view of the given name and frame size in pixels (autoreleased).
  static GLView* create(const std::string& viewName, const Size& frameSize = Size(960, 640));
  bool init(const std::string& viewName, const Size& frameSize);

  const std::string& getViewName() const { return viewName_; }
  // The frame in pixels; changing it refits the design resolution.
  const Size& getFrameSize() const { return frameSize_; }
  void setFrameSize(float width, float height);
  void setFrameSize(const Size& size) { setFrameSize(size.width, size.height); }

  // Sets the design resolution and the policy; FIXED_HEIGHT and FIXED_WIDTH change the design
  // size so that it fills the frame.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The design size in effect (after a fixed-height or fixed-width adjustment).
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }

  // The part of the design area that the frame shows, in design points.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  // Pixels per design point.
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Where the design area lies in the frame, in pixels from the bottom-left corner.
  const Rect& getViewPortRect() const { return viewPortRect_; }

  // A point of the view in pixels (origin top-left, y down) to design points (y up), and back.
  Vec2 convertViewToDesign(const Vec2& viewPoint) const;
  Vec2 convertDesignToView(const Vec2& designPoint) const;

  // The fingers down on the view now, by touch id (borrowed; valid until each finger lifts).
  std::vector<Touch*> getAllTouches() const;

  // The GL context that shows frames; not owned (whoever made it keeps it).
  void setContextBackend(GLContext* context) { context_ = context; }
  GLContext* getContextBackend() const { return context_; }
  // Shows the drawn frame (nothing without a context).
  void swapBuffers();

  // The attributes the GL context is made with, set by the application before the view exists.
  static void setGLContextAttrs(const GLContextAttrs& attrs);

 private:
  void updateDesignResolution();

  std::string viewName_;
  Size frameSize_;
  Size requestedDesignSize_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  Rect viewPortRect_;
  GLContext* context_ = nullptr;
};

}  // namespace engine
