/*
 * Keeps undo images in a list with the oldest at the front and gives back one reference for each
 * image it lets go. A null list means undo is off, so enable must come before push, newest and
 * dropNewest, and the last two also need at least one image.
 */
#include "framework/VoCanvasUndoStack.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"

namespace {

constexpr const char* kTag = "VoUtils";

// The list holds one reference per image; emptying it gives them back.
void releaseImages(std::vector<engine::Image*>& images) {
  for (engine::Image* image : images) image->release();
  images.clear();
}

}  // namespace

VoCanvasUndoStack::~VoCanvasUndoStack() { disable(); }

// A list passed in becomes the stack's own, images included, and disable deletes it. Enabling
// again without a list empties the present one.
void VoCanvasUndoStack::enable(long depth, std::vector<engine::Image*>* list) {
  if (list) {
    // The same list handed in again must be neither emptied nor deleted.
    if (images_ && images_ != list) {
      releaseImages(*images_);
      delete images_;
    }
    images_ = list;
  } else if (images_) {
    releaseImages(*images_);
  } else {
    images_ = new std::vector<engine::Image*>();
    if (depth > 0) images_->reserve(static_cast<size_t>(depth));
  }
  depth_ = depth;
}

void VoCanvasUndoStack::disable() {
  if (!images_) return;
  releaseImages(*images_);
  delete images_;
  images_ = nullptr;
}

void VoCanvasUndoStack::push(engine::RenderTexture* picture, const Notify& notify) {
  if (depth_ < 1) {
    // A stack that may hold no image keeps none.
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s", "pushUndo", "undo depth below 1.");
    return;
  }
  bool droppedFirst = false;
  // With a depth of 3 and three images kept, the front one goes and the new one makes three again.
  if (static_cast<long long>(images_->size()) >= depth_) {
    images_->front()->release();
    images_->erase(images_->begin());
    droppedFirst = true;
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s %d", "pushUndo", "pop first:",
                     static_cast<int>(images_->size()));
  }
  engine::Image* image = picture->newImage(false);
  if (!image) {
    engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s", "pushUndo",
                     "get render image failed.");
    return;
  }
  images_->push_back(image);
  notify(droppedFirst ? CanvasUndoPushedDropFirst : CanvasUndoPushed);
  engine::logPrint(engine::LogPriority::DEBUG, kTag, "%s: %s %d", "pushUndo", "push undo:",
                   static_cast<int>(images_->size()));
}

// The stack keeps its reference; the pointer is good until the image is dropped.
engine::Image* VoCanvasUndoStack::newest() const { return images_->back(); }

void VoCanvasUndoStack::dropNewest() {
  engine::Image* image = images_->back();
  images_->pop_back();
  image->release();
}

void VoCanvasUndoStack::clear() {
  if (images_) releaseImages(*images_);
}
