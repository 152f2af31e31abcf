#pragma once

#include "framework/VoPen.h"

// A pen carrying a second pen: every drawing call runs on this pen first and then on the second,
// for strokes made of two layers. On a canvas each pen paints a texture of its own, and the
// second pen's whole stroke lies over the first pen's whole stroke.
class VoPenDouble : public VoPen {
 public:
  // A new autoreleased double pen: the first stamp at `opacity`, the second stamp fully opaque;
  // null when either image does not load.
  static VoPenDouble* create(const char* file, unsigned char opacity, const char* secondFile);
  virtual bool init(const char* file, unsigned char opacity, const char* secondFile);

  void beginDrawContinuousLine() override;
  void endDrawContinuousLine() override;
  void drawLine(const engine::Vec2& from, const engine::Vec2& to) override;
  void drawBezier(const engine::Vec2& p0, const engine::Vec2& c1, const engine::Vec2& c2,
                  const engine::Vec2& p3) override;
  void drawQuadraticBezier(const engine::Vec2& p0, const engine::Vec2& c, const engine::Vec2& p2) override;
  void setPenSize(float size) override;
  // This pen's own size.
  float getPenSize() const override;
  void setDrawStep(int step) override;
  bool isDoublePen() const override { return true; }

  // The render textures of this pen and of the second pen while they draw a stroke.
  void setPenRender(engine::RenderTexture* first, engine::RenderTexture* second);
  VoPen* getSecondPen() const { return secondPen_; }

 private:
  using VoPen::init;
  VoPen* secondPen_ = nullptr;  // a child at z 1
};
