// The node's children: adding, finding, removing and ordering them by z-order. The node's own
// source holds the rest; the child list is a subject of its own.
#include <algorithm>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// One counter for the whole tree, so that equal z-orders keep the order in which children arrived.
unsigned long long s_orderOfArrival = 1;

// Lower z first, then earlier arrival. Nodes with z 0 and arrival 5, z 0 and arrival 7, z -1 and
// arrival 9 sort as 9, 5, 7.
bool childComesBefore(const Node* a, const Node* b, unsigned long long arrivalA,
                      unsigned long long arrivalB) {
  if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
  return arrivalA < arrivalB;
}
}  // namespace

// --- z-order and children ---

void Node::setLocalZOrder(int z) {
  // An unchanged z must not reach reorderChild, which would give the node a new arrival number and
  // move it behind siblings of equal z.
  if (localZOrder_ == z) return;
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

void Node::addChild(Node* child) {
  if (child) addChild(child, child->localZOrder_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
  if (child) addChild(child, localZOrder, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Tested before the tag is written, so a child that belongs to another parent keeps its tag.
  if (!child || child->parent_) {
    addChild(child, localZOrder, std::string());  // logs the refusal
    return;
  }
  child->tag_ = tag;
  const std::string name = child->name_;
  addChild(child, localZOrder, name);
}

// The other overloads end here. A refused child is left untouched: each check comes before the
// first change.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (!child) {
    logPrint(LogPriority::WARN, "engine", "addChild: null child");
    return;
  }
  if (child->parent_) {
    logPrint(LogPriority::WARN, "engine", "addChild: the child already has a parent");
    return;
  }
  if (child == this) {
    logPrint(LogPriority::WARN, "engine", "addChild: a node cannot be its own child");
    return;
  }
  // This is the parent's own reference; detachChild and removeAllChildrenWithCleanup give it back.
  child->retain();
  insertChild(child, localZOrder);
  child->name_ = name;
  // Set before onEnter, so that the child's handlers can already reach the parent and, through
  // getScene, the scene.
  child->parent_ = this;
  child->markTransformDirty();

  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
  if (cascadeColorEnabled_) child->updateCascadeColor();
  if (cascadeOpacityEnabled_) child->updateCascadeOpacity();
}

// Appends without sorting; the list is in z-order again only after sortAllChildren.
void Node::insertChild(Node* child, int z) {
  reorderChildDirty_ = true;
  children_.push_back(child);
  child->localZOrder_ = z;
  child->orderOfArrival_ = s_orderOfArrival++;
}

// With duplicate tags the first in current list order wins, and a sort can change which one that
// is.
Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  // Children may be unnamed, so an empty name matches nothing instead of the first unnamed child.
  if (name.empty()) return nullptr;
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child || children_.empty()) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Keep the child alive through its exit handlers, which may touch the tree.
  child->retain();
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // An exit handler may have moved things around: find the child again.
  if (index >= children_.size() || children_[index] != child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // An index equal to the size means that a handler already removed the child. That nested call
    // released the parent's reference, so the block below must not release it again.
    index = it == children_.end() ? children_.size() : static_cast<size_t>(it - children_.begin());
  }
  if (index < children_.size()) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    child->release();
  }
  // Drops the guard reference taken at the top. It may be the last one, so the child must not be
  // touched afterwards.
  child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Take the list first: exit handlers may add or remove children of this node.
  std::vector<Node*> children;
  // From here children_ is empty: a handler that removes a sibling finds nothing to release twice,
  // and a child it adds lands in the new list and stays.
  children.swap(children_);
  for (Node* child : children) {
    if (running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  reorderChildDirty_ = true;
  // A moved child counts as newly arrived, so it goes after siblings that already have the same z.
  child->orderOfArrival_ = s_orderOfArrival++;
  child->localZOrder_ = localZOrder;
}

void Node::sortAllChildren() {
  if (!reorderChildDirty_) return;
  // std::sort is not stable; the distinct arrival numbers are what keep equal z-orders in a fixed
  // order.
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    return childComesBefore(a, b, a->orderOfArrival_, b->orderOfArrival_);
  });
  reorderChildDirty_ = false;
}

Scene* Node::getScene() const {
  const Node* root = this;
  while (root->parent_) root = root->parent_;
  // Gives nullptr when the topmost node is not a Scene, as in a tree not yet attached to one.
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

}  // namespace engine
