#include "platform/VoScreenCapture.h"

#include <string>

#include "engine/base/SaturatingNumbers.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "platform/VoGraphics.h"
#include "platform/VoUtils.h"

// Written only by the screen capture while it renders a node; clipped layers read them.
bool VoScreenCapture::s_isCaptureScreen = false;
bool VoScreenCapture::s_isCaptureScreenFrameSize = false;
engine::Vec2 VoScreenCapture::s_isCaptureScreenOffset;

namespace {

constexpr const char* kTag = "VoUtils";
constexpr const char* kScreenShotKey = "_K_VO_SC";
constexpr int kAlbumFolderQuery = 5;
constexpr int kHandOverSavedImageAction = 17;
constexpr int kAlbumSavedAction = 34;

// The one last screenshot: a kept picture, or the name of the image file it was taken from.
engine::RefPtr<engine::Image> g_lastImage;
std::string g_lastFromFile;

void debugLog(const char* function, const std::string& message) {
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s", function, message.c_str());
}

// Takes over the image's first reference.
engine::Texture2D* keepImage(engine::Image* image) {
  g_lastImage = engine::RefPtr<engine::Image>::adopt(image);
  return engine::TextureCache::getInstance()->addImage(image, kScreenShotKey);
}

// A node's place and scale as they were before the capture moved it under the picture's origin.
struct HeldPlacement {
  explicit HeldPlacement(engine::Node* held)
      : node(held),
        scaleX(held->getScaleX()),
        scaleY(held->getScaleY()),
        position(held->getPosition()),
        anchor(held->getAnchorPoint()) {}
  void restore() const {
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
  }
  engine::Node* node;
  float scaleX;
  float scaleY;
  engine::Vec2 position;
  engine::Vec2 anchor;
};

// Puts the rectangle's corner at the picture's origin; at the frame's size the picture and the
// node are scaled as the view scales the design size. `rect` becomes the picture's size.
void placeUnderPicture(engine::Node* node, const HeldPlacement& held, engine::Rect& rect, bool frameSize) {
  node->setAnchorPoint(engine::Vec2::ZERO);
  if (!frameSize) {
    node->setPosition(engine::Vec2(-rect.origin.x, -rect.origin.y));
    return;
  }
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  const float viewScaleX = view ? view->getScaleX() : 1.f;
  const float viewScaleY = view ? view->getScaleY() : 1.f;
  rect.size.width *= viewScaleX;
  rect.size.height *= viewScaleY;
  node->setScaleX(held.scaleX * viewScaleX);
  node->setScaleY(held.scaleY * viewScaleY);
  node->setPosition(engine::Vec2(-rect.origin.x * viewScaleX, -rect.origin.y * viewScaleY));
}

}  // namespace

engine::Texture2D* VoScreenCapture::captureScreen(engine::Node* node, const engine::Rect& area, bool frameSize) {
  if (!node) {
    debugLog("captureScreen", "no node to capture");
    return nullptr;
  }
  engine::Director* director = engine::Director::getInstance();
  engine::Rect rect = area;
  if (rect.size.width == 0.f) rect = engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());

  const HeldPlacement held(node);
  placeUnderPicture(node, held, rect, frameSize);

  const int width = engine::pixelCount(rect.size.width);
  const int height = engine::pixelCount(rect.size.height);
  engine::RefPtr<engine::RenderTexture> target =
      engine::RenderTexture::create(width, height, engine::RenderTexture::DepthStencil::DEPTH24_STENCIL8);
  if (!target) {
    held.restore();
    debugLog("captureScreen", "no render texture of " + std::to_string(width) + " x " + std::to_string(height));
    return nullptr;
  }

  s_isCaptureScreen = true;
  s_isCaptureScreenFrameSize = frameSize;
  s_isCaptureScreenOffset = node->getPosition();
  engine::RenderTexture::setDrawingOffset(-s_isCaptureScreenOffset);

  // A fresh depth-stencil buffer holds nothing defined: clipping inside the tree needs it cleared.
  target->beginWithClear(0.f, 0.f, 0.f, 0.f, 1.f, 0);
  // The picture shows the node in its own coordinates, whatever its parent does.
  node->visit(engine::Renderer::getInstance(), engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
  target->end();
  engine::Renderer::getInstance()->render();

  held.restore();
  releaseLastScreenShot();
  engine::Image* image = target->newImage(true);
  target = nullptr;
  s_isCaptureScreen = false;
  engine::RenderTexture::setDrawingOffset(engine::Vec2::ZERO);
  if (!image) {
    debugLog("captureScreen", "the capture gave no pixels");
    return nullptr;
  }
  return keepImage(image);
}

engine::Texture2D* VoScreenCapture::captureScreen(engine::Node* node, bool frameSize) {
  return captureScreen(node, engine::Rect(0.f, 0.f, 0.f, 0.f), frameSize);
}

engine::Texture2D* VoScreenCapture::captureScreenFromRender(engine::RenderTexture* renderTexture) {
  if (!renderTexture) {
    debugLog("captureScreenFromRender", "no render texture");
    return nullptr;
  }
  releaseLastScreenShot();
  engine::Image* image = renderTexture->newImage(true);
  if (!image) {
    debugLog("captureScreenFromRender", "the render texture gave no pixels");
    return nullptr;
  }
  return keepImage(image);
}

engine::Texture2D* VoScreenCapture::captureScreenFromFile(const std::string& file) {
  releaseLastScreenShot();
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  // A file that does not load leaves no last screenshot: saving must not report a copy of it.
  if (!texture) {
    debugLog("captureScreenFromFile", "cannot load " + file);
    return nullptr;
  }
  g_lastFromFile = file;
  return texture;
}

engine::Texture2D* VoScreenCapture::getLastScreenShotTexture() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  if (g_lastImage) {
    // Dropping unused textures may have taken it; the kept picture makes it again.
    engine::Texture2D* texture = cache->getTextureForKey(kScreenShotKey);
    return texture ? texture : cache->addImage(g_lastImage, kScreenShotKey);
  }
  if (!g_lastFromFile.empty()) {
    engine::Texture2D* texture = cache->getTextureForKey(g_lastFromFile);
    return texture ? texture : cache->addImage(g_lastFromFile);
  }
  return nullptr;
}

engine::Image* VoScreenCapture::getLastScreenShotImage() { return g_lastImage; }

void VoScreenCapture::releaseLastScreenShot() {
  g_lastImage = nullptr;
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  cache->removeTextureForKey(kScreenShotKey);
  if (!g_lastFromFile.empty()) {
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(g_lastFromFile);
    if (!fullPath.empty()) cache->removeTextureForKey(fullPath);
    g_lastFromFile.clear();
  }
}

bool VoScreenCapture::saveLastScreenShot(const std::string& path, bool toRGB, bool unpremultiply) {
  // Callers fall back to another way when nothing was saved, so a failed write is a false.
  bool written = false;
  if (g_lastImage) {
    if (unpremultiply) VoGraphics::unblendAlpha(g_lastImage);
    written = g_lastImage->saveToFile(path, toRGB);
  } else if (!g_lastFromFile.empty()) {
    if (toRGB && VoUtils::endWith(g_lastFromFile, ".png")) {
      engine::Image image;
      written = image.initWithImageFile(g_lastFromFile) && image.saveToFile(path, true);
    } else {
      // The name may be a search-path name; the copy needs the file's real place.
      std::string from = engine::FileUtils::getInstance()->fullPathForFilename(g_lastFromFile);
      if (from.empty()) from = g_lastFromFile;
      written = VoUtils::copyFile(from.c_str(), path.c_str());
    }
  } else {
    return false;
  }
  if (!written) debugLog("saveLastScreenShot", "cannot write " + path);
  return written;
}

std::string VoScreenCapture::saveLastScreenShot(bool jpg, bool unpremultiply) {
  if (!g_lastImage && g_lastFromFile.empty()) return "";
  const std::string path = VoUtils::getTemporaryFolderPath() + "screenshot" + (jpg ? ".jpg" : ".png");
  return saveLastScreenShot(path, jpg, unpremultiply) ? path : "";
}

void VoScreenCapture::saveLastScreenShotToSystemAlbum(const char* album, bool jpg, bool unpremultiply) {
  const std::string albumName = album ? album : "";
  std::string path = VoUtils::callaction_retstr(kAlbumFolderQuery, albumName.c_str());
  // Without a folder the name would land at the root of the file system.
  if (path.empty()) {
    debugLog("saveLastScreenShotToSystemAlbum", "the Java layer names no album folder");
    return;
  }
  if (path.back() != '/') path += '/';
  for (char c : albumName) {
    if (c != '/') path += c;
  }
  path += VoUtils::getSystemYMDHMS();
  path += jpg ? ".jpg" : ".png";
  // Handing over a file that is not there would tell the player a picture was saved.
  if (!saveLastScreenShot(path, jpg, unpremultiply)) return;
  VoUtils::callaction_void(kHandOverSavedImageAction, path.c_str());
  VoUtils::callaction_void(kAlbumSavedAction, "");
}
