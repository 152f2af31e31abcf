/*
 * Checks when a RefPtr adds, hands over and drops references on an engine::Ref. Each object writes
 * to a local of the test from its destructor, so the test sees the last reference go without
 * touching freed memory. The final test looks at the order inside reset().
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

using namespace engine;

namespace {

struct Counted : Ref {
  int* destroyed;
  explicit Counted(int* d) : destroyed(d) {}
  ~Counted() override { ++*destroyed; }
};

TEST(RefPtr, HoldsAReferenceUntilItLetsGo) {
  int destroyed = 0;
  // The creator owns a count of 1, so the RefPtr built from the raw pointer brings it to 2, and
  // the release() at the end is still owed.
  auto* object = new Counted(&destroyed);
  {
    RefPtr<Counted> held(object);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    RefPtr<Counted> copy = held;
    EXPECT_EQ(object->getReferenceCount(), 3u);
    RefPtr<Counted> moved = std::move(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(object->getReferenceCount(), 3u);
  }
  EXPECT_EQ(object->getReferenceCount(), 1u);
  EXPECT_EQ(destroyed, 0);
  object->release();
  EXPECT_EQ(destroyed, 1);
}

TEST(RefPtr, AdoptTakesOverTheCreatorsReference) {
  int destroyed = 0;
  {
    // adopt() leaves the count at 1, so leaving the scope is enough to destroy the object.
    RefPtr<Counted> held = RefPtr<Counted>::adopt(new Counted(&destroyed));
    EXPECT_EQ(held->getReferenceCount(), 1u);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(RefPtr, ReassigningReleasesTheOldAndSurvivesTheSameObject) {
  int destroyed = 0;
  RefPtr<Counted> held = RefPtr<Counted>::adopt(new Counted(&destroyed));
  Counted* first = held;
  held = first;  // the same object again: retained before the old reference goes
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(first->getReferenceCount(), 1u);
  held = held;
  EXPECT_EQ(destroyed, 0);
  held = RefPtr<Counted>::adopt(new Counted(&destroyed));
  EXPECT_EQ(destroyed, 1);
  held = nullptr;
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(held);
}

struct Holder;

// An object whose destructor looks at the member that held it, as a node's cleanup may.
struct ReachesBack : Ref {
  Holder* holder;
  bool* result;
  ReachesBack(Holder* h, bool* r) : holder(h), result(r) {}
  ~ReachesBack() override;
};

struct Holder {
  RefPtr<ReachesBack> held;
};

// Defined after Holder because reading held needs the complete type.
ReachesBack::~ReachesBack() { *result = holder->held.get() == nullptr; }

TEST(RefPtr, ADestructorReachingBackFindsTheHolderAlreadyEmpty) {
  bool sawEmpty = false;
  Holder holder;
  holder.held = RefPtr<ReachesBack>::adopt(new ReachesBack(&holder, &sawEmpty));
  // The pointer has to be cleared before the release; the other order would show the destructor
  // its own dying object.
  holder.held.reset();
  EXPECT_TRUE(sawEmpty);
}

}  // namespace
