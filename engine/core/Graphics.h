#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GLContext;
class GLView;
class Image;
class Scene;

// Joins the GL context, the renderer and the director: makes the context for a view, gives it
// to the view and installs the director's draw hook (clear, visit the running scene with the
// renderer, render, present). Main thread only.
class Graphics {
 public:
  // Makes a context of the view's frame size (off-screen, or a window when asked and a display
  // exists), hands it to the view and installs the draw hook; false when no GL is available.
  // The off-screen context is made once per process (or taken from GLContext::prepareHeadless)
  // and reused (resized) by later starts.
  // The first start also registers the director's purge of unused sprite frames and textures.
  static bool start(GLView* view, bool window = false);
  // Removes the draw hook and detaches the context from the view (the off-screen one stays).
  static void stop();
  static GLContext* getContext();
  // The longest frame side the GL takes, in pixels, asked of the context start would make (a
  // window of that title when asked and a display exists, else the off-screen one): made now at
  // one pixel when it is not there yet, and reused by start. 0 when no GL is available.
  static int largestFrameSide(bool window = false, const std::string& windowTitle = "");

  // One frame of the scene into the view's framebuffer, as the draw hook does it.
  static void drawScene(Scene* scene);

  // Keeps a copy of every frame before it is shown; needed to read the last frame of a window.
  static void setKeepLastFrame(bool keep);
  // Whether a frame was drawn since the last start.
  static bool hasLastFrame();
  // The last frame drawn, RGBA rows from the top; false when nothing was drawn yet.
  static bool readLastFrame(std::vector<uint8_t>& pixels, int& width, int& height);
  // Saves the last frame as PNG (or JPEG by extension); false when there is none or the write fails.
  static bool saveLastFrame(const std::string& path);
};

}  // namespace engine
