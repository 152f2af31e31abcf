#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Image;
class Node;
class RenderTexture;
class Texture2D;
}  // namespace engine

// The one last screenshot of the process: capturing a node, a render texture or a file, and
// saving it; and the capture state that clipped layers read while a capture renders.
class VoScreenCapture {
 public:
  // Renders the node's rectangle (a zero width: the visible area) into a picture at once and keeps
  // it as the last screenshot; with frameSize the picture has screen pixels instead of design
  // units. The node is put back as it was. Returns the picture's texture, cached as "_K_VO_SC".
  static engine::Texture2D* captureScreen(engine::Node* node, const engine::Rect& rect,
                                          bool frameSize);
  // The whole visible area of the node.
  static engine::Texture2D* captureScreen(engine::Node* node, bool frameSize);
  // Keeps the render texture's picture (upright) as the last screenshot; returns its texture.
  static engine::Texture2D* captureScreenFromRender(engine::RenderTexture* renderTexture);
  // Makes an image file the last screenshot; returns its cached texture (null when it does not load).
  static engine::Texture2D* captureScreenFromFile(const std::string& file);
  // The last screenshot's texture (loaded again when the cache dropped a file's texture), or null.
  static engine::Texture2D* getLastScreenShotTexture();
  // The kept picture of a capture or render texture; null otherwise (also for a file).
  static engine::Image* getLastScreenShotImage();
  // Forgets the last screenshot and drops its texture from the cache.
  static void releaseLastScreenShot();
  // Writes the last screenshot to the path as given (format by extension; toRGB drops alpha,
  // unpremultiply undoes premultiplied alpha of the kept picture in place); whether the file was
  // written: false when there is none or the write fails (a log line says which path).
  static bool saveLastScreenShot(const std::string& path, bool toRGB, bool unpremultiply);
  // Saves to the temporary folder as "screenshot.jpg" (no alpha) or "screenshot.png"; returns
  // that path, or "" when there is no last screenshot or it could not be written.
  static std::string saveLastScreenShot(bool jpg, bool unpremultiply);
  // Saves into the photo album folder the Java layer names, as album name (without '/') plus
  // local date and time, then hands the file to the Java layer (nothing is handed over when
  // it could not be written).
  static void saveLastScreenShotToSystemAlbum(const char* album, bool jpg, bool unpremultiply);

  // A capture is rendering right now.
  static bool s_isCaptureScreen;
  // The capture renders at frame-buffer size, not at design size.
  static bool s_isCaptureScreenFrameSize;
  // Where the captured node stands within the capture.
  static engine::Vec2 s_isCaptureScreenOffset;
};
