/*
 * Checks the ZCA archive reader against archives that the writer packs in memory, mounted through
 * a memory file with a password. The tests pin the layout the reader relies on. A 16-byte plain
 * header holds the directory offset at byte 4 and the entry count at byte 8. Every later byte is
 * XORed with the password, at key position (offset - 16) modulo its length. The tests also cover
 * exact name lookup, damaged input that mounts with no entries and one log line, and the factory's
 * checks on paths and content.
 */
#include "engine/device/files/CVirtualFilesReaderZca.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/device/files/ArchiveTestSupport.h"
#include "tools/zca/ZcaWriter.h"

namespace yvo {
namespace {

using test::kPassword;
using test::memoryFile;
using test::narrow;
using test::readAll;

// Copies each char of the text as one byte, which is the form the writer takes.
ZcaWriterEntry entry(const std::string& name, const std::string& data) {
  return {name, std::vector<uint8_t>(data.begin(), data.end())};
}

// The writer is expected to succeed; if it fails, the test is marked failed but the bytes still
// come back, so later checks report too. The directory goes after the data unless BeforeData is
// asked for.
std::vector<uint8_t> archive(const std::vector<ZcaWriterEntry>& entries,
                             const std::string& password,
                             ZcaDirectoryPlace place = ZcaDirectoryPlace::AfterData) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(buildZcaArchive(password, entries, bytes, place));
  return bytes;
}

// The file is named with a backslash so tests can see getArchivePath turn it into a forward slash
// while the log line keeps it as given.
RefPointer<CVirtualFilesReaderZca> reader(std::vector<uint8_t>& bytes, const char* password) {
  RefPointer<IReadableFile> file = memoryFile(bytes, "data\\assets.zca");
  return RefPointer<CVirtualFilesReaderZca>::adopt(
      new CVirtualFilesReaderZca(file.get(), password));
}

// A failed open comes back as the marker "<null>", so it compares as a plain string in EXPECT_EQ.
std::string openText(CVirtualFilesReaderZca* zca, const char* name) {
  RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(zca->openFile(WString(name)));
  if (!file) return "<null>";
  return readAll(file.get());
}

TEST(CVirtualFilesReaderZca, ReadsBackWhatTheWriterPackedSortedByName) {
  // sizeof counts the terminating zero, hence the minus one. The entries are given out of order so
  // the test can show the reader sorts them.
  ASSERT_EQ(60u, sizeof kPassword - 1);
  std::vector<uint8_t> bytes = archive({entry("scenes/b.xml", "<b/>"), entry("a.txt", "alpha"),
                                        entry("scenes/a.xml", std::string(300, 'x'))},
                                       kPassword);
  RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, kPassword);

  EXPECT_EQ("zca", narrow(zca->getTypeName()));
  EXPECT_EQ("data/assets.zca", narrow(zca->getArchivePath()));
  ASSERT_EQ(3, zca->getFileCount());
  const char* sorted[] = {"a.txt", "scenes/a.xml", "scenes/b.xml"};
  for (int i = 0; i < 3; ++i) {
    // Indices follow byte-wise name order: "a.txt" comes before "scenes/a.xml", which comes before
    // "scenes/b.xml".
    auto* e = static_cast<const ZcaFileEntry*>(zca->getFileEntry(i));
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(sorted[i], narrow(e->name));
    EXPECT_TRUE(e->unused.empty());
    EXPECT_EQ(i, zca->findFile(WString(sorted[i])));
  }
  // Both one past the last index and a negative index give null.
  EXPECT_EQ(nullptr, zca->getFileEntry(3));
  EXPECT_EQ(nullptr, zca->getFileEntry(-1));

  EXPECT_EQ("alpha", openText(zca.get(), "a.txt"));
  EXPECT_EQ(std::string(300, 'x'), openText(zca.get(), "scenes/a.xml"));
  // Index 2 is "scenes/b.xml" in sorted order, and the opened file carries the entry's name.
  RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(zca->openFileByIndex(2));
  ASSERT_TRUE(file);
  EXPECT_EQ("scenes/b.xml", narrow(file->getFileName()));
  EXPECT_EQ("<b/>", readAll(file.get()));
}

TEST(CVirtualFilesReaderZca, LookupIsExactAndNeverLeavesTheArchive) {
  std::vector<uint8_t> bytes = archive({entry("images/a.png", "png")}, kPassword);
  RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, kPassword);
  // Backslash, changed case, leading slash, dot segments, the bare base name and the empty name:
  // none is normalised into a match.
  for (const char* name : {"images\\a.png", "Images/a.png", "images/A.png", "/images/a.png",
                           "images/../images/a.png", "a.png", ""}) {
    EXPECT_EQ(-1, zca->findFile(WString(name))) << name;
    EXPECT_EQ("<null>", openText(zca.get(), name)) << name;
  }
  // With one entry, index 1 is already out of range.
  EXPECT_EQ(nullptr, zca->openFileByIndex(1));
}

TEST(CVirtualFilesReaderZca, KeyPositionsFollowTheOffsets) {
  const std::string password = "k3y!";
  // Directory first: it starts at offset 16, so at key position 0.
  std::vector<uint8_t> first = archive({entry("one", "1111"), entry("two", "abcdefgh")}, password,
                                       ZcaDirectoryPlace::BeforeData);
  // Bytes 4 and 5 are the low half of the little-endian directory offset. The header itself is not
  // enciphered, so it reads directly.
  ASSERT_EQ(16u, first[4] | (first[5] << 8));
  // The first name byte stands at offset 18: key position 2.
  ASSERT_EQ('o', first[18] ^ password[2]);
  // With "k3y!", key position 2 is 'y', which is the byte the check above XORs with.
  RefPointer<CVirtualFilesReaderZca> zca = reader(first, password.c_str());
  ASSERT_EQ(2, zca->getFileCount());
  EXPECT_EQ("abcdefgh", openText(zca.get(), "two"));

  // Data first: the first entry takes exactly L bytes, so the second starts at 16 + L, which is
  // key position 0 again.
  std::vector<uint8_t> second = archive({entry("a", "wxyz"), entry("b", "BBBB")}, password);
  RefPointer<CVirtualFilesReaderZca> zca2 = reader(second, password.c_str());
  auto* b = static_cast<const ZcaFileEntry*>(zca2->getFileEntry(1));
  // Here L is the 4 bytes of "wxyz", so "b" starts at 20, and (20 - 16) % 4 = 0.
  ASSERT_EQ(16u + password.size(), b->dataOffset);
  EXPECT_EQ(0u, zca2->keyPositionAt(b->dataOffset));
  // The stored byte is 'B' XORed with key byte 0, so this entry's cipher starts at the key's first
  // byte.
  EXPECT_EQ(static_cast<uint8_t>('B' ^ password[0]), second[b->dataOffset]);
  EXPECT_EQ("BBBB", openText(zca2.get(), "b"));

  // An entry deciphered alone equals the same bytes cut from the whole deciphered archive.
  std::vector<uint8_t> whole = second;
  // Deciphers everything after the plain header in one pass, starting at offset 16. XOR undoes
  // itself, so this yields the plain archive to cut from.
  zcaCipher(whole.data() + 16, whole.size() - 16, 16, password);
  auto* a = static_cast<const ZcaFileEntry*>(zca2->getFileEntry(0));
  EXPECT_EQ(std::string(whole.begin() + a->dataOffset, whole.begin() + a->dataOffset + 4),
            openText(zca2.get(), "a"));
}

TEST(CVirtualFilesReaderZca, DecipherWrapsAndHandsBackThePosition) {
  // An archive with no entries is enough, because decipher and keyPositionAt are checked only
  // against the password.
  std::vector<uint8_t> bytes = archive({}, "abc");
  RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, "abc");
  uint8_t buffer[5] = {0, 0, 0, 0, 0};
  // Zero bytes XORed with the key give the key itself. Starting at position 2 of "abc" yields c,
  // a, b, c, a, and (2 + 5) % 3 = 1 comes back as the next position.
  EXPECT_EQ(1u, zca->decipher(buffer, 5, 2));
  EXPECT_EQ(std::string("cabca"), std::string(buffer, buffer + 5));
  // The offset is 3002 bytes past the header, and 3002 % 3 = 2.
  EXPECT_EQ(2u, zca->keyPositionAt(16 + 3 * 1000 + 2));

  // A position past the password's end stands for the same place in the repeating key; the key
  // is never read beyond its last byte.
  const struct {
    uint32_t position;
    uint32_t next;
    const char* bytes;
  } cases[] = {{3, 2, "abcab"}, {5, 1, "cabca"}, {0xFFFFFFFFu, 2, "abcab"}};
  for (const auto& c : cases) {
    uint8_t out[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(c.next, zca->decipher(out, 5, c.position)) << c.position;
    EXPECT_EQ(std::string(c.bytes), std::string(out, out + 5)) << c.position;
  }
}

TEST(CVirtualFilesReaderZca, EmptyPasswordMeansPlainBytes) {
  // With an empty password, both the name and the contents must appear as plain bytes in the
  // archive.
  std::vector<uint8_t> bytes = archive({entry("plain.txt", "visible")}, "");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(std::string::npos, text.find("visible"));
  EXPECT_NE(std::string::npos, text.find("plain.txt"));
  // A null password must act like the empty one on an unenciphered archive.
  for (const char* password : {static_cast<const char*>(nullptr), ""}) {
    RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, password);
    EXPECT_EQ("visible", openText(zca.get(), "plain.txt"));
  }
}

TEST(CVirtualFilesReaderZca, WrongPasswordMountsWithNothingFound) {
  std::vector<uint8_t> bytes =
      archive({entry("a.txt", "alpha"), entry("b.txt", std::string(100, 'b'))}, kPassword);
  // With the wrong key, or no key at all, the archive still mounts but no name is found.
  for (const char* password : {"wrong password", static_cast<const char*>(nullptr)}) {
    RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, password);
    EXPECT_EQ(-1, zca->findFile(WString("a.txt")));
    EXPECT_EQ("<null>", openText(zca.get(), "a.txt"));
  }
}

TEST(CVirtualFilesReaderZca, EmptyEntryIsListedButDoesNotOpen) {
  std::vector<uint8_t> bytes = archive({entry("empty", ""), entry("full", "x")}, kPassword);
  RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, kPassword);
  ASSERT_EQ(2, zca->getFileCount());
  // The zero-length entry keeps index 0 and is found, but openFile gives no file for it.
  EXPECT_EQ(0, zca->findFile(WString("empty")));
  EXPECT_EQ("<null>", openText(zca.get(), "empty"));
  EXPECT_EQ("x", openText(zca.get(), "full"));
}

// Damaged archives mount with no entries, never allocate what the file does not hold, and say in
// one log line which archive is damaged and how.
TEST(CVirtualFilesReaderZca, DamagedDirectoriesGiveNoEntriesAndOneLineNamingTheArchive) {
  // The directory comes first here, so header patches and cuts land in it at known offsets.
  const std::vector<uint8_t> good =
      archive({entry("a", "alpha"), entry("b", "beta")}, "pw", ZcaDirectoryPlace::BeforeData);
  // The same entries with the directory at the end, used by the cut-in-half case.
  const std::vector<uint8_t> after = archive({entry("a", "alpha"), entry("b", "beta")}, "pw");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string problem;
  };
  std::vector<Case> cases;
  auto patchHeader = [&](const char* what, size_t at, uint32_t value, const std::string& problem) {
    std::vector<uint8_t> b = good;
    // Writes the value little-endian into the plain header of a copy, leaving good untouched.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    cases.push_back({what, b, problem});
  };
  const std::string size = std::to_string(good.size());
  // Only 2 entries exist, so reading runs out after 2, and the message reports the count as the
  // header gives it.
  patchHeader("huge entry count", 8, 0xFFFFFFFFu,
              "directory cut short after 2 of 4294967295 entries");
  patchHeader("directory past the end", 4, 0x7FFFFFF0u,
              "directory at 2147483632 is outside the file of " + size + " bytes");
  // 2415919104 is above INT32_MAX, so as a signed 32-bit value it would be negative; the message
  // must still print it unsigned.
  patchHeader("directory offset above 2 GiB", 4, 0x90000000u,
              "directory at 2415919104 is outside the file of " + size + " bytes");
  patchHeader("bad magic", 0, 0x00414358u, "no archive header");
  // 20 bytes are the header plus 4 directory bytes, which is too few to read the first entry.
  cases.push_back({"cut inside the directory",
                   std::vector<uint8_t>(good.begin(), good.begin() + 20),
                   "directory cut short after 0 of 2 entries"});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16),
                   "directory cut short after 0 of 2 entries"});
  cases.push_back({"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 10),
                   "no archive header"});
  // A directory entry for a one-letter name takes 2 + 1 + 8 = 11 bytes, so this directory starts
  // 22 bytes before the end, which half the file never reaches.
  cases.push_back({"cut in half",
                   std::vector<uint8_t>(after.begin(), after.begin() + after.size() / 2),
                   "directory at " + std::to_string(after.size() - 2 * (2 + 1 + 8)) +
                       " is outside the file of " + std::to_string(after.size() / 2) + " bytes"});
  {
    // A linear congruential generator with a fixed seed gives the same 300 bytes on every run;
    // each byte is the top byte of the state.
    std::vector<uint8_t> b(300);
    uint32_t state = 12345;
    for (uint8_t& byte : b) {
      state = state * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(state >> 24);
    }
    cases.push_back({"random bytes", b, "no archive header"});
  }
  {
    // The second entry's data runs past the end of the archive.
    std::vector<uint8_t> b = good;
    // With the directory first, the last byte of the file belongs to entry 2's data.
    b.resize(b.size() - 1);
    cases.push_back({"data cut short", b,
                     "entry 2 of 2 points outside the file (damaged, or a wrong password)"});
  }
  {
    // The first entry claims 4 GiB of data: refused before anything is read or allocated.
    std::vector<uint8_t> b = good;
    // Entry 1's size field follows the 16-byte header, the 2-byte name length, the name "a" and a
    // 4-byte field, which puts it at offset 23.
    const size_t sizeAt = 16 + 2 + 1 + 4;
    // (23 - 16) % 2 = 1, so the four bytes use key bytes 1, 0, 1, 0. XORing 0xFF with them makes
    // the deciphered size 0xFFFFFFFF.
    uint32_t key = (sizeAt - 16) % 2;
    for (int i = 0; i < 4; ++i, key = (key + 1) % 2) b[sizeAt + i] = 0xFF ^ "pw"[key];
    cases.push_back({"entry of 4 GiB", b,
                     "entry 1 of 2 points outside the file (damaged, or a wrong password)"});
  }
  for (Case& c : cases) {
    ::testing::internal::CaptureStdout();
    // Stdout is captured around the constructor alone, because mounting is what writes the log
    // line.
    RefPointer<CVirtualFilesReaderZca> zca = reader(c.bytes, "pw");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, zca->getFileCount()) << c.what;
    EXPECT_EQ(-1, zca->findFile(WString("a"))) << c.what;
    EXPECT_EQ(nullptr, zca->openFileByIndex(0)) << c.what;
    // The log names the archive as given, backslash included, and ends with CR LF.
    EXPECT_EQ(log, "ERR: Damaged archive data\\assets.zca: " + c.problem + "\r\n") << c.what;
  }
  // An archive read whole says nothing.
  std::vector<uint8_t> whole = good;
  ::testing::internal::CaptureStdout();
  RefPointer<CVirtualFilesReaderZca> zca = reader(whole, "pw");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(2, zca->getFileCount());
}

TEST(CVirtualFilesReaderZca, OpenedEntriesOutliveTheArchive) {
  std::vector<uint8_t> bytes = archive({entry("a", "alpha")}, kPassword);
  RefPointer<IReadableFile> file;
  {
    RefPointer<CVirtualFilesReaderZca> zca = reader(bytes, kPassword);
    file = RefPointer<IReadableFile>::adopt(zca->openFile(WString("a")));
  }
  // The source bytes are zeroed after the reader is gone, so the read below must not depend on
  // them.
  bytes.assign(bytes.size(), 0);
  ASSERT_TRUE(file);
  EXPECT_EQ("alpha", readAll(file.get()));
}

TEST(CVirtualFilesReaderFactoryZca, RecognisesPathsAndContent) {
  // The factory is built with a null argument here.
  CVirtualFilesReaderFactoryZca factory(nullptr);
  for (const char* path : {"assets.zca", "a/b/ASSETS.ZCA", "x.Zca"})
    EXPECT_TRUE(factory.canReadPath(WString(path))) << path;
  for (const char* path : {"assets.zip", "zca", "a.zca/b", "assets.zcax", ""})
    EXPECT_FALSE(factory.canReadPath(WString(path))) << path;

  std::vector<uint8_t> bytes = archive({entry("a", "alpha")}, "pw");
  RefPointer<IReadableFile> file = memoryFile(bytes, "any.bin");
  // The test expects probing from position 7 to leave the file at position 0.
  file->seek(7);
  EXPECT_TRUE(factory.canReadFile(file.get()));
  EXPECT_EQ(0, file->getPosition());
  // Creating the reader from position 3 still finds the entry, so mounting does not depend on the
  // current position.
  file->seek(3);
  RefPointer<IVirtualFilesReader> zca =
      RefPointer<IVirtualFilesReader>::adopt(factory.createFromFile(file.get(), "pw"));
  ASSERT_TRUE(zca);
  EXPECT_EQ(1, zca->getFileCount());

  // A zip local-header signature under a .zca name must be refused, so content rather than the
  // name decides.
  std::vector<uint8_t> zip = {0x50, 0x4B, 0x03, 0x04, 0, 0, 0, 0};
  RefPointer<IReadableFile> other = memoryFile(zip, "other.zca");
  EXPECT_FALSE(factory.canReadFile(other.get()));
  EXPECT_FALSE(factory.canReadFile(nullptr));
  EXPECT_EQ(nullptr, factory.createFromFile(nullptr, "pw"));
}

}  // namespace
}  // namespace yvo
