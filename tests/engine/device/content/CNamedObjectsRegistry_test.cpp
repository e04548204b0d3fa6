/*
 * Checks that releasing a registry drops its reference to each object it stores. An object the
 * registry alone held is destroyed, while one with another owner survives with a count of one.
 */
#include "engine/device/content/CNamedObjectsRegistry.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

// Bumps the caller's counter on destruction, so the test can tell which objects have died.
struct Counted : RefCounted {
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }
  int* destroyed_;
};

TEST(CNamedObjectsRegistry, ReleasesEveryObjectItHolds) {
  int destroyed = 0;
  CNamedObjectsRegistry* registry = new CNamedObjectsRegistry;
  EXPECT_TRUE(registry->getObjects().empty());
  Counted* kept = new Counted(&destroyed);
  registry->getObjects().findOrInsert(WString("a"),
                                      RefPointer<RefCounted>::adopt(new Counted(&destroyed)));
  registry->getObjects().findOrInsert(WString("b"), RefPointer<RefCounted>::retain(kept));
  registry->release();
  EXPECT_EQ(destroyed, 1);  // "a" had no other owner
  EXPECT_EQ(kept->getRefCount(), 1);
  kept->release();
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace yvo
