#include "engine/device/core/CSingleInstanceGuard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

#include "platform/SingleInstance.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace yvo {
namespace {

std::vector<uint64_t> g_raised;
void recordRaise(uint64_t windowId) {
  g_raised.push_back(windowId);
}

const char* const kName = "Plimova Game Instance";

class SingleInstanceGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.valid());
    platform::setSingleInstanceFolder(m_folder.path());
    platform::setBringToFrontHook(&recordRaise);
    g_raised.clear();
  }
  void TearDown() override {
    platform::setBringToFrontHook(nullptr);
    platform::setSingleInstanceFolder("");
  }

  platform::TempFolder m_folder;
};

TEST_F(SingleInstanceGuard, ASecondCopyRaisesTheRunningWindowAndHoldsNothing) {
  CSingleInstanceGuard first(kName);
  EXPECT_FALSE(first.isSecondInstance());

  // The running copy has no window yet: the second copy only exits.
  {
    CSingleInstanceGuard early(kName);
    EXPECT_TRUE(early.isSecondInstance());
    EXPECT_TRUE(g_raised.empty());
  }

  first.storeWindowHandle(0x5A0001);
  CSingleInstanceGuard second(kName);
  EXPECT_TRUE(second.isSecondInstance());
  EXPECT_EQ(g_raised, std::vector<uint64_t>{0x5A0001});

  // The second copy cannot replace the running copy's window.
  second.storeWindowHandle(0x99);
  g_raised.clear();
  CSingleInstanceGuard third(kName);
  EXPECT_EQ(g_raised, std::vector<uint64_t>{0x5A0001});
}

TEST_F(SingleInstanceGuard, AfterReleaseTheNextCopyRunsAndOtherNamesAreSeparate) {
  CSingleInstanceGuard first(kName);
  first.storeWindowHandle(12);
  CSingleInstanceGuard other("Another Game");
  EXPECT_FALSE(other.isSecondInstance());

  first.release();
  EXPECT_TRUE(first.isSecondInstance());
  CSingleInstanceGuard next(kName);
  EXPECT_FALSE(next.isSecondInstance());
  // The window of the copy that ended is not raised by anyone later.
  CSingleInstanceGuard late(kName);
  EXPECT_TRUE(late.isSecondInstance());
  EXPECT_TRUE(g_raised.empty());
}

TEST_F(SingleInstanceGuard, ACrashedCopyNeverBlocksTheNextStart) {
  const testing::ChildEnd end = testing::runInChild([] {
    CSingleInstanceGuard* crashed = new CSingleInstanceGuard(kName);
    if (crashed->isSecondInstance()) ::_exit(1);
    crashed->storeWindowHandle(0x77);
    ::kill(::getpid(), SIGKILL);
  });
  ASSERT_TRUE(end.signalled);

  CSingleInstanceGuard next(kName);
  EXPECT_FALSE(next.isSecondInstance());
  EXPECT_TRUE(g_raised.empty());
}

TEST_F(SingleInstanceGuard, AGuardThatCannotSetUpActsAsASecondCopy) {
  platform::setSingleInstanceFolder(m_folder.path() + "/missing");
  CSingleInstanceGuard guard(kName);
  EXPECT_TRUE(guard.isSecondInstance());
  EXPECT_TRUE(g_raised.empty());
  guard.storeWindowHandle(3);
  guard.release();
}

}  // namespace
}  // namespace yvo
