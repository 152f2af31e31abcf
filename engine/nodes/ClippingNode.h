#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class GLProgramState;

// Draws its children only where its stencil node drew (or only where it did not, when inverted).
// The stencil goes into one bit of the stencil buffer per nesting level, so clipping nodes nest
// up to the buffer's depth; deeper ones draw their children unclipped (with a log line). With an
// alpha threshold below 1 the stencil's sprites count only where their texels' alpha exceeds it.
class ClippingNode : public Node {
 public:
  // A clipping node without a stencil (which shows nothing unless inverted).
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  ClippingNode();
  ~ClippingNode() override;
  bool init() override;
  virtual bool init(Node* stencil);

  // The node whose drawing is the mask; retained, not a child, but entered and left with this node.
  virtual void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }
  // Texels whose alpha is at most the threshold leave the stencil untouched; 1 (the default) means
  // every drawn pixel counts.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  void onBeforeVisit();
  void onAfterDrawStencil();
  void onAfterVisit();
  void visitStencil(Renderer* renderer, uint32_t flags);

  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1.f;
  bool inverted_ = false;
  RefPtr<GLProgramState> alphaTestState_;

  GroupCommand groupCommand_;
  CustomCommand beforeVisitCommand_;
  CustomCommand afterDrawStencilCommand_;
  CustomCommand afterVisitCommand_;

  // What the commands found and must put back, and this node's bit, while it renders.
  Renderer::StencilState savedStencil_;
  bool savedDepthMask_ = true;
  bool savedColorMask_[4] = {true, true, true, true};
  int layer_ = -1;
  bool clipping_ = false;
};

}  // namespace engine
