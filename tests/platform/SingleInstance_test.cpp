#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/platform/StagedLockFiles.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace yvo {
namespace platform {
namespace {

using Result = SingleInstanceLock::Result;

class SingleInstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.valid()); }
  std::string lockPath() const { return m_folder.path() + "/game.lock"; }

  // What a newcomer sees: the result and the id it read.
  Result probe(uint64_t& id) {
    SingleInstanceLock other;
    return other.acquire(lockPath(), id);
  }

  TempFolder m_folder;
};

TEST_F(SingleInstanceLockTest, ASecondLockOnTheSameFileSeesTheOwnersWindow) {
  SingleInstanceLock first;
  uint64_t id = 99;
  ASSERT_EQ(first.acquire(lockPath(), id), Result::Owner);
  EXPECT_EQ(id, 0u);
  EXPECT_TRUE(first.isHeld());

  // Before the owner has a window the block holds 0.
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 0u);

  // Every byte of a wide id survives.
  ASSERT_TRUE(first.storeWindowId(0x0123456789ABCDEFull));
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 0x0123456789ABCDEFull);

  // The loser holds nothing, so it cannot overwrite the owner's id.
  SingleInstanceLock loser;
  EXPECT_EQ(loser.acquire(lockPath(), id), Result::OtherRunning);
  EXPECT_FALSE(loser.isHeld());
  EXPECT_FALSE(loser.storeWindowId(5));
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 0x0123456789ABCDEFull);
}

TEST_F(SingleInstanceLockTest, ReleasingLetsTheNextCopyOwnItWithAFreshId) {
  uint64_t id = 0;
  {
    SingleInstanceLock first;
    ASSERT_EQ(first.acquire(lockPath(), id), Result::Owner);
    ASSERT_TRUE(first.storeWindowId(42));
    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_FALSE(first.storeWindowId(43));
  }
  SingleInstanceLock next;
  ASSERT_EQ(next.acquire(lockPath(), id), Result::Owner);
  // The old window id is gone: a third copy must not raise a window that no longer exists.
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 0u);
}

TEST_F(SingleInstanceLockTest, ALockHeldByAnotherProcessIsSeenUntilThatProcessEnds) {
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SingleInstanceLock owner;
    uint64_t ignored = 0;
    char state =
        owner.acquire(lockPath(), ignored) == Result::Owner && owner.storeWindowId(77) ? 'y' : 'n';
    (void)!::write(toParent[1], &state, 1);
    (void)!::read(toChild[0], &state, 1);
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(toParent[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');
  uint64_t id = 0;
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 77u);

  (void)!::write(toChild[1], &state, 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);

  SingleInstanceLock next;
  EXPECT_EQ(next.acquire(lockPath(), id), Result::Owner);
}

TEST_F(SingleInstanceLockTest, AnOwnerThatDiedWithoutReleasingBlocksNothing) {
  const testing::ChildEnd end = testing::runInChild([this] {
    // Deliberately leaked and killed: no destructor, no release.
    SingleInstanceLock* owner = new SingleInstanceLock;
    uint64_t ignored = 0;
    if (owner->acquire(lockPath(), ignored) != Result::Owner || !owner->storeWindowId(31))
      ::_exit(1);
    ::kill(::getpid(), SIGKILL);
  });
  ASSERT_TRUE(end.signalled);
  ASSERT_EQ(end.signal, SIGKILL);

  SingleInstanceLock next;
  uint64_t id = 5;
  ASSERT_EQ(next.acquire(lockPath(), id), Result::Owner);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(probe(id), Result::OtherRunning);
  EXPECT_EQ(id, 0u) << "the dead copy's window id was kept";
}

TEST_F(SingleInstanceLockTest, AFileThatCannotBeOpenedFails) {
  SingleInstanceLock lock;
  uint64_t id = 0;
  EXPECT_EQ(lock.acquire(m_folder.path() + "/missing/game.lock", id), Result::Failed);
  EXPECT_EQ(lock.lastError(), ENOENT);
  EXPECT_FALSE(lock.isHeld());
  EXPECT_FALSE(lock.storeWindowId(1));
}

// What may stand in the lock file's place in a shared folder. Only this user's own regular file,
// which no one else can write, is locked; a link is never followed, so its target keeps its bytes.
TEST_F(SingleInstanceLockTest, OnlyThisUsersOwnPrivateFileIsUsed) {
  std::string skipped;
  for (const StagedLock& staged : stagedLocks()) {
    SCOPED_TRACE(staged.name);
    if (staged.needsRoot && ::geteuid() != 0) {
      skipped += std::string(staged.name) + ": staging it needs root to give the file away; ";
      continue;
    }
    TempFolder folder;
    ASSERT_TRUE(folder.valid());
    const std::string lock = folder.path() + "/game.lock";
    ASSERT_TRUE(stageLock(staged, lock));
    const bool used = staged.problem[0] == '\0';
    SingleInstanceLock lockHere;
    uint64_t id = 99;
    EXPECT_EQ(lockHere.acquire(lock, id), used ? Result::Owner : Result::Failed);
    EXPECT_EQ(lockHere.lastProblem(), staged.problem);
    EXPECT_EQ(lockHere.isHeld(), used);
    EXPECT_EQ(id, 0u);
    if (used) {
      // The stale id is gone.
      SingleInstanceLock other;
      EXPECT_EQ(other.acquire(lock, id), Result::OtherRunning);
      EXPECT_EQ(id, 0u);
    }
    EXPECT_TRUE(linkTargetUntouched(lock));
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

TEST(SingleInstanceLockPath, ComesFromTheTestFolderTheRuntimeFolderOrTheTemporaryFolder) {
  const char* savedRuntime = ::getenv("XDG_RUNTIME_DIR");
  const std::string runtime = savedRuntime != nullptr ? savedRuntime : "";

  setSingleInstanceFolder("/some/test");
  EXPECT_EQ(singleInstanceLockPath("Plimova Game Instance"),
            "/some/test/Plimova Game Instance.lock");
  // A separator in the name never reaches another folder.
  EXPECT_EQ(singleInstanceLockPath("a/../b"), "/some/test/a_.._b.lock");
  setSingleInstanceFolder("");

  ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
  EXPECT_EQ(singleInstanceLockPath("Game"), "/run/user/1234/Game.lock");
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = singleInstanceLockPath("Game");
  EXPECT_NE(fallback.find("/Game." + std::to_string(::getuid()) + ".lock"), std::string::npos)
      << fallback;
  EXPECT_EQ(fallback[0], '/');

  // The temporary folder's lock is there to fall back on whatever the first one is.
  const char* savedTemporary = ::getenv("TMPDIR");
  const std::string temporary = savedTemporary != nullptr ? savedTemporary : "";
  ::setenv("TMPDIR", "/scratch", 1);
  setSingleInstanceFolder("/some/test");
  const std::string uid = std::to_string(::getuid());
  EXPECT_EQ(singleInstanceFallbackLockPath("a/b"), "/scratch/a_b." + uid + ".lock");
  setSingleInstanceFolder("");
  EXPECT_EQ(singleInstanceLockPath("a/b"), "/scratch/a_b." + uid + ".lock");
  if (savedTemporary != nullptr) {
    ::setenv("TMPDIR", temporary.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }

  if (savedRuntime != nullptr) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

uint64_t g_raised = 0;
void recordRaise(uint64_t id) {
  g_raised = id;
}

TEST(BringWindowToFront, CallsTheWindowLayersHookForARealWindowOnly) {
  setBringToFrontHook(nullptr);
  EXPECT_FALSE(bringWindowToFront(12));

  setBringToFrontHook(&recordRaise);
  g_raised = 0;
  EXPECT_FALSE(bringWindowToFront(0));
  EXPECT_EQ(g_raised, 0u);
  EXPECT_TRUE(bringWindowToFront(12));
  EXPECT_EQ(g_raised, 12u);
  setBringToFrontHook(nullptr);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
