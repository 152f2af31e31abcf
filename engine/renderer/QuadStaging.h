#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/renderer/ViewTest.h"

namespace engine {

class GLProgramState;
class RenderCommand;

// Quads queued one by one, kept until the queues holding them are emptied: a run is one queue
// entry for neighbouring quads of one texture, program state, blend and order, a quad command over
// its quads in a staging chunk, already in world space (chunks never move, so runs stay valid while
// the queues grow). Runs and chunks are reused after reset.
//
// Each quad is tested against the view as it is staged, under the projection its run was opened
// with: a run whose quads were all seen under the projection it is rendered with joins the batch
// whole, with no test and no copy quad by quad.
class QuadStaging {
 public:
  struct Run : QuadCommand {
    size_t quadCount = 0;
    // The projection the run was opened under, and whether every quad staged since was seen in it.
    Mat4 projection;
    bool orthographic = false;
    bool allSeen = true;
    // Under an orthographic projection, a point's clip coordinates are point * scale + offset, lane
    // by lane (the fourth lanes are zero).
    using Lanes = float __attribute__((vector_size(16)));
    Lanes clipScale = {0, 0, 0, 0};
    Lanes clipOffset = {0, 0, 0, 0};
    // Whether the run's quads may join a batch whole: all of them were seen under this projection.
    bool allSeenUnder(const Mat4& renderProjection) const {
      return allSeen && std::memcmp(projection.m, renderProjection.m, sizeof(projection.m)) == 0;
    }
  };

  // Stages the quad's corners, transformed by the model view, in the run at the end of `queue`,
  // or in a new run queued there when that one cannot take it (opened under `projection`, of the
  // form `orthographic`). Always inlined into the renderer's addQuad, which runs for every sprite drawn.
  [[gnu::always_inline]] inline void add(std::vector<RenderCommand*>& queue, float globalOrder,
                                         unsigned int textureId, GLProgramState* programState, const BlendFunc& blend,
                                         const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, const Mat4& projection,
                                         bool orthographic);
  // The projection changed: what the open run's quads were tested under is no longer one projection.
  void projectionChanged() {
    if (lastRun_) lastRun_->allSeen = false;
  }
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
  // The view test of the renderer, ViewTest::quadVisible, under the run's projection: the first
  // corner's test, which nearly always settles it, four lanes at once when the projection is orthographic.
  [[gnu::always_inline]] static bool seen(const Run& run, const V3F_C4B_T2F_Quad& quad) {
    const ViewTest view{run.projection.m, run.orthographic};
    if (!run.orthographic) return view.quadVisible(quad);
    // The corner's position and the colour after it: the colour's lane is multiplied by zero, and
    // whatever that gives lies beyond no edge (a NaN compares false).
    Run::Lanes corner;
    std::memcpy(&corner, &quad.tl, sizeof(corner));
    const Run::Lanes clip = corner * run.clipScale + run.clipOffset;
    using Mask = int32_t __attribute__((vector_size(16)));
    Mask magnitude;
    std::memcpy(&magnitude, &clip, sizeof(magnitude));
    magnitude &= 0x7fffffff;
    Run::Lanes distance;
    std::memcpy(&distance, &magnitude, sizeof(distance));
    const Mask beyond = distance > Run::Lanes{1.f, 1.f, 1.f, 1.f};
    return noneSet(reinterpret_cast<const uint32_t __attribute__((vector_size(16)))&>(beyond)) ||
           view.anyInside(&quad.tl, 4);
  }
  // Whether every bit of four lanes is clear.
  static bool noneSet(uint32_t __attribute__((vector_size(16))) lanes) {
    uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof(halves));
    return (halves[0] | halves[1]) == 0;
  }
  Run* openRun(std::vector<RenderCommand*>& queue, float globalOrder, unsigned int textureId,
               GLProgramState* programState, const BlendFunc& blend, const Mat4& projection, bool orthographic);

  std::vector<std::unique_ptr<Run>> runs_;
  size_t runsUsed_ = 0;
  Run* lastRun_ = nullptr;
  std::vector<std::unique_ptr<V3F_C4B_T2F_Quad[]>> chunks_;
  size_t chunk_ = 0;
  size_t chunkUsed_ = 0;
};

// The same values as transformVertices for a quad's four corners, written without a loop. The
// forms are told apart on the bits: a float equals 0 when its bits but the sign are clear and 1 only
// in one pattern, and the identity is the bitwise one of isIdentity.
inline void QuadStaging::transformCorners(const V3F_C4B_T2F_Quad& in, const Mat4& modelView, V3F_C4B_T2F_Quad& out) {
  out = in;
  const float* m = modelView.m;
  // The matrix's columns as bits, four lanes at once.
  using Bits = uint32_t __attribute__((vector_size(16)));
  Bits c0, c1, c2, c3;
  std::memcpy(&c0, m, sizeof(c0));
  std::memcpy(&c1, m + 4, sizeof(c1));
  std::memcpy(&c2, m + 8, sizeof(c2));
  std::memcpy(&c3, m + 12, sizeof(c3));
  constexpr uint32_t kOne = 0x3f800000u, kAll = ~0u, kMagnitude = 0x7fffffffu;
  // Off the plane: m[2], m[3], m[6], m[7], m[8], m[9], m[11], m[14] are 0 and m[10], m[15] are 1.
  const Bits offPlane = ((c0 | c1) & Bits{0, 0, kMagnitude, kMagnitude}) |
                        ((c2 ^ Bits{0, 0, kOne, 0}) & Bits{kMagnitude, kMagnitude, kAll, kMagnitude}) |
                        ((c3 ^ Bits{0, 0, 0, kOne}) & Bits{0, 0, kMagnitude, kAll});
  if (noneSet(offPlane)) {
    const Bits offIdentity = (c0 ^ Bits{kOne, 0, 0, 0}) | (c1 ^ Bits{0, kOne, 0, 0}) | (c2 ^ Bits{0, 0, kOne, 0}) |
                             (c3 ^ Bits{0, 0, 0, kOne});
    if (noneSet(offIdentity)) return;
    const float m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5], m12 = m[12], m13 = m[13];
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
                             const Mat4& modelView, const Mat4& projection, bool orthographic) {
  // Only the newest run ends where the staging storage ends, so only it can take one more quad;
  // a neighbour in the queue with the same order stays a neighbour through the stable sort.
  Run* run = lastRun_;
  if (!run || queue.empty() || queue.back() != run || run->getGlobalOrder() != globalOrder ||
      run->getTextureId() != textureId || run->getProgramState() != programState || run->getBlendType() != blend ||
      chunkUsed_ == kChunkQuads)
    run = openRun(queue, globalOrder, textureId, programState, blend, projection, orthographic);
  V3F_C4B_T2F_Quad& staged = chunks_[chunk_][chunkUsed_++];
  transformCorners(quad, modelView, staged);
  ++run->quadCount;
  if (run->allSeen) run->allSeen = seen(*run, staged);
}

}  // namespace engine
