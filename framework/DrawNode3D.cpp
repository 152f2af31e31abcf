/*
 * Collects coloured line vertices in memory and draws them as GL lines from one vertex buffer. The
 * drawing methods append to the array and mark it dirty; draw queues a command, and onDraw later
 * uploads the array if it changed and issues the draw call. setupGL makes the buffer at init and
 * again on return to the foreground, and the lines survive this because the array is kept in
 * memory.
 */
#include "framework/DrawNode3D.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

// Three floats (12 bytes) and four colour bytes: the array is copied to GL as raw memory, so an
// extra field in either type stops the build here.
static_assert(sizeof(DrawNode3D::Vertex) == 16, "the vertex layout uploaded to GL");

DrawNode3D* DrawNode3D::create() { return engine::createAutoreleased<DrawNode3D>(); }

DrawNode3D::~DrawNode3D() {
  // GL functions need a current context; without one there is nothing that can be deleted.
  if (vbo_ && engine::GLContext::current()) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &vbo_);
  }
}

bool DrawNode3D::init() {
  if (!Node::init()) return false;
  blendFunc_ = engine::BlendFunc::ALPHA_PREMULTIPLIED;
  if (!setupGL()) return false;
  // Registered once: the handler only sets up GL again, so coming back to the foreground never
  // adds another listener.
  if (!listening_) {
    auto* listener = engine::EventListenerCustom::create(engine::EVENT_COME_TO_FOREGROUND,
                                                         [this](engine::EventCustom*) { setupGL(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listening_ = true;
  }
  return true;
}

bool DrawNode3D::setupGL() {
  // Asks for 512 free vertices beyond those in use. The first run gives a capacity of 512; a later
  // run with 2 vertices held needs 514 and grows it to 1024.
  ensureCapacity(512);
  if (!engine::GLContext::current()) {
    // Without GL the lines are still kept; there is nothing to draw them into.
    vbo_ = 0;
    dirty_ = true;
    return true;
  }
  // A context that came back may have lost the old buffer: a new one is made, the old name is
  // not deleted (it may belong to another object of the new context).
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(capacity_)),
               buffer_.data(), GL_STREAM_DRAW);
  glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The calls above went to GL directly, past the engine's state cache, so what it remembers can
  // no longer be relied on.
  engine::gl::invalidate();
  dirty_ = true;
  return vbo_ != 0;
}

void DrawNode3D::ensureCapacity(int n) {
  // With 512 vertices used of 512, asking for 2 doubles the capacity to 1024, while asking for
  // 2000 gives 2512. Either way the growth is at least n, so one step is enough.
  if (n <= 0 || capacity_ >= count_ + n) return;
  capacity_ += n < capacity_ ? capacity_ : n;
  buffer_.resize(static_cast<size_t>(capacity_));
}

void DrawNode3D::drawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color4F& color) {
  ensureCapacity(2);
  // Clamping keeps the result within a byte and the added half rounds to nearest: 0.5 becomes 128
  // and 1.0 becomes 255.
  const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const engine::Color4B c(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  // The array's size is the capacity, not the number of vertices in use, so new ones are written
  // by index at count_ instead of being pushed at the end.
  buffer_[static_cast<size_t>(count_)] = Vertex{from, c};
  buffer_[static_cast<size_t>(count_) + 1] = Vertex{to, c};
  count_ += 2;
  dirty_ = true;
}

void DrawNode3D::drawCube(const engine::Vec3* corners, const engine::Color4F& color) {
  if (!corners) return;
  // Two rings of four corners, 0 to 3 and 4 to 7, then the four edges joining them. The second
  // ring runs the opposite way, so corner 0 meets 7 and 1 meets 6.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}};
  for (const auto& edge : kEdges) drawLine(corners[edge[0]], corners[edge[1]], color);
}

void DrawNode3D::clear() {
  // The memory and capacity stay, so lines drawn anew each frame need no new allocation.
  count_ = 0;
  dirty_ = true;
}

void DrawNode3D::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
  if (!renderer) return;
  customCommand_.init(getGlobalZOrder());
  // The command runs after this method has returned, so the transform is copied into the node
  // instead of capturing the reference. The command itself is a member too, so the node must live
  // until the renderer has run it.
  drawTransform_ = transform;
  customCommand_.func = [this, flags] { onDraw(drawTransform_, flags); };
  renderer->addCommand(&customCommand_);
}

void DrawNode3D::onDraw(const engine::Mat4& transform, uint32_t) {
  if (!vbo_) return;
  engine::GLProgramState* state =
      engine::GLProgramState::getOrCreateWithGLProgramName(engine::GLProgram::SHADER_NAME_POSITION_COLOR);
  if (!state) return;
  state->applyGLProgram(transform);
  glEnable(GL_DEPTH_TEST);
  engine::gl::blendFunc(blendFunc_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Unchanged lines are drawn from the buffer already uploaded. An upload covers the whole
  // capacity, but the draw call below reads count_ vertices.
  if (dirty_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * static_cast<size_t>(capacity_)),
                 buffer_.data(), GL_STREAM_DRAW);
    dirty_ = false;
  }
  engine::gl::enableVertexAttribs(engine::gl::VERTEX_ATTRIB_FLAG_POSITION | engine::gl::VERTEX_ATTRIB_FLAG_COLOR);
  // Attribute pointers are GL state shared with other drawing, so the layout from setupGL cannot
  // be assumed to hold here. They refer to the buffer bound at this moment, so the bind must come
  // first.
  glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glDrawArrays(GL_LINES, 0, count_);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (engine::Renderer* renderer = engine::Renderer::instanceIfAny()) {
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(static_cast<size_t>(count_));
  }
  // Depth testing is switched on for these lines alone, so what is drawn next does not inherit it.
  glDisable(GL_DEPTH_TEST);
}
