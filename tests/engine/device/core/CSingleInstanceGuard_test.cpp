#include "engine/device/core/CSingleInstanceGuard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"
#include "tests/platform/StagedLockFiles.h"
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

// Points the temporary folder somewhere for one test and puts the old one back afterwards.
class ScopedTemporaryFolder {
 public:
  explicit ScopedTemporaryFolder(const std::string& folder) {
    if (const char* old = ::getenv("TMPDIR")) m_old = old;
    m_had = ::getenv("TMPDIR") != nullptr;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~ScopedTemporaryFolder() {
    if (m_had) {
      ::setenv("TMPDIR", m_old.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  bool m_had = false;
  std::string m_old;
};

// Only another running copy makes a second instance: a lock folder that cannot be used sends
// the lock to the temporary folder, and when that fails too the game runs unguarded.
TEST_F(SingleInstanceGuard, AnUnusableLockFolderNeverStopsTheGame) {
  struct Case {
    const char* runtime;    // under the test folder
    const char* temporary;  // under the test folder
    bool guarded;
  };
  const Case cases[] = {
      {"missing", "tmp", true},
      {"readonly", "tmp", true},
      {"missing", "missing-tmp", false},
      {"readonly", "readonly", false},
  };
  ASSERT_EQ(::mkdir((m_folder.path() + "/tmp").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((m_folder.path() + "/readonly").c_str(), 0500), 0);
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runtime) + " then " + c.temporary);
    if (root && std::string(c.temporary) == "readonly") continue;  // root writes anywhere
    platform::setSingleInstanceFolder(m_folder.path() + "/" + c.runtime);
    ScopedTemporaryFolder temporary(m_folder.path() + "/" + c.temporary);
    const std::string fallback = platform::singleInstanceFallbackLockPath(kName);
    ASSERT_EQ(fallback.compare(0, m_folder.path().size(), m_folder.path()), 0) << fallback;

    CSingleInstanceGuard guard(kName);
    EXPECT_FALSE(guard.isSecondInstance());
    EXPECT_TRUE(g_raised.empty());
    guard.storeWindowHandle(0x4411);
    CSingleInstanceGuard second(kName);
    if (c.guarded) {
      EXPECT_TRUE(guard.getSetupProblem().empty()) << guard.getSetupProblem().c_str();
      // The lock taken in the temporary folder guards as well as the first one.
      EXPECT_TRUE(second.isSecondInstance());
      EXPECT_EQ(g_raised, std::vector<uint64_t>{0x4411});
    } else {
      const std::string problem = guard.getSetupProblem().c_str();
      const std::string first = platform::singleInstanceLockPath(kName);
      EXPECT_EQ(problem.rfind("Running without the single-instance lock: " + first + ": ", 0), 0u)
          << problem;
      EXPECT_NE(problem.find("; " + fallback + ": "), std::string::npos) << problem;
      EXPECT_FALSE(second.isSecondInstance());
    }
    second.release();
    guard.release();
    g_raised.clear();
  }
}

// The temporary folder is shared: whatever another user put in the lock file's place, the game
// runs. A link, a file others can write or own, or a directory is not used, and the one line
// says why; this user's own file left by an earlier copy is used.
TEST_F(SingleInstanceGuard, WhatStandsInTheTemporaryLocksPlaceNeverStopsTheGameSilently) {
  std::string skipped;
  int32_t index = 0;
  for (const platform::StagedLock& staged : platform::stagedLocks()) {
    SCOPED_TRACE(staged.name);
    const std::string temporaryFolder = m_folder.path() + "/tmp" + std::to_string(index++);
    if (staged.needsRoot && ::geteuid() != 0) {
      skipped += std::string(staged.name) + ": staging it needs root to give the file away; ";
      continue;
    }
    ASSERT_EQ(::mkdir(temporaryFolder.c_str(), 0700), 0);
    platform::setSingleInstanceFolder(m_folder.path() + "/missing");
    ScopedTemporaryFolder temporary(temporaryFolder);
    const std::string fallback = platform::singleInstanceFallbackLockPath(kName);
    ASSERT_TRUE(platform::stageLock(staged, fallback));

    CSingleInstanceGuard guard(kName);
    EXPECT_FALSE(guard.isSecondInstance());
    CSingleInstanceGuard second(kName);
    if (staged.problem[0] == '\0') {
      EXPECT_TRUE(guard.getSetupProblem().empty()) << guard.getSetupProblem().c_str();
      EXPECT_TRUE(second.isSecondInstance());
    } else {
      EXPECT_EQ(
          std::string(guard.getSetupProblem().c_str()),
          "Running without the single-instance lock: " + platform::singleInstanceLockPath(kName) +
              ": No such file or directory; " + fallback + ": " + staged.problem);
      EXPECT_FALSE(second.isSecondInstance());
    }
    EXPECT_TRUE(platform::linkTargetUntouched(fallback));
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The runtime folder is the user's own, so what stands in its lock's place was put there: the
// lock moves to the temporary folder, and one line names the refused file and why.
TEST_F(SingleInstanceGuard, WhatStandsInTheRuntimeLocksPlaceIsNamedWhenTheLockMoves) {
  const std::string refused[] = {"a symbolic link", "a directory", "a world-writable file"};
  int32_t index = 0;
  for (const platform::StagedLock& staged : platform::stagedLocks()) {
    if (std::find(std::begin(refused), std::end(refused), staged.name) == std::end(refused)) {
      continue;
    }
    SCOPED_TRACE(staged.name);
    const std::string runtimeFolder = m_folder.path() + "/run" + std::to_string(index);
    const std::string temporaryFolder = m_folder.path() + "/tmp" + std::to_string(index++);
    ASSERT_EQ(::mkdir(runtimeFolder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(temporaryFolder.c_str(), 0700), 0);
    platform::setSingleInstanceFolder(runtimeFolder);
    ScopedTemporaryFolder temporary(temporaryFolder);
    const std::string lock = platform::singleInstanceLockPath(kName);
    const std::string fallback = platform::singleInstanceFallbackLockPath(kName);
    ASSERT_TRUE(platform::stageLock(staged, lock));

    CSingleInstanceGuard guard(kName);
    EXPECT_FALSE(guard.isSecondInstance());
    EXPECT_TRUE(guard.getSetupProblem().empty()) << guard.getSetupProblem().c_str();
    EXPECT_EQ(std::string(guard.getFallbackNotice().c_str()), "Using the single-instance lock " +
                                                                  fallback + " instead of " + lock +
                                                                  ": " + staged.problem);
    CSingleInstanceGuard second(kName);
    EXPECT_TRUE(second.isSecondInstance());
    EXPECT_TRUE(platform::linkTargetUntouched(lock));
  }
  EXPECT_EQ(index, 3);

  // A lock taken where it belongs says nothing.
  platform::setSingleInstanceFolder(m_folder.path() + "/run-clean");
  ASSERT_EQ(::mkdir((m_folder.path() + "/run-clean").c_str(), 0700), 0);
  CSingleInstanceGuard clean(kName);
  EXPECT_FALSE(clean.isSecondInstance());
  EXPECT_TRUE(clean.getFallbackNotice().empty()) << clean.getFallbackNotice().c_str();
}

}  // namespace
}  // namespace yvo
