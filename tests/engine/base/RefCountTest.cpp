#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace {

struct Counted : engine::Ref {
  explicit Counted(std::atomic<int>* destroyed) : destroyed(destroyed) {}
  ~Counted() override { destroyed->fetch_add(1); }
  std::atomic<int>* destroyed;
};

// Background threads take references to shared resources while the main thread takes and drops
// its own: no reference may be lost or counted twice, and the object goes exactly once.
TEST(RefCount, RetainsAndReleasesFromSeveralThreadsAreAllCounted) {
  std::atomic<int> destroyed{0};
  auto* object = new Counted(&destroyed);
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([object] {
      for (int i = 0; i < kRounds; ++i) {
        object->retain();
        object->retain();
        object->release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(object->getReferenceCount(), 1u + kThreads * kRounds);
  for (int i = 0; i < kThreads * kRounds; ++i) object->release();
  EXPECT_EQ(destroyed.load(), 0);
  object->release();
  EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
