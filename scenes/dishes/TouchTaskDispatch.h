#pragma once

#include <functional>
#include <vector>

class VoBase;
struct VoTouchEvent;

// Hands the touches a scene layer takes to the handlers of its current task: a scene with large
// tools (a spatula, a lid, a garnish) lets its own layer take every touch no child takes, and the
// task number says whose turn it is. No task (-1) refuses every touch. Each task's touch-able
// handler tests that the touch lies on its own tool; its moving handler places the tool itself.
class TouchTaskDispatch {
 public:
  static constexpr int kNoTask = -1;

  struct Task {
    std::function<bool(VoTouchEvent*)> touchAble;
    std::function<void(VoTouchEvent*)> moving;
    std::function<void(VoTouchEvent*)> touchEnded;
  };

  TouchTaskDispatch() = default;
  TouchTaskDispatch(const TouchTaskDispatch&) = delete;
  TouchTaskDispatch& operator=(const TouchTaskDispatch&) = delete;
  ~TouchTaskDispatch();

  // The layer takes its touches through the dispatch from now on (without a pressed look).
  void bindTo(VoBase* layer);
  // Adds the next task, numbered from 0 in the order they are added; its number.
  int addTask(Task task);

  void setTask(int task) { task_ = task; }
  int getTask() const { return task_; }

  bool onThingsTouchAble(VoTouchEvent* event);
  // Always refuses the framework's move: the handlers place their tools themselves.
  bool onThingsWillMoveTo(VoTouchEvent* event);
  void onThingsTouchEnded(VoTouchEvent* event);

 private:
  // The current task's handlers, or null for no task or a number that names none.
  const Task* current() const;

  VoBase* layer_ = nullptr;
  std::vector<Task> tasks_;
  int task_ = kNoTask;
};
