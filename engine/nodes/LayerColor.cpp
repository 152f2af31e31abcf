#include "engine/nodes/LayerColor.h"

#include <deque>

#include "engine/core/Director.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/WhiteTexture.h"

namespace engine {

namespace {

// Colour layers draw as quads of the white texture, so they batch with sprites. Their commands
// and quads come from a pool that is reused after every render: the queue only needs them until
// then, and a frame allocates nothing once the pool has grown to the number of layers drawn.
struct LayerQuad {
  V3F_C4B_T2F_Quad quad;
  QuadCommand command;
};

struct LayerQuadPool {
  std::deque<LayerQuad> items;
  size_t used = 0;
  uint64_t renderCount = ~0ull;

  LayerQuad& next(const Renderer& renderer) {
    if (renderer.getRenderCount() != renderCount) {
      renderCount = renderer.getRenderCount();
      used = 0;
    }
    if (used == items.size()) items.emplace_back();
    return items[used++];
  }
};

LayerQuadPool& pool() {
  static LayerQuadPool p;
  return p;
}

}  // namespace

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer) return;
  Texture2D* white = whiteTexture();
  if (!white) return;
  LayerQuad& item = pool().next(*renderer);
  // Corners in the order bottom-left, bottom-right, top-left, top-right.
  V3F_C4B_T2F* corners[4] = {&item.quad.bl, &item.quad.br, &item.quad.tl, &item.quad.tr};
  for (int i = 0; i < 4; ++i) {
    corners[i]->vertices = Vec3(squareVertices_[i].x, squareVertices_[i].y, 0.f);
    corners[i]->colors = Color4B(squareColors_[i]);
    corners[i]->u = 0.5f;
    corners[i]->v = 0.5f;
  }
  item.command.init(globalZOrder_, white->getName(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &item.quad, 1,
                    transform);
  renderer->addCommand(&item.command);
}

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  return createAutoreleasedWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleasedWith<LayerColor>(
      [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size size = Director::getInstance()->getWinSize();
  return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  realColor_ = displayedColor_ = Color3B(color.r, color.g, color.b);
  realOpacity_ = displayedOpacity_ = color.a;
  setContentSize(Size(width, height));
  updateColor();
  return true;
}

void LayerColor::setContentSize(const Size& size) {
  squareVertices_[0] = Vec2(0.f, 0.f);
  squareVertices_[1] = Vec2(size.width, 0.f);
  squareVertices_[2] = Vec2(0.f, size.height);
  squareVertices_[3] = Vec2(size.width, size.height);
  Layer::setContentSize(size);
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::updateColor() {
  const Color4F color(displayedColor_.r / 255.f, displayedColor_.g / 255.f, displayedColor_.b / 255.f,
                      displayedOpacity_ / 255.f);
  for (Color4F& corner : squareColors_) corner = color;
}

}  // namespace engine
