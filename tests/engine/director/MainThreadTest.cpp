#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/testing/TestHarness.h"

namespace {

// The main thread is the one that starts the director by giving it its view, whichever thread
// happened to create the director or load the program.
TEST(MainThread, IsTheThreadThatGaveTheDirectorItsView) {
  bool onStarter = false, onTestThread = true;
  std::thread starter([&] {
    engine::Director::getInstance()->setOpenGLView(engine::GLView::create("starter", engine::Size(64, 64)));
    onStarter = engine::Director::isMainThread();
  });
  starter.join();
  onTestThread = engine::Director::isMainThread();
  EXPECT_TRUE(onStarter);
  EXPECT_FALSE(onTestThread);

  // The harness starts the director here again, as the host does at launch.
  engine::TestHarness harness;
  EXPECT_TRUE(engine::Director::isMainThread());
  bool onWorker = true;
  std::thread worker([&] { onWorker = engine::Director::isMainThread(); });
  worker.join();
  EXPECT_FALSE(onWorker);
}

}  // namespace
