#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class GLProgramState;
class RenderCommand;

// Quads queued one by one, kept until the queues holding them are emptied: a run is one queue
// entry for neighbouring quads of one texture, program state, blend and order, a quad command over
// its quads in a staging chunk, already in world space (chunks never move, so runs stay valid while
// the queues grow). Runs and chunks are reused after reset.
class QuadStaging {
 public:
  struct Run : QuadCommand {
    size_t quadCount = 0;
  };

  // Stages the quad's corners, transformed by the model view, in the run at the end of `queue`,
  // or in a new run queued there when that one cannot take it. Always inlined into the renderer's
  // addQuad, which runs for every sprite drawn.
  [[gnu::always_inline]] inline void add(std::vector<RenderCommand*>& queue, float globalOrder,
                                         unsigned int textureId, GLProgramState* programState, const BlendFunc& blend,
                                         const V3F_C4B_T2F_Quad& quad, const Mat4& modelView);
  // Whether a quad command is one of the runs: its quads lie in a staging chunk.
  bool holds(const QuadCommand& command) const;
  bool empty() const { return runsUsed_ == 0; }
  // Forgets every staged quad; the caller makes sure no queue still holds a run.
  void reset();

 private:
  // Quads of one staging chunk: 2,000 sprites of a frame fit in one.
  static constexpr size_t kChunkQuads = 4096;

  // The quad's corners moved by the model view. Always inlined: as a call it costs a fifth of a
  // sprite's whole visit.
  [[gnu::always_inline]] static void transformCorners(const V3F_C4B_T2F_Quad& in, const Mat4& modelView,
                                                      V3F_C4B_T2F_Quad& out);
  Run* openRun(std::vector<RenderCommand*>& queue, float globalOrder, unsigned int textureId,
               GLProgramState* programState, const BlendFunc& blend);

  std::vector<std::unique_ptr<Run>> runs_;
  size_t runsUsed_ = 0;
  Run* lastRun_ = nullptr;
  std::vector<std::unique_ptr<V3F_C4B_T2F_Quad[]>> chunks_;
  size_t chunk_ = 0;
  size_t chunkUsed_ = 0;
};

// The same values as transformVertices for a quad's four corners, written without a loop. The
// identity is the bitwise one of isIdentity, asked only of a matrix whose 2D terms equal it.
inline void QuadStaging::transformCorners(const V3F_C4B_T2F_Quad& in, const Mat4& modelView, V3F_C4B_T2F_Quad& out) {
  out = in;
  const float* m = modelView.m;
  if (modelView.isAffine2D()) {
    const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m12 = m[12], m13 = m[13];
    if (m0 == 1.f && m1 == 0.f && m4 == 0.f && m5 == 1.f && m12 == 0.f && m13 == 0.f && modelView.isIdentity())
      return;
    const auto move = [&](V3F_C4B_T2F& v) {
      const Vec3 p = v.vertices;
      v.vertices.x = m0 * p.x + m4 * p.y + m12;
      v.vertices.y = m1 * p.x + m5 * p.y + m13;
    };
    move(out.tl);
    move(out.bl);
    move(out.tr);
    move(out.br);
    return;
  }
  for (V3F_C4B_T2F* v : {&out.tl, &out.bl, &out.tr, &out.br}) {
    const Vec3 p = v->vertices;
    v->vertices = Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
  }
}
inline void QuadStaging::add(std::vector<RenderCommand*>& queue, float globalOrder, unsigned int textureId,
                             GLProgramState* programState, const BlendFunc& blend, const V3F_C4B_T2F_Quad& quad,
                             const Mat4& modelView) {
  // Only the newest run ends where the staging storage ends, so only it can take one more quad;
  // a neighbour in the queue with the same order stays a neighbour through the stable sort.
  Run* run = lastRun_;
  if (!run || queue.empty() || queue.back() != run || run->getGlobalOrder() != globalOrder ||
      run->getTextureId() != textureId || run->getProgramState() != programState || run->getBlendType() != blend ||
      chunkUsed_ == kChunkQuads)
    run = openRun(queue, globalOrder, textureId, programState, blend);
  transformCorners(quad, modelView, chunks_[chunk_][chunkUsed_++]);
  ++run->quadCount;
}

}  // namespace engine
