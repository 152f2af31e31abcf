#pragma once

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "framework/VoCanvasUndoStack.h"
#include "framework/VoLayer.h"

namespace engine {
class Image;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

class VoPen;
class VoCanvas;

using VoCanvasTouchCallback = std::function<void(VoCanvas*, engine::Touch*)>;
using VoCanvasUndoCallback = std::function<void(VoCanvas*, CanvasUndoType)>;

// A framework layer that owns a picture in a render texture and paints into it with a pen. A
// finger stroke becomes one continuous pen line; optional modes draw the stroke on a texture of
// its own first (preview, smoothing, double pens) and then keep it, redraw it as a smoothed
// curve or drop it. An undo stack keeps images of the picture taken before each stroke. A scene
// may also drive the stroke operations from its own touch handlers.
class VoCanvas : public VoLayer {
 public:
  // A new autoreleased canvas of the size (truncated to whole points); null when it cannot be made.
  static VoCanvas* create(float width, float height);
  VoCanvas();
  ~VoCanvas() override;
  bool init() override;

  // ----- size -----
  // Resizes the picture, keeping what it shows centred; the same size again changes nothing.
  void setCanvasSize(int width, int height);
  engine::Size getCanvasSize() const;

  void onEnter() override;
  void onExit() override;

  // ----- pen and drawing -----
  // The pen becomes a child of the canvas; the old one is removed.
  void setPen(VoPen* pen);
  VoPen* getPen() const { return pen_; }
  // Open and close one draw pass around the pen's drawing calls; nothing without a pen.
  void beginDraw();
  void endDraw();
  // Clears the picture to the colour (components 0 to 1), then opens a draw pass.
  void beginDrawWithClear(float r, float g, float b, float a);
  // The pen's drawing calls; wrap them in beginDraw and endDraw.
  void drawLine(const engine::Vec2& from, const engine::Vec2& to);
  void drawPoint(const engine::Vec2& point);
  void drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2,
                  const engine::Vec2& p3);
  void drawSmoothLine(std::vector<engine::Vec2*>* points, float tension);
  // Paints the sprite into the picture at the position (canvas space), at once.
  void drawSprite(engine::Sprite* sprite, const engine::Vec2& position);
  // Nodes visited between these two are painted into the picture when the renderer next renders.
  void beginRenderVisit();
  void endRenderVisit(bool unused = false);
  // Clears the picture to the colour (components 0 to 1).
  void clear(float r, float g, float b, float a);
  void setRandomCanvasColorArray(const std::vector<engine::Color3B>& colors);
  // Clears to one of the random canvas colours, or to a random opaque colour without a list.
  void clearWithRandomColor();
  engine::RenderTexture* getRender() const { return picture_; }
  engine::Sprite* getCanvasSprite() const;
  // A new image of the picture, upright; the caller releases it. Null without pixels.
  engine::Image* getCanvasImageNew();
  // Reads the picture, upright, into an existing image.
  bool readCanvasImage(engine::Image* image);

  // ----- touch drawing -----
  void setTouchDrawEnabled(bool enabled, bool previewOnly = false, bool smoothing = false,
                           bool pointsOnly = false);
  bool isTouchDrawEnabled() const { return touchDrawEnabled_; }
  bool isTouchDrawPreviewOnly() const { return previewOnly_; }
  bool isTouchDrawSmoothing() const { return smoothing_; }
  bool isTouchDrawPointsOnly() const { return pointsOnly_; }
  // Added to every touch point, in the canvas's space or in world space.
  void setTouchDrawOffset(const engine::Vec2& offset, bool inNodeSpace = true);
  const engine::Vec2& getTouchDrawOffset() const { return touchDrawOffset_; }
  bool isTouchDrawOffsetInNodeSpace() const { return offsetInNodeSpace_; }
  // Turns touch points upside down (y becomes height - y).
  void setTouchDrawFlipY(bool flip) { flipY_ = flip; }
  bool isTouchDrawFlipY() const { return flipY_; }
  // Lets a stroke start outside the touch rectangle.
  void setTouchDrawOutside(bool outside) { drawOutside_ = outside; }
  bool isTouchDrawOutside() const { return drawOutside_; }
  // The rectangle (canvas space) a stroke must start in; the whole canvas after each resize.
  void setCustomizeTouchRect(const engine::Rect& rect) { touchRect_ = rect; }
  const engine::Rect& getTouchDrawRect() const { return touchRect_; }
  void setOnTouchDrawBegan(const VoCanvasTouchCallback& callback) { onTouchDrawBegan_ = callback; }
  void setOnTouchDrawBeganAfter(const VoCanvasTouchCallback& callback) { onTouchDrawBeganAfter_ = callback; }
  void setOnTouchDrawEnd(const VoCanvasTouchCallback& callback) { onTouchDrawEnd_ = callback; }
  void setOnTouchDrawing(const VoCanvasTouchCallback& callback) { onTouchDrawing_ = callback; }
  void setOnUndoChanged(const VoCanvasUndoCallback& callback) { onUndoChanged_ = callback; }
  // The stroke operations, public so that a scene can drive them from its own touch handlers.
  void doTouchBegan(engine::Touch* touch);
  void doTouchMoved(engine::Touch* touch);
  void doTouchEnded(engine::Touch* touch);
  bool touchBegan(engine::Touch* touch, engine::Event* event) override;
  void touchMoved(engine::Touch* touch, engine::Event* event) override;
  void touchEnded(engine::Touch* touch, engine::Event* event) override;
  // Start and finish a stroke; false keeps a stroke that preview or smoothing would drop or redraw.
  void beginContinuousLine(bool fromTouch);
  void endContinuousLine(bool fromTouch);
  bool isTouchDrawing() const { return drawing_; }
  // The points of the last smoothed stroke, and its corners.
  std::vector<engine::Vec2*>* getTouchDrawPoints() const { return recordedPoints_; }
  std::vector<engine::Vec2*>* getTouchDrawSmoothPoints() const { return keyPoints_; }
  // Fills keyPoints with copies of the first, last and corner points of the recorded stroke.
  static void computeBezierCurveKeyPoint(std::vector<engine::Vec2*>* points, std::vector<engine::Vec2*>* keyPoints);

  // ----- undo -----
  // Turns undo on with room for `depth` images (adopting the given heap list when there is one)
  // or off, freeing the images.
  void setEnableUndo(bool enable, long depth, std::vector<engine::Image*>* list = nullptr);
  bool isEnableUndo() const { return undo_.isOn(); }
  bool isUndoAble() const { return undo_.isUndoAble(); }
  int getUndoSize() const { return undo_.size(); }
  long long getUndoDepth() const { return undo_.depth(); }
  // Keeps an image of the picture as it is now.
  void pushUndo();
  // Puts back the newest kept image; false when there is none.
  bool undo();
  void clearUndo(bool notify);
  // Clears without an event and turns undo off.
  void releaseUndoTextures();
  virtual void doEventUndoChanged(CanvasUndoType type);

  // ----- copies -----
  // Paints this picture into the target's picture and gives the target a copy of this pen.
  void cloneTo(VoCanvas* target);
  VoBase* clone(bool copyEvents, bool cloneOthers) override;

  // The class-wide queue-render mode of canvases, pens and stamps (on by default).
  static void setUseRenderQueueMode(bool on) { s_useRenderQueueMode = on; }
  static bool isUseRenderQueueMode() { return s_useRenderQueueMode; }
  static bool s_useRenderQueueMode;

  // The stroke texture and the two pen textures (null until first needed).
  engine::RenderTexture* getTempRender() const { return strokeRender_; }
  engine::RenderTexture* getPenRender(int which) const { return which == 0 ? penRender1_ : penRender2_; }

 protected:
  engine::RenderTexture* _createRender();
  void createTempRender();
  void recreateTempRender();
  void recreateRender(bool flipY);
  void createPenRender();
  void recreatePenRender();

 private:
  enum class DrawTarget { NONE, PICTURE, STROKE, PEN_TEXTURES };

  engine::Vec2 touchPoint(engine::Touch* touch) const;
  // Begin and end on one of the canvas's textures in the class's queue-render mode.
  void beginOn(engine::RenderTexture* render);
  void endOn(engine::RenderTexture* render);
  void clearRender(engine::RenderTexture* render, float r, float g, float b, float a);
  // Visits a texture of the canvas (or a sprite in canvas space) into the open pass.
  void visitInCanvasSpace(engine::Node* node);
  void visitTexturePixelForPixel(engine::RenderTexture* render);
  void paintImageCentred(engine::Image* image);
  void renderNow();
  void resetPenBatch();
  void finishPenLine();
  void mergeStrokeIntoPicture();

  engine::Vec2 lastPoint_;
  int width_ = 0;
  int height_ = 0;
  engine::RenderTexture* picture_ = nullptr;       // child at z 0
  engine::RenderTexture* strokeRender_ = nullptr;  // child at z 10
  engine::RenderTexture* penRender1_ = nullptr;    // child at z 98
  engine::RenderTexture* penRender2_ = nullptr;    // child at z 99
  VoPen* pen_ = nullptr;                           // child at z 100
  bool drawing_ = false;
  bool touchDrawEnabled_ = false;
  bool smoothing_ = false;
  bool previewOnly_ = false;
  bool pointsOnly_ = false;
  bool drawOutside_ = false;
  engine::Rect touchRect_;
  engine::Vec2 touchDrawOffset_;
  bool offsetInNodeSpace_ = true;
  bool flipY_ = false;
  std::vector<engine::Color3B> randomCanvasColors_;
  int randomCanvasColorCount_ = 0;
  VoCanvasTouchCallback onTouchDrawBegan_;
  VoCanvasTouchCallback onTouchDrawBeganAfter_;
  VoCanvasTouchCallback onTouchDrawEnd_;
  VoCanvasTouchCallback onTouchDrawing_;
  VoCanvasUndoCallback onUndoChanged_;
  VoCanvasUndoStack undo_;
  std::vector<engine::Vec2*>* recordedPoints_ = nullptr;
  std::vector<engine::Vec2*>* keyPoints_ = nullptr;
  // What the open draw pass began on, so that its end closes the same texture.
  DrawTarget drawTarget_ = DrawTarget::NONE;
};
