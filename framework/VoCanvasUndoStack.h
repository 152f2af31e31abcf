#pragma once

#include <functional>
#include <vector>

namespace engine {
class Image;
class RenderTexture;
}  // namespace engine

// What happened to the undo stack, as passed to doEventUndoChanged and the undo callback.
enum CanvasUndoType {
  CanvasUndoCleared = 0,         // emptied by clearUndo(true)
  CanvasUndoPushed = 1,          // an image was pushed
  CanvasUndoPopped = 2,          // an image was popped by undo
  CanvasUndoPushedDropFirst = 3  // pushed after the oldest was dropped from a full stack
};

// A canvas's undo stack: images of its picture, newest last, at most `depth` of them. The stack
// owns its heap list (null while undo is off) and one reference per image.
class VoCanvasUndoStack {
 public:
  using Notify = std::function<void(CanvasUndoType)>;

  VoCanvasUndoStack() = default;
  ~VoCanvasUndoStack();
  VoCanvasUndoStack(const VoCanvasUndoStack&) = delete;
  VoCanvasUndoStack& operator=(const VoCanvasUndoStack&) = delete;

  // Undo on with room for `depth` images, adopting the given heap list when there is one, else
  // emptying the current stack without an event or making a new one.
  void enable(long depth, std::vector<engine::Image*>* list);
  // Undo off: the list and its images are freed; the depth stays.
  void disable();
  bool isOn() const { return images_ != nullptr; }
  bool isUndoAble() const { return images_ && !images_->empty(); }
  int size() const { return images_ ? static_cast<int>(images_->size()) : 0; }
  long long depth() const { return depth_; }

  // Keeps an image of the picture as it is now, dropping the oldest from a full stack, and tells
  // `notify` how it went in; the stack must be on.
  void push(engine::RenderTexture* picture, const Notify& notify);
  // The newest image; the stack must hold one.
  engine::Image* newest() const;
  // Releases the newest image and takes it off.
  void dropNewest();
  // Releases every image; the stack stays on.
  void clear();

 private:
  std::vector<engine::Image*>* images_ = nullptr;
  long long depth_ = 0;
};
