/*
 * Checks how CFilesManagerWin32 finds the user, common and cache data folders. The platform
 * data-folder hook points the home and machine-root folders into a temporary tree, and a shared
 * settings bag supplies PublisherName and TitleName. The tests cover paths built from the current
 * settings, folder creation and permissions, the fallback from the machine root to the user
 * folder, and refusal of names that would leave the data folder. They also cover overrides that
 * bypass the disk and hasFile's treatment of folders and letter case. Error counts come from
 * LogCapture, which keeps only lines starting with "ERR: ".
 */
#include "engine/device/files/CFilesManagerWin32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DataFolders.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace yvo {
namespace {

using test::LogCapture;
using test::narrow;
using test::TempFolder;

// Each byte becomes one char16_t, so only ASCII paths keep their meaning.
std::u16string u16(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// The data folders are pointed at a temporary tree; no test reaches the real home folder.
class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only home is created here; tests that need the machine root to exist create varlib
    // themselves.
    hook.home = u16(tree.str() + "/home");
    hook.machineRoot = u16(tree.str() + "/varlib");
    std::filesystem::create_directories(tree.path() / "home");
    // Tests that later change a field of hook call setDataFolderHook again before asking the
    // manager for a folder.
    platform::setDataFolderHook(hook);
    settings->setStringW("PublisherName", WString("Tessaquin"));
    settings->setStringW("TitleName", WString("Plimova"));
  }
  void TearDown() override { platform::clearDataFolderHook(); }

  TempFolder tree;
  platform::DataFolderHook hook;
  // settings is declared before manager because the manager's initializer uses settings.get(); the
  // later setString calls therefore reach the same bag the manager reads.
  RefPointer<CPropertyBag> settings = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  RefPointer<CFilesManagerWin32> manager =
      RefPointer<CFilesManagerWin32>::adopt(new CFilesManagerWin32(nullptr, settings.get()));
};

TEST_F(DataFolders, UserFolderIsBuiltAndCreatedOnEveryCall) {
  // Layout: home, then .local/share, then the publisher, then the title.
  const std::string expected = tree.str() + "/home/.local/share/Tessaquin/Plimova";
  EXPECT_EQ(expected, narrow(manager->getUserDataDir()));
  EXPECT_TRUE(std::filesystem::is_directory(expected));

  // Rebuilt from the current settings, not stored; a narrow text setting is taken too.
  settings->setStringW("PublisherName", WString("Other"));
  settings->setString("TitleName", String("Game"));
  EXPECT_EQ(tree.str() + "/home/.local/share/Other/Game", narrow(manager->getUserDataDir()));

  // When an XDG data home is set it replaces home/.local/share, giving xdg/Other/Game.
  hook.hasXdgDataHome = true;
  hook.xdgDataHome = u16(tree.str() + "/xdg");
  platform::setDataFolderHook(hook);
  EXPECT_EQ(tree.str() + "/xdg/Other/Game", narrow(manager->getUserDataDir()));
}

TEST_F(DataFolders, WithoutSettingsTheDeviceDefaultsNameTheFolders) {
  RefPointer<CFilesManagerWin32> bare =
      RefPointer<CFilesManagerWin32>::adopt(new CFilesManagerWin32());
  // With no settings bag the names fall back to YVO and "YVO Title".
  EXPECT_EQ(tree.str() + "/home/.local/share/YVO/YVO Title", narrow(bare->getUserDataDir()));
}

TEST_F(DataFolders, SettingsThatWouldLeaveTheDataFolderAreRefused) {
  settings->setStringW("TitleName", WString(".."));
  LogCapture log;
  EXPECT_TRUE(manager->getUserDataDir().empty());
  EXPECT_EQ(1u, log.errors().size());
  // The title ".." would climb out of the publisher folder; the call must return empty, log one
  // error and create nothing.
  EXPECT_FALSE(std::filesystem::exists(tree.path() / "home/.local/share/Tessaquin/.."));
}

TEST_F(DataFolders, CommonFolderPrefersTheMachineRoot) {
  std::filesystem::create_directories(tree.path() / "varlib");
  const std::string expected = tree.str() + "/varlib/Tessaquin/Plimova";
  EXPECT_EQ(expected, narrow(manager->getCommonDataDir()));
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  // Every user of the machine may write the shared data in the folder made for it.
  namespace fs = std::filesystem;
  // The mask keeps read, write and execute for owner, group and others and ignores the special
  // bits.
  const fs::perms all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
  EXPECT_EQ(all, fs::status(expected).permissions() & all);

  // A folder that was already there keeps the rights it had.
  fs::permissions(expected, fs::perms::owner_all);
  EXPECT_EQ(expected, narrow(manager->getCommonDataDir()));
  EXPECT_EQ(fs::perms::owner_all, fs::status(expected).permissions() & all);
}

TEST_F(DataFolders, CommonFolderFallsBackToTheUserFolder) {
  // A machine root that is a plain file: no folder can be made under it, even by root.
  tree.write("not-a-folder", "x");
  hook.machineRoot = u16(tree.str() + "/not-a-folder");
  platform::setDataFolderHook(hook);
  EXPECT_EQ(tree.str() + "/home/.local/share/Tessaquin/Plimova",
            narrow(manager->getCommonDataDir()));
}

TEST_F(DataFolders, NoFolderMeansEmptyAndNothingCreated) {
  hook.home.clear();
  hook.machineRoot.clear();
  platform::setDataFolderHook(hook);
  LogCapture log;
  EXPECT_TRUE(manager->getUserDataDir().empty());
  EXPECT_TRUE(manager->getCommonDataDir().empty());
  // One error for each of the two calls.
  EXPECT_EQ(2u, log.errors().size());
  // With home empty, the folder must not land at the filesystem root.
  EXPECT_FALSE(std::filesystem::exists("/Tessaquin"));
}

TEST_F(DataFolders, OverridesWinWithoutTouchingTheDisk) {
  // Overrides come back exactly as given, even relative or nonexistent, and nothing is created for
  // them.
  manager->setUserDataDir(WString("u"));
  manager->setCommonDataDir(WString("/nonexistent/c"));
  EXPECT_EQ("u", narrow(manager->getUserDataDir()));
  EXPECT_EQ("/nonexistent/c", narrow(manager->getCommonDataDir()));
  EXPECT_FALSE(std::filesystem::exists(tree.path() / "home/.local"));
  EXPECT_FALSE(std::filesystem::exists("u"));
}

TEST_F(DataFolders, CacheFolderIsMadeUnderTheCurrentFolder) {
  test::CurrentFolderScope scope(tree.path());
  // The cache folder is the relative name "cache", created in the current folder; a second call
  // returns the same name.
  EXPECT_EQ("cache", narrow(manager->getCacheDir()));
  EXPECT_TRUE(std::filesystem::is_directory(tree.path() / "cache"));
  EXPECT_EQ("cache", narrow(manager->getCacheDir()));
  manager->setCacheDir(WString("elsewhere"));
  EXPECT_EQ("elsewhere", narrow(manager->getCacheDir()));
}

TEST_F(DataFolders, NoCacheFolderAtTheRoot) {
  // Records whether /cache was there before, so the test removes it only if it made it.
  const bool existed = std::filesystem::exists("/cache");
  {
    test::CurrentFolderScope scope("/");
    LogCapture log;
    EXPECT_TRUE(manager->getCacheDir().empty());
    EXPECT_EQ(1u, log.errors().size());
  }
  if (!existed && std::filesystem::exists("/cache")) {
    std::filesystem::remove("/cache");
    ADD_FAILURE() << "a cache folder was made at the root";
  }
}

TEST_F(DataFolders, ExistenceCountsFolders) {
  test::CurrentFolderScope scope(tree.path());
  // With the second argument false the folder counts as present; with true it does not.
  EXPECT_TRUE(manager->hasFile(WString("home"), false));
  EXPECT_FALSE(manager->hasFile(WString("home"), true));
  EXPECT_FALSE(manager->hasFile(WString("nothing"), false));
  tree.write("Notes.TXT", "x");
  // The file was written as Notes.TXT and is found as notes.txt.
  EXPECT_TRUE(manager->hasFile(WString("notes.txt"), false));
}

}  // namespace
}  // namespace yvo
