/*
 * Tests the reader that mounts a disk folder as an archive. A fixture creates assets under a
 * temporary folder, with one file beside it, and the factory's reader opens names relative to
 * assets. The reader lists no entries and looks each name up on disk at open time. It retries a
 * miss ignoring case, accepts either slash, and refuses names that are absolute or would climb out
 * of the folder. The factory accepts only extensionless paths, never files, and mounting resolves
 * the path without changing the current folder.
 */
#include "engine/device/files/CVirtualFilesReaderFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace yvo {
namespace {

using test::narrow;
using test::readAll;
using test::TempFolder;
using test::wide;

class FolderArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.write("assets/images/a.png", "png");
    tree.write("assets/top.txt", "top");
    tree.write("secret.txt", "outside");
    reader = RefPointer<IVirtualFilesReader>::adopt(
        factory.createFromPath(wide(tree.str() + "/assets"), nullptr));
    ASSERT_TRUE(reader);
  }

  std::string openText(const char* path) {
    RefPointer<IReadableFile> file =
        RefPointer<IReadableFile>::adopt(reader->openFile(WString(path)));
    return file ? readAll(file.get()) : "<null>";
  }

  TempFolder tree;
  CVirtualFilesReaderFactoryFolder factory{nullptr};
  RefPointer<IVirtualFilesReader> reader;
};

TEST_F(FolderArchive, DescribesItselfAsAMount) {
  EXPECT_EQ("mount", narrow(reader->getTypeName()));
  // The archive path gains a trailing slash. No files are listed, so index-based access gives
  // null.
  EXPECT_EQ(tree.str() + "/assets/", narrow(reader->getArchivePath()));
  EXPECT_EQ(0, reader->getFileCount());
  EXPECT_EQ(nullptr, reader->getFileEntry(0));
  EXPECT_EQ(nullptr, reader->openFileByIndex(0));
}

TEST_F(FolderArchive, OpensFilesByTheirRelativeNames) {
  RefPointer<IReadableFile> file =
      RefPointer<IReadableFile>::adopt(reader->openFile(WString("images\\a.png")));
  ASSERT_TRUE(file);
  EXPECT_EQ("images\\a.png", narrow(file->getFileName()));
  EXPECT_EQ("png", readAll(file.get()));
  EXPECT_EQ("png", openText("images/a.png"));
  EXPECT_EQ("top", openText("top.txt"));
  // findFile gives 1 for top.txt, which cannot be an entry index since none are listed, and -1 for
  // a miss.
  EXPECT_EQ(1, reader->findFile(WString("top.txt")));
  EXPECT_EQ(-1, reader->findFile(WString("missing.txt")));
  EXPECT_EQ("<null>", openText("missing.txt"));
  EXPECT_EQ("<null>", openText("images"));  // a folder is not a file
}

TEST_F(FolderArchive, DiskLookupsRetryWithoutCase) {
  // The files on disk have lowercase names, so these upper-case forms resolve only through the
  // retry that ignores case.
  EXPECT_EQ("png", openText("IMAGES/A.PNG"));
  EXPECT_EQ(1, reader->findFile(WString("Top.TXT")));
}

TEST_F(FolderArchive, FilesAddedLaterAreFound) {
  EXPECT_EQ("<null>", openText("late.txt"));
  tree.write("assets/late.txt", "late");
  EXPECT_EQ("late", openText("late.txt"));
}

TEST_F(FolderArchive, NamesThatWouldLeaveTheFolderAreRefused) {
  const std::string absolute = tree.str() + "/secret.txt";
  // The names cover parent steps with either slash, a climb hidden behind a subfolder, bare ..,
  // Unix-style, backslash and drive-letter absolute paths, and the empty name. Each must fail both
  // opening and findFile, even though secret.txt exists just outside the folder.
  for (const char* path :
       {"../secret.txt", "..\\secret.txt", "images/../../secret.txt", "images/..", "..",
        absolute.c_str(), "/etc/hostname", "\\etc\\hostname", "C:/secret.txt", ""}) {
    EXPECT_EQ("<null>", openText(path)) << path;
    EXPECT_EQ(-1, reader->findFile(WString(path))) << path;
  }
  // Dots that are not a whole ".." component are ordinary names.
  tree.write("assets/a..b/..c", "dots");
  EXPECT_EQ("dots", openText("a..b/..c"));
}

TEST(CVirtualFilesReaderFactoryFolder, MountingLeavesTheCurrentFolderAlone) {
  TempFolder tree;
  tree.write("data/x.txt", "x");
  test::CurrentFolderScope scope(tree.path());
  // The current folder is recorded after the scope has set it, so the checks show that mounting
  // leaves it unchanged.
  const std::filesystem::path before = std::filesystem::current_path();
  CVirtualFilesReaderFactoryFolder factory(nullptr);

  RefPointer<IVirtualFilesReader> mounted =
      RefPointer<IVirtualFilesReader>::adopt(factory.createFromPath(WString("data"), nullptr));
  ASSERT_TRUE(mounted);
  EXPECT_EQ(tree.str() + "/data/", narrow(mounted->getArchivePath()));
  EXPECT_EQ(before, std::filesystem::current_path());

  // A missing folder or a regular file gives no reader.
  EXPECT_EQ(nullptr, factory.createFromPath(WString("missing"), nullptr));
  EXPECT_EQ(nullptr, factory.createFromPath(WString("data/x.txt"), nullptr));
  EXPECT_EQ(before, std::filesystem::current_path());
}

TEST(CVirtualFilesReaderFactoryFolder, AcceptsOnlyPathsWithoutExtension) {
  CVirtualFilesReaderFactoryFolder factory(nullptr);
  EXPECT_TRUE(factory.canReadPath(WString("assets")));
  // Only the last component's extension counts, so a dot in a parent folder's name is allowed.
  EXPECT_TRUE(factory.canReadPath(WString("a.b/assets")));
  EXPECT_FALSE(factory.canReadPath(WString("assets.zca")));
  // Even bytes that begin like a zip are refused, because this factory never reads from a file.
  std::vector<uint8_t> bytes = {'P', 'K', 3, 4};
  RefPointer<IReadableFile> file = test::memoryFile(bytes, "x");
  EXPECT_FALSE(factory.canReadFile(file.get()));
  EXPECT_EQ(nullptr, factory.createFromFile(file.get(), nullptr));
}

}  // namespace
}  // namespace yvo
