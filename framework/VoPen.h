#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {
class RenderTexture;
}

class VoPenSprite;

// A pen paints by stamping one small image again and again along a path into whatever render
// texture is being drawn at that moment. Stamps lie a fixed step apart along lines, bezier
// curves and smoothed point lists; the position carries over between calls of one stroke, so
// the spacing runs on across segments. Per stamp the colour (random or a smooth cycle), the
// rotation (random or following the path) and the size (random between two scales) may vary;
// the blend function makes it paint or erase. The pen node itself draws nothing. Points are in
// the coordinates of the render target (a canvas's node space).
class VoPen : public engine::Node {
 public:
  // A new autoreleased pen stamping the image file; null (with a log line) when it does not load.
  static VoPen* create(const char* file);
  VoPen();
  ~VoPen() override;
  virtual bool init(const char* file);

  // ----- stroke and drawing (the canvas opens and closes the draw pass around these) -----
  // Starts a stroke: the next path starts from its own start point.
  virtual void beginDrawContinuousLine();
  // Ends the stroke; an auto-rotating pen that laid nothing yet lays its one stamp here.
  virtual void endDrawContinuousLine();
  // Stamps from `from` to `to` (from the last stamp while a stroke is under way).
  virtual void drawLine(const engine::Vec2& from, const engine::Vec2& to);
  // Stamps along the cubic bezier from p0 to p3 with controls c1 and c2.
  virtual void drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2,
                          const engine::Vec2& p3);
  // Stamps along the quadratic bezier from p0 to p2 with control c.
  virtual void drawQuadraticBezier(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2);
  // Stamps a smooth curve through the points (a closed path when the first equals the last);
  // a tension of 0 rounds each corner by its angle. The list is left as it was given.
  virtual void drawSmoothLine(std::vector<engine::Vec2*>* points, float tension);
  bool isDrawContinuousLine() const { return drawingContinuousLine_; }

  // The distance between stamps in points; values of 0 or less are ignored.
  virtual void setDrawStep(int step);
  int getDrawStep() const { return drawStep_; }

  // A render texture the pen begins and ends itself while it draws a stroke (null: none).
  void setDrawContinuousLineRender(engine::RenderTexture* render);
  engine::RenderTexture* getDrawContinuousLineRender() const { return continuousLineRender_; }
  // Opens and closes one (possibly nested) draw pass of the pen.
  void beginDraw();
  void endDraw();
  void beginDrawStep();
  void endDrawStep();
  // Lets the queued stamps of the last batch be reused; call after the renderer has rendered.
  void resetBatchIndex() { batchIndex_ = -1; }

  // ----- stamp appearance (setters act on every stamp sprite, getters read the template) -----
  void setPenColor(const engine::Color3B& color);
  const engine::Color3B& getPenColor() const;
  void setPenOpacity(unsigned char opacity);
  unsigned char getPenOpacity() const;
  // Fixes the stamp scale (minimum and maximum both become it).
  virtual void setPenSize(float size);
  virtual float getPenSize() const;
  // Each stamp gets a random scale in [min, max) when they differ.
  void setRandomPenSize(float minSize, float maxSize);
  float getPenMinSize() const { return minSize_; }
  float getPenMaxSize() const { return maxSize_; }
  void setPenRotate(float degrees);
  float getPenRotation() const;
  // Each stamp turned by a random whole number of degrees in (-range, range].
  void setRandomPenRotate(bool on, int range);
  // Each stamp faces the direction of travel.
  void setPenAutoRotate(bool on) { autoRotate_ = on; }
  bool isPenAutoRotate() const { return autoRotate_; }
  void setPenBlendMode(const engine::BlendFunc& blend);
  const engine::BlendFunc& getPenBlendMode() const;
  // Erasing removes coverage by the stamp's alpha and adds no colour.
  void setPenEraserMode(bool eraser);
  // Linear filtering on the stamp's texture.
  void setAntiAliasTexParameters();
  // The larger side of the scaled stamp, in whole points.
  int getPenTextureSize() const;
  const std::string& getPenImageFileName() const { return penImageFile_; }
  // How many stamp sprites the pen keeps (they are reused batch after batch).
  size_t getPenSpriteCount() const { return sprites_.size(); }

  // ----- colour modes -----
  void setPenColorArray(const std::vector<engine::Color3B>& colors);
  const std::vector<engine::Color3B>& getPenColorArray() const { return penColors_; }
  // Each stamp takes a random colour (from the colour list when there is one).
  void setRandomPenColorEveryPoint(bool on) { randomColorEveryPoint_ = on; }
  bool isRandomPenColorEveryPoint() const { return randomColorEveryPoint_; }
  engine::Color3B getPenRandomColor() const;
  // Each stamp moves one step along a cycle through the colour list, `steps` stamps a colour.
  void setSmoothPenColorEveryPoint(bool on, int steps);
  bool isSmoothPenColorEveryPoint() const { return smoothColorEveryPoint_; }
  // A random place in the cycle.
  void randomSmoothPenColor();
  // The colour of the next stamp in the cycle (white without colours).
  engine::Color3B getNextSmoothPenColor();
  // Jumps to a place in the cycle (a step beyond the steps carries into the index) and takes its colour.
  void setSmoothPenColor(long long index, long long step);
  int getSmoothPenColorIndex() const { return colorIndex_; }
  int getSmoothPenColorStep() const { return colorStep_; }
  // A new random colour, or a random place in the cycle.
  virtual void randomPenColor();
  // Keeps and puts back the colour and the place in the cycle.
  virtual void backupPenColor();
  virtual void restorePenColor();

  virtual bool isDoublePen() const { return false; }
  // A new plain pen of the same file, size, colour, opacity, rotation, blend and step.
  virtual VoPen* clone();

 protected:
  // Lays one stamp at p, oriented from a to b.
  void visitSprite(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b);
  // Stamps from the last stamp (or from pathStart at the first point) to q.
  void walkTo(const engine::Vec2& q, const engine::Vec2& pathStart);
  void drawBezierPath(const engine::Vec2& p0, const engine::Vec2& p1, const engine::Vec2& p2,
                      const engine::Vec2& p3);
  void drawQuadraticBezierPath(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2);
  VoPenSprite* spriteForStamp();
  engine::Color3B smoothColorAt(int index, float factor) const;

  std::string penImageFile_;
  VoPenSprite* templateSprite_ = nullptr;
  std::vector<engine::RefPtr<VoPenSprite>> sprites_;  // the template first
  int batchIndex_ = -1;
  engine::Vec2 lastPosition_;
  bool firstPoint_ = false;
  int drawStep_ = 1;
  unsigned int drawNesting_ = 0;
  bool randomColorEveryPoint_ = false;
  std::vector<engine::Color3B> penColors_;
  int colorCount_ = 0;
  bool smoothColorEveryPoint_ = false;
  int smoothSteps_ = 1;
  int colorIndex_ = 0;
  int colorStep_ = 0;
  engine::Color3B savedColor_ = engine::Color3B::WHITE;
  int savedColorIndex_ = 0;
  int savedColorStep_ = 0;
  bool drawingContinuousLine_ = false;
  engine::RefPtr<engine::RenderTexture> continuousLineRender_;
  bool randomRotate_ = false;
  int randomRotateRange_ = 0;
  bool autoRotate_ = false;
  bool autoRotatePending_ = false;
  float minSize_ = 1.f;
  float maxSize_ = 1.f;
};
