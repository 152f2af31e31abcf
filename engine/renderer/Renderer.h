#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Types.h"
#include "engine/renderer/ClipState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/QuadStaging.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class GLProgramState;
class RenderCommand;
class TrianglesCommand;

// Queues the commands of a visit and carries them out: each queue is sorted stably by global
// z-order, so equal orders keep visit order; neighbouring quads and triangles that share texture,
// program state and blend function go out in one draw call. The one renderer belongs to the main thread.
class Renderer : public ClipState {
 public:
  enum class MatrixStack { MODELVIEW, PROJECTION };

  // The renderer the director draws with.
  static Renderer* getInstance();
  // The renderer if one was made, else null (never makes one).
  static Renderer* instanceIfAny();
  static void destroyInstance();

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Queues a command in the current queue (the innermost pushed group, else the main queue).
  void addCommand(RenderCommand* command);
  void addCommand(RenderCommand* command, int renderQueueID);
  // Queues one textured quad in the current queue, as a quad command of its own would be: its
  // corners are transformed now and kept by the renderer (the quad need not outlive the call),
  // and quads queued one after another with the same order, texture, program state and blend
  // share one queue entry. Each quad is tested against the view on its own, under the projection
  // it is rendered with. Inline: it runs for every sprite drawn, and a call costs a tenth of it.
  [[gnu::always_inline]] void addQuad(float globalOrder, unsigned int textureId, GLProgramState* programState,
                                      const BlendFunc& blend, const V3F_C4B_T2F_Quad& quad, const Mat4& modelView) {
    const int id = groupStack_.back();
    if (id < 0 || id >= static_cast<int>(queues_.size())) return;
    if (projectionChanged_) updateProjectionForm();
    staging_.add(queues_[static_cast<size_t>(id)], globalOrder, textureId, programState, blend, quad, modelView,
                 projection_.back(), projectionOrthographic_);
  }
  // Makes a queue the current one for later commands; popGroup goes back to the previous one.
  void pushGroup(int renderQueueID);
  void popGroup();
  int getCurrentRenderQueue() const { return groupStack_.back(); }
  // Queue ids for group commands.
  int acquireRenderQueue();
  void releaseRenderQueue(int renderQueueID);

  // Carries out everything queued now and empties the queues ("render now" when called mid-frame).
  void render();
  // Carries out one queue now and empties it, leaving the others queued.
  void renderQueue(int renderQueueID);
  // Counts finished renders, so users of per-render command pools know when to reuse them.
  uint64_t getRenderCount() const { return renderCount_; }
  // Drops everything queued without drawing.
  void clean();
  // Drops what one queue holds without drawing.
  void cleanQueue(int renderQueueID);
  // Clears colour, depth and stencil of the bound framebuffer to the clear colour.
  void clear();

  // --- matrices: the model-view stack of visits and the projection used when rendering ---
  void pushMatrix(MatrixStack stack);
  void popMatrix(MatrixStack stack);
  void loadIdentityMatrix(MatrixStack stack);
  void loadMatrix(MatrixStack stack, const Mat4& matrix);
  void multiplyMatrix(MatrixStack stack, const Mat4& matrix);
  const Mat4& getMatrix(MatrixStack stack) const;
  const Mat4& getProjectionMatrix() const { return projection_.back(); }

  // --- viewport ---
  void setViewport(int x, int y, int width, int height);
  // The viewport last set (x, y, width, height in pixels).
  Rect getViewport() const { return viewport_; }

  // --- statistics of what was drawn since the last clear ---
  size_t getDrawnBatches() const { return drawnBatches_; }
  size_t getDrawnVertices() const { return drawnVertices_; }
  void addDrawnBatches(size_t n) { drawnBatches_ += n; }
  void addDrawnVertices(size_t n) { drawnVertices_ += n; }
  void clearDrawStats() { drawnBatches_ = drawnVertices_ = 0; }

  // --- GL state helpers for custom commands ---
  static void setBlendEquation(BlendEquation equation);
  // The scissor and stencil helpers are ClipState's.
  // Draws a triangle strip of coloured, textured vertices at once with the position-texture-colour
  // program (MVP): for nodes that must draw outside the queue.
  void drawQuadNow(const V3F_C4B_T2F_Quad& quad, unsigned int textureId, const BlendFunc& blend,
                   const Mat4& modelView);

 private:
  void processQueue(int renderQueueID);
  void appendQuads(const QuadCommand& command);
  void appendRun(const QuadStaging::Run& run);
  // A run whose quads were all seen under the projection rendered with: they join the batch whole.
  void appendSeenRun(const QuadStaging::Run& run);
  // Copies the batch's vertices into the batch's own storage when they are staged corners.
  void ownBatchVertices();
  // Forgets the staged quads once no queue holds a run of them.
  void releaseRunsIfUnqueued();
  void appendTriangles(const TrianglesCommand& command);
  // Ends the batch being built unless it draws with these; then makes them the batch's. The
  // command's `vertexCount` vertices, written just past the batch, move to the start of the new
  // batch when the old one is drawn.
  void joinBatch(unsigned int textureId, GLProgramState* programState, const BlendFunc& blend, size_t vertexCount);
  // Room for `count` more vertices past the batch's; returns where they go.
  V3F_C4B_T2F* vertexRoom(size_t count);
  // Transforms vertices by the model view into `dst`; false when every one of them lies beyond
  // one edge of the view, where nothing of them would be drawn.
  bool transformVisible(const V3F_C4B_T2F* src, size_t count, const Mat4& modelView, V3F_C4B_T2F* dst);
  // Before the projection changes: its form is worked out again when next asked, and the staged
  // quads' view tests no longer hold for the whole open run.
  void projectionMayChange();
  // Works out again, after the projection changed, whether it is an axis-aligned orthographic one.
  void updateProjectionForm();
  // False when every one of the vertices lies beyond one edge of the view.
  bool anyInView(const V3F_C4B_T2F* vertices, size_t count) const;
  // The batch's quads, so far drawn with the shared quad indices, as indices of their own.
  void indexBatchQuads();
  void flush();
  // The steps of drawing the batch: the vertex arrays bound, the vertices and the indices uploaded.
  void bindBatchArrays();
  void uploadBatchVertices();
  void bindBatchIndices();
  void resetBatch();
  void setupBuffers();
  // Unbinds the batch buffers, so that custom commands and later GL users find none bound.
  void releaseBuffers();

  std::vector<std::vector<RenderCommand*>> queues_;
  std::vector<int> freeQueues_;
  std::vector<int> groupStack_;
  std::vector<Mat4> modelView_;
  std::vector<Mat4> projection_;
  Rect viewport_;
  Color4F clearColor_{0.f, 0.f, 0.f, 1.f};

  // The batch being built: what it draws with, its vertices and their triangles.
  struct BatchKey {
    unsigned int textureId = 0;
    GLProgramState* programState = nullptr;
    BlendFunc blend;
  };
  // The batch's vertices are the first `vertexCount_`; the storage only grows, so that writing a
  // command's vertices constructs nothing.
  std::vector<V3F_C4B_T2F> vertices_;
  size_t vertexCount_ = 0;
  // When set, the batch's vertices are these staged corners instead of the storage's first ones.
  const V3F_C4B_T2F* batchBorrowed_ = nullptr;
  std::vector<uint16_t> indices_;
  BatchKey batchKey_;
  // Quads queued by addQuad, until no queue holds them.
  QuadStaging staging_;
  bool batchOpen_ = false;
  // Whether the batch holds triangles: without them its indices are the shared quad indices and
  // `indices_` stays empty.
  bool batchHasTriangles_ = false;
  // Whether the projection is an axis-aligned orthographic one (as every 2D view is), where the
  // view test needs no products across axes; worked out again after the projection changes.
  bool projectionOrthographic_ = false;
  bool projectionChanged_ = true;
  unsigned int vbo_ = 0;
  unsigned int ibo_ = 0;
  unsigned int trianglesIbo_ = 0;
  size_t trianglesIboCapacity_ = 0;
  size_t vboCapacity_ = 0;
  // Between batches of one render the vertex buffer, its attribute pointers and the index buffer
  // stay bound: on software GL each rebinding makes the next draw set up its vertex fetch anew.
  bool arraysBound_ = false;
  unsigned int boundIndexBuffer_ = 0;
  bool rendering_ = false;
  uint64_t renderCount_ = 0;

  size_t drawnBatches_ = 0;
  size_t drawnVertices_ = 0;
};

}  // namespace engine
