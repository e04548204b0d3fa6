/*
 * Checks how the user and machine data folders are chosen, built and created. Before each test the
 * fixture fills the data-folder hook with two temporary folders, one as home and one as machine
 * root, and clears the hook afterwards, so every lookup resolves inside them. Tests edit fields of
 * m_hook and call apply() before the next lookup. The user folder follows the XDG data-home rules
 * with home/.local/share as fallback, and the machine folder falls back to the user folder when
 * its root cannot be used. An environment mode reads HOME and XDG_DATA_HOME, which ScopedEnv sets
 * and restores.
 */
#include "platform/DataFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/FileSystem.h"
#include "tests/platform/TempFolder.h"

namespace yvo {
namespace platform {
namespace {

namespace fs = std::filesystem;

// Every test runs with the hook set, so nothing reaches the real home or /var/lib.
class DataFoldersTest : public ::testing::Test {
 protected:
  // Both temporary folders must exist before their paths go into the hook; a fatal failure here
  // skips the test body, so no lookup runs.
  void SetUp() override {
    ASSERT_TRUE(m_home.valid());
    ASSERT_TRUE(m_machine.valid());
    m_hook.home = m_home.wide();
    m_hook.machineRoot = m_machine.wide();
    setDataFolderHook(m_hook);
  }
  // Clearing the hook keeps a later test from seeing these temporary folders.
  void TearDown() override { clearDataFolderHook(); }
  // Every test that edits a hook field calls this before its next lookup.
  void apply() { setDataFolderHook(m_hook); }

  TempFolder m_home;
  TempFolder m_machine;
  DataFolderHook m_hook;
};

TEST_F(DataFoldersTest, AppDataFolderFollowsXdgRules) {
  struct Case {
    const char* name;
    bool hasXdg;
    std::u16string xdg;
    std::u16string home;
    std::u16string expected;  // empty: no folder
  } cases[] = {
      {"xdg unset", false, u"", u"/home/ann", u"/home/ann/.local/share"},
      {"xdg set", true, u"/data/ann", u"/home/ann", u"/data/ann"},
      {"xdg trailing slash", true, u"/data/ann/", u"/home/ann", u"/data/ann"},
      {"xdg empty", true, u"", u"/home/ann", u"/home/ann/.local/share"},
      {"xdg relative", true, u"data", u"/home/ann/", u"/home/ann/.local/share"},
      {"home is root", false, u"", u"/", u""},
      {"no home", false, u"", u"", u""},
      {"relative home", false, u"", u"ann", u""},
      {"xdg is root", true, u"/", u"/home/ann", u"/home/ann/.local/share"},
      {"xdg is root, no home", true, u"/", u"", u""},
  };
  // Each case sets all three fields, so no case inherits values from the one before. folder starts
  // as "stale" to show that a failed lookup empties it. In "xdg relative", "data" is not absolute
  // and is ignored, and home "/home/ann/" gives "/home/ann/.local/share" with no doubled slash. An
  // XDG value of "/" is treated like an unset one, while a home of "/", "" or "ann" gives no
  // folder at all.
  for (const Case& c : cases) {
    m_hook.hasXdgDataHome = c.hasXdg;
    m_hook.xdgDataHome = c.xdg;
    m_hook.home = c.home;
    apply();
    std::u16string folder = u"stale";
    // The result is true exactly when a folder is expected.
    EXPECT_EQ(getUserAppDataFolder(folder), !c.expected.empty()) << c.name;
    EXPECT_EQ(folder, c.expected) << c.name;
  }
}

// With an absolute XDG data home, the two names become two levels below it, for example
// <home>/xdg/Tessaquin/Plimova, and those folders are created on disk.
TEST_F(DataFoldersTest, UserDataFolderIsCreatedUnderXdgDataHome) {
  m_hook.hasXdgDataHome = true;
  m_hook.xdgDataHome = m_home.wide(u"xdg");
  apply();
  std::u16string folder;
  ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_EQ(folder, m_home.wide(u"xdg/Tessaquin/Plimova"));
  EXPECT_TRUE(fs::is_directory(m_home.path() + "/xdg/Tessaquin/Plimova"));
  // A second call finds it again.
  ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
}

// With no XDG setting in the hook, the folder is home/.local/share/vendor/product and is created
// as well.
TEST_F(DataFoldersTest, UserDataFolderFallsBackToTheHomeFolder) {
  std::u16string folder;
  ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_EQ(folder, m_home.wide(u".local/share/Tessaquin/Plimova"));
  EXPECT_TRUE(isFolder(folder));
}

// Names that could climb out of the base folder ("..") or add levels with either separator are
// refused. The output is emptied and nothing is created, not even .local.
TEST_F(DataFoldersTest, UnsafeOrMissingFoldersFailWithoutCreatingAnything) {
  std::u16string folder = u"stale";
  EXPECT_FALSE(getUserDataFolder(u"..", u"Plimova", folder));
  EXPECT_TRUE(folder.empty());
  EXPECT_FALSE(getUserDataFolder(u"Tessaquin", u"a/b", folder));
  EXPECT_FALSE(getUserDataFolder(u"Tessaquin", u"a\\b", folder));
  EXPECT_FALSE(fs::exists(m_home.path() + "/.local"));

  // Empty names add no level, as an unset setting did before.
  ASSERT_TRUE(getUserDataFolder(u"", u"Plimova", folder));
  EXPECT_EQ(folder, m_home.wide(u".local/share/Plimova"));

  // With no home and no XDG setting there is no user folder.
  m_hook.home.clear();
  apply();
  EXPECT_FALSE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_TRUE(folder.empty());

  // Nothing usable anywhere: the machine folder has no fallback either.
  // GCC 12 at -O2 and above sees an impossible size inside the library's inlined assignment (a
  // known false report); the copy is of two units.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
  m_hook.machineRoot = u"/";
#pragma GCC diagnostic pop
  // A machine root of "/" is not used, and because home is still empty the user fallback fails
  // too.
  apply();
  EXPECT_FALSE(getMachineDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_TRUE(folder.empty());
}

TEST_F(DataFoldersTest, MachineDataFolderIsSharedWhenWritableAndKeepsEachUsersFiles) {
  std::u16string folder;
  ASSERT_TRUE(getMachineDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_EQ(folder, m_machine.wide(u"Tessaquin/Plimova"));
  // Masking st_mode with 07777 keeps the permission and special bits and drops the file-type bits.
  struct stat info;
  ASSERT_EQ(::stat((m_machine.path() + "/Tessaquin/Plimova").c_str(), &info), 0);
  // Shared, with the sticky bit: another user cannot delete or replace a user's files.
  EXPECT_EQ(info.st_mode & 07777, 01777u);
}

TEST_F(DataFoldersTest, MachineDataFolderFallsBackToTheUserFolder) {
  // Root ignores the 0555 mode, so the fallback path would never be taken.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ::chmod(m_machine.path().c_str(), 0555);
  std::u16string folder;
  // The machine root is read-only only for this call; write access comes back before the checks.
  // The folder then comes from the user fallback, and nothing is left under the machine root.
  EXPECT_TRUE(getMachineDataFolder(u"Tessaquin", u"Plimova", folder));
  ::chmod(m_machine.path().c_str(), 0755);
  EXPECT_EQ(folder, m_home.wide(u".local/share/Tessaquin/Plimova"));
  EXPECT_FALSE(fs::exists(m_machine.path() + "/Tessaquin"));
}

TEST_F(DataFoldersTest, MachineDataFolderWithMissingRootFallsBack) {
  // The machine root is an ordinary file, so no folder can be made under it, and the user fallback
  // is used.
  m_hook.machineRoot = m_machine.wide(u"file");
  std::ofstream(m_machine.path() + "/file") << "x";
  apply();
  std::u16string folder;
  EXPECT_TRUE(getMachineDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_EQ(folder, m_home.wide(u".local/share/Tessaquin/Plimova"));
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  // The old value is saved only when the variable is set, so the destructor can tell unset from
  // set-to-empty and restore either.
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  // Copying is deleted because two copies would each restore the old value when destroyed.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals are used here.
  const char* m_name;
  std::optional<std::string> m_old;
};

// With fromEnvironment set, the user folder comes from the real HOME and XDG_DATA_HOME variables,
// while the machine root still comes from the hook.
TEST_F(DataFoldersTest, EnvironmentRulesWithoutStandIns) {
  m_hook.fromEnvironment = true;
  apply();
  // HOME stays set across both inner scopes, and each XDG_DATA_HOME is restored when its block
  // ends.
  ScopedEnv home("HOME", m_home.path() + "/me");
  std::u16string folder;
  {
    ScopedEnv xdg("XDG_DATA_HOME", m_home.path() + "/xdg/");
    ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
    // The trailing slash of "<temp>/xdg/" is dropped before the names are appended.
    EXPECT_EQ(folder, m_home.wide(u"xdg/Tessaquin/Plimova"));
    EXPECT_TRUE(fs::is_directory(m_home.path() + "/xdg/Tessaquin/Plimova"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");  // invalid: as if unset
    ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", folder));
    EXPECT_EQ(folder, m_home.wide(u"me/.local/share/Tessaquin/Plimova"));
  }
  // The machine folder still stands in for "/var/lib".
  ASSERT_TRUE(getMachineDataFolder(u"Tessaquin", u"Plimova", folder));
  EXPECT_EQ(folder, m_machine.wide(u"Tessaquin/Plimova"));
}

// With no hook at all, both lookups still end up below the system temporary folder, and they
// return two different folders.
TEST_F(DataFoldersTest, ClearedHookLeavesTheProgramInItsSandbox) {
  clearDataFolderHook();
  std::u16string user;
  std::u16string machine;
  ASSERT_TRUE(getUserDataFolder(u"Tessaquin", u"Plimova", user));
  ASSERT_TRUE(getMachineDataFolder(u"Tessaquin", u"Plimova", machine));
  // The temporary path is converted to UTF-16 so that it can be compared as a prefix of the
  // returned folders.
  const std::u16string temp = fromUtf8(fs::temp_directory_path().string());
  for (const std::u16string& folder : {user, machine}) {
    EXPECT_EQ(folder.compare(0, temp.size(), temp), 0) << toUtf8(folder);
    EXPECT_NE(folder.find(u"/Tessaquin/Plimova"), std::u16string::npos) << toUtf8(folder);
  }
  EXPECT_NE(user, machine);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
