/*
 * Tests the path functions of FileSystem.h in a temporary folder: existence checks, removal,
 * rename, folder sync, folder creation, listing and the current folder. Paths match without regard
 * to ASCII case and take either separator, so an existing entry is found under another spelling
 * and reused rather than doubled. SyncHookTest installs recordSync, which logs each File or Folder
 * flush in order and can refuse folder flushes; this checks the order of a save and how a refused
 * flush is reported.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/platform/TempFolder.h"

namespace yvo {
namespace platform {
namespace {

namespace fs = std::filesystem;

// The helpers use std streams directly, in binary, so that setup and checks do not depend on the
// code under test.
void writeAll(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_temp.valid()); }
  TempFolder m_temp;
};

TEST_F(FileSystemTest, ExistsAndIsFolder) {
  fs::create_directory(m_temp.path() + "/Folder");
  writeAll(m_temp.path() + "/Folder/Item.dat", "1");
  struct Case {
    const char16_t* path;
    bool exists;
    bool folder;
  } cases[] = {
      {u"Folder", true, true},
      {u"folder/", true, true},
      {u"FOLDER\\item.DAT", true, false},
      {u"Folder/Item.dat", true, false},
      {u"Folder/Other.dat", false, false},
      {u"Other/Item.dat", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exists(m_temp.wide(c.path)), c.exists) << toUtf8(c.path);
    EXPECT_EQ(isFolder(m_temp.wide(c.path)), c.folder) << toUtf8(c.path);
  }
  // An empty path is neither an entry nor a folder.
  EXPECT_FALSE(exists(u""));
  EXPECT_FALSE(isFolder(u""));
}

TEST_F(FileSystemTest, RemoveFileTakesFilesOnly) {
  writeAll(m_temp.path() + "/Gone.txt", "x");
  fs::create_directory(m_temp.path() + "/Kept");
  // The lower-case name finds Gone.txt. A second removal fails because the file is gone, and a
  // folder is refused and left in place.
  EXPECT_TRUE(removeFile(m_temp.wide(u"gone.TXT")));
  EXPECT_FALSE(fs::exists(m_temp.path() + "/Gone.txt"));
  EXPECT_FALSE(removeFile(m_temp.wide(u"gone.TXT")));
  EXPECT_FALSE(removeFile(m_temp.wide(u"Kept")));
  EXPECT_TRUE(fs::is_directory(m_temp.path() + "/Kept"));
}

TEST_F(FileSystemTest, RenameReplacesTheTargetInOneStep) {
  writeAll(m_temp.path() + "/save.tmp", "new");
  writeAll(m_temp.path() + "/Save.dat", "old");
  // The target is found under its other spelling and replaced, not doubled.
  EXPECT_TRUE(renameFile(m_temp.wide(u"SAVE.tmp"), m_temp.wide(u"save.dat")));
  EXPECT_FALSE(fs::exists(m_temp.path() + "/save.tmp"));
  EXPECT_EQ(readAll(m_temp.path() + "/Save.dat"), "new");
  // Only the existing spelling Save.dat remains.
  EXPECT_FALSE(fs::exists(m_temp.path() + "/save.dat"));

  EXPECT_TRUE(renameFile(m_temp.wide(u"Save.dat"), m_temp.wide(u"Moved.dat")));
  EXPECT_EQ(readAll(m_temp.path() + "/Moved.dat"), "new");

  // A missing source, an empty target and a target in a missing folder all fail, and Moved.dat
  // stays where it was.
  EXPECT_FALSE(renameFile(m_temp.wide(u"missing"), m_temp.wide(u"x")));
  EXPECT_FALSE(renameFile(m_temp.wide(u"Moved.dat"), u""));
  EXPECT_FALSE(renameFile(m_temp.wide(u"Moved.dat"), m_temp.wide(u"no/folder/x")));
  EXPECT_TRUE(fs::exists(m_temp.path() + "/Moved.dat"));
}

// What the hook saw, in order, and what it answers.
std::vector<SyncTarget>& syncsSeen() {
  // A function-local static is created on first use.
  static std::vector<SyncTarget> seen;
  return seen;
}
// These globals persist across tests, so SetUp resets them. refuseFolders makes the hook refuse
// folder flushes. folderSyncWatch names a file whose content is copied into seenAtFolderSync at
// the moment a folder is flushed.
bool refuseFolders = false;
std::string seenAtFolderSync;
std::string folderSyncWatch;

bool recordSync(SyncTarget target) {
  syncsSeen().push_back(target);
  if (target == SyncTarget::Folder && !folderSyncWatch.empty()) {
    seenAtFolderSync = readAll(folderSyncWatch);
  }
  return !(refuseFolders && target == SyncTarget::Folder);
}

class SyncHookTest : public FileSystemTest {
 protected:
  void SetUp() override {
    FileSystemTest::SetUp();
    syncsSeen().clear();
    refuseFolders = false;
    seenAtFolderSync.clear();
    folderSyncWatch.clear();
    setSyncHook(recordSync);
  }
  // Removing the hook keeps later tests from recording into these globals.
  void TearDown() override { setSyncHook(nullptr); }
};

// The safe save: the file is synced before it is renamed and its folder after, so a power cut
// at any moment leaves the old content or the new, never an empty file.
TEST_F(SyncHookTest, ASaveSyncsTheFileThenRenamesThenSyncsTheFolder) {
  writeAll(m_temp.path() + "/profile.dat", "old");
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"profile.dat.tmp"), FileMode::Write));
  ASSERT_EQ(file.write("new", 3), 3u);
  EXPECT_TRUE(file.sync());
  file.close();
  // Set after the file's own sync, so only the folder flush captures content; "new" there proves
  // the rename came before the folder sync.
  folderSyncWatch = m_temp.path() + "/profile.dat";
  EXPECT_TRUE(renameFile(m_temp.wide(u"profile.dat.tmp"), m_temp.wide(u"profile.dat")));
  // The File entry comes from file.sync(), and the rename adds only the Folder flush.
  EXPECT_EQ(syncsSeen(), (std::vector<SyncTarget>{SyncTarget::File, SyncTarget::Folder}));
  EXPECT_EQ(seenAtFolderSync, "new") << "the folder is flushed after the rename";
}

TEST_F(SyncHookTest, ARefusedFlushIsAFailure) {
  struct Case {
    const char* what;
    bool refuseFolder;
    bool fileSynced;
    bool renamed;
  } cases[] = {{"all flushes pass", false, true, true}, {"the folder's fails", true, true, false}};
  // "a.tmp" is rewritten in each case, so the second rename succeeds on disk even though it is
  // reported as failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refuseFolders = c.refuseFolder;
    writeAll(m_temp.path() + "/a.tmp", "new");
    EXPECT_EQ(renameFile(m_temp.wide(u"a.tmp"), m_temp.wide(u"a.dat")), c.renamed);
    // The rename itself has happened either way; only its lasting is in doubt.
    EXPECT_EQ(readAll(m_temp.path() + "/a.dat"), "new");
    // A direct folder sync reports the same refusal.
    EXPECT_EQ(syncFolder(m_temp.wide()), !c.refuseFolder);
  }

  // A hook that refuses everything fails the file's sync too, while the bytes stay written.
  setSyncHook([](SyncTarget) { return false; });
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"b.dat"), FileMode::Write));
  ASSERT_EQ(file.write("abc", 3), 3u);
  EXPECT_FALSE(file.sync());
  // flush still succeeds while the hook refuses everything.
  EXPECT_TRUE(file.flush());
  file.close();
  EXPECT_EQ(readAll(m_temp.path() + "/b.dat"), "abc");
  setSyncHook(nullptr);
  // With the hook removed, sync works on an Append handle.
  ASSERT_TRUE(file.open(m_temp.wide(u"b.dat"), FileMode::Append));
  EXPECT_TRUE(file.sync());
}

TEST_F(FileSystemTest, SyncsFoldersThatExistOnly) {
  fs::create_directories(m_temp.path() + "/Saves");
  writeAll(m_temp.path() + "/file.txt", "x");
  EXPECT_TRUE(syncFolder(m_temp.wide(u"saves")));  // found under its other spelling
  EXPECT_TRUE(syncFolder(m_temp.wide()));
  // A missing folder, a file, an empty path and a File that was never opened all fail to sync.
  EXPECT_FALSE(syncFolder(m_temp.wide(u"missing")));
  EXPECT_FALSE(syncFolder(m_temp.wide(u"file.txt")));
  EXPECT_FALSE(syncFolder(u""));
  File closed;
  EXPECT_FALSE(closed.sync());
}

// createFolder makes one level and needs the parent. A folder already there under another case
// counts as success and no twin is made. createFolders makes every level, reuses existing ones
// under any spelling and accepts a trailing separator.
TEST_F(FileSystemTest, CreatesFoldersOneLevelOrAll) {
  EXPECT_TRUE(createFolder(m_temp.wide(u"One")));
  EXPECT_TRUE(createFolder(m_temp.wide(u"one")));  // already there, in another case
  EXPECT_FALSE(fs::exists(m_temp.path() + "/one"));
  EXPECT_FALSE(createFolder(m_temp.wide(u"Two/Three")));

  EXPECT_TRUE(createFolders(m_temp.wide(u"ONE\\Two/Three")));
  EXPECT_TRUE(fs::is_directory(m_temp.path() + "/One/Two/Three"));
  EXPECT_TRUE(createFolders(m_temp.wide(u"One/Two/Three/")));

  writeAll(m_temp.path() + "/file", "x");
  // A file in the way fails both calls.
  EXPECT_FALSE(createFolder(m_temp.wide(u"file")));
  EXPECT_FALSE(createFolders(m_temp.wide(u"file/below")));
  EXPECT_FALSE(createFolder(u""));
  EXPECT_FALSE(createFolders(u""));
}

// Entries sort by raw UTF-8 bytes: "A" (0x41) before "b" (0x62) before "sub", and the name
// starting with byte 0xC3 comes last.
TEST_F(FileSystemTest, ListsAFolderInByteOrder) {
  fs::create_directory(m_temp.path() + "/List");
  fs::create_directory(m_temp.path() + "/List/sub");
  writeAll(m_temp.path() + "/List/b.txt", "");
  writeAll(m_temp.path() + "/List/A.txt", "");
  writeAll(m_temp.path() + "/List/\xC3\xA9.txt", "");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(listFolder(m_temp.wide(u"list"), entries));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, u"A.txt");
  EXPECT_EQ(entries[1].name, u"b.txt");
  EXPECT_EQ(entries[2].name, u"sub");
  EXPECT_TRUE(entries[2].isFolder);
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_EQ(entries[3].name, u"\u00E9.txt");

  // A failed listing leaves the vector empty, and a file cannot be listed.
  EXPECT_FALSE(listFolder(m_temp.wide(u"missing"), entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(listFolder(m_temp.wide(u"List/A.txt"), entries));
}

TEST_F(FileSystemTest, CurrentFolderFollowsCaseInsensitivePaths) {
  const std::u16string before = getCurrentFolder();
  ASSERT_FALSE(before.empty());
  fs::create_directory(m_temp.path() + "/Work");
  ASSERT_TRUE(setCurrentFolder(m_temp.wide(u"WORK")));
  const std::u16string now = getCurrentFolder();
  // The stored current folder is the canonical path with its real spelling, not the "WORK" that
  // was passed in.
  EXPECT_EQ(now, fromUtf8(fs::canonical(m_temp.path() + "/Work").string()));
  // Relative paths now start there, with the case retry as well.
  writeAll("Here.txt", "x");
  EXPECT_TRUE(exists(u"here.txt"));
  // A failed change leaves the current folder as it was.
  EXPECT_FALSE(setCurrentFolder(u"missing"));
  EXPECT_EQ(getCurrentFolder(), now);
  // The old folder is restored so that relative paths in later tests resolve as before.
  ASSERT_TRUE(setCurrentFolder(before));
  EXPECT_EQ(getCurrentFolder(), before);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
