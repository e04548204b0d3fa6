/*
 * Runs the packing tool at YVO_ZCA_PACK as a child process over folders laid out in a fresh
 * temporary directory, then mounts the archive it writes through CFilesManager and reads the
 * entries back. SetUp makes the directory and TearDown removes it, so every test starts empty.
 * write lays out input files, run shells out and gives back the exit code, and readEntry reads one
 * mounted file whole. The tests cover contents surviving a round trip, names and data not lying in
 * clear on disk, a rerun leaving out an archive inside its own input folder, and the exit codes
 * for bad arguments.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IVirtualFilesReader.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {
namespace {

namespace fs = std::filesystem;

// Given both to the tool on its command line and to mountArchive; the entries only read back when
// the two match. It is wrapped in single quotes when passed, so the shell leaves characters such
// as # and ( alone.
const char kPassword[] = "qwlmbtk7x1586204(#~#3592kp61vhgrmx27014yzwqd8p940716w3hzlkcs";

class ZcaPack : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp swaps the trailing XXXXXX in place for a unique suffix and creates the directory, so
    // it needs the writable buffer that &pattern[0] gives.
    std::string pattern = (fs::temp_directory_path() / "yvo-pack-XXXXXX").string();
    root = mkdtemp(&pattern[0]);
  }
  void TearDown() override { fs::remove_all(root); }

  void write(const std::string& relative, const std::string& content) {
    // ofstream does not create folders, so the parents are made first; binary mode writes the
    // bytes unchanged.
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << content;
  }

  int run(const std::string& arguments) {
    // The tool's path is quoted so a path with spaces stays one word; callers quote their own
    // arguments. Output is thrown away, so only the exit status is checked.
    const std::string command =
        std::string("'") + YVO_ZCA_PACK + "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code; a child that did not exit normally gives -1,
    // which matches none of the expected codes 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string readEntry(IFilesManager* manager, const char* name) {
    IReadableFile* file = manager->openReadFile(WString(name));
    // A missing entry reads as "<null>", so an EXPECT_EQ failure shows it instead of crashing.
    if (!file) return "<null>";
    std::string out(static_cast<size_t>(file->getSize()), '\0');
    if (!out.empty()) file->read(&out[0], file->getSize());
    // The caller keeps no reference to the file that openReadFile returned.
    file->release();
    return out;
  }

  fs::path root;
};

TEST_F(ZcaPack, PacksAFolderTheEngineMountsWithThePassword) {
  const std::string big(70000, 'q');
  write("in/images/a.png", "png bytes");
  write("in/scenes/menu/Main.zscn", "<scene/>");
  write("in/big.bin", big);
  const std::string out = (root / "assets.zca").string();
  ASSERT_EQ(0,
            run(std::string("'") + kPassword + "' '" + out + "' '" + (root / "in").string() + "'"));

  RefPointer<CFilesManager> manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  // Entry names are relative to the input folder: "images/a.png", not "in/images/a.png".
  IVirtualFilesReader* zca = manager->mountArchive(WString(out.c_str()), kPassword);
  ASSERT_NE(nullptr, zca);
  ASSERT_EQ(3, zca->getFileCount());
  EXPECT_EQ("png bytes", readEntry(manager.get(), "images/a.png"));
  EXPECT_EQ("<scene/>", readEntry(manager.get(), "scenes/menu/Main.zscn"));
  EXPECT_EQ(big, readEntry(manager.get(), "big.bin"));

  // The names and data are enciphered on disk.
  std::ifstream in(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The length 4 keeps the trailing NUL in the expected header.
  EXPECT_EQ(0, bytes.compare(0, 4, std::string("ZCA\0", 4)));
  EXPECT_EQ(std::string::npos, bytes.find("png bytes"));
  EXPECT_EQ(std::string::npos, bytes.find("images/a.png"));
}

TEST_F(ZcaPack, AnArchiveInsideThePackedFolderIsNotPackedAgain) {
  write("in/a.txt", "a");
  const std::string out = (root / "in" / "assets.zca").string();
  const std::string arguments = "pw '" + out + "' '" + (root / "in").string() + "'";
  ASSERT_EQ(0, run(arguments));
  // The second run finds the first run's assets.zca inside its input; the count of 1 below shows
  // it was not packed.
  ASSERT_EQ(0, run(arguments));
  RefPointer<CFilesManager> manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  IVirtualFilesReader* zca = manager->mountArchive(WString(out.c_str()), "pw");
  ASSERT_NE(nullptr, zca);
  EXPECT_EQ(1, zca->getFileCount());
  EXPECT_EQ("a", readEntry(manager.get(), "a.txt"));
}

TEST_F(ZcaPack, RefusesBadArgumentsAndKeepsAnOldArchive) {
  EXPECT_EQ(2, run(""));
  EXPECT_EQ(2, run("pw out.zca"));
  const std::string out = (root / "keep.zca").string();
  write("keep.zca", "old");
  // A missing input folder fails with 1, and keep.zca still reads "old", so a failed run does not
  // overwrite an existing archive.
  EXPECT_EQ(1, run("pw '" + out + "' '" + (root / "missing").string() + "'"));
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ("old",
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

}  // namespace
}  // namespace yvo
