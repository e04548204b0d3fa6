/*
 * Checks the zip archive reader on archives built in memory by buildZip and, where the zip tool is
 * installed, on archives that tool writes. A helper mounts CVirtualFilesReaderZip over a memory
 * file. The tests then list entries, look up names exactly and open them. Some tests patch
 * local-header fields at the support offsets to damage sizes, the method or the deflated stream.
 * Stored and deflated entries must read back exactly, and damage must give a null file with one
 * error line. Declared sizes are weighed against the archive before anything large is allocated.
 */
#include "engine/device/files/CVirtualFilesReaderZip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/device/files/ArchiveTestSupport.h"
#include "tests/support/ZipBuilder.h"

namespace yvo {
namespace {

using test::buildZip;
using test::LogCapture;
using test::memoryFile;
using test::narrow;
using test::readAll;
using test::ZipBuilderEntry;

// The default name uses a backslash; getArchivePath is expected to hand it back with a forward
// slash.
RefPointer<CVirtualFilesReaderZip> zipReader(std::vector<uint8_t>& bytes,
                                          const char* name = "packs\\test.zip") {
  RefPointer<IReadableFile> file = memoryFile(bytes, name);
  return RefPointer<CVirtualFilesReaderZip>::adopt(new CVirtualFilesReaderZip(file.get()));
}

// A failed open comes back as "<null>", so it compares as a string.
std::string openText(CVirtualFilesReaderZip* zip, const char* name) {
  RefPointer<IReadableFile> file = RefPointer<IReadableFile>::adopt(zip->openFile(WString(name)));
  if (!file) return "<null>";
  return readAll(file.get());
}

std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + " of some deflated text\n";
  return text;
}

TEST(CVirtualFilesReaderZip, ListsEntriesInKeyOrder) {
  // The entries are given out of key order. The third field set to true asks for deflate, as the
  // method 8 check below shows.
  std::vector<uint8_t> bytes = buildZip({{"b.txt", "B"}, {"a/c.txt", "C", true}, {"a.txt", "A"}});
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  EXPECT_EQ("zip", narrow(zip->getTypeName()));
  EXPECT_EQ("packs/test.zip", narrow(zip->getArchivePath()));
  ASSERT_EQ(3, zip->getFileCount());
  const char* keys[] = {"a.txt", "a/c.txt", "b.txt"};
  // The directory part runs up to and including the last slash, and is empty for top-level names.
  const char* folders[] = {"", "a/", ""};
  for (int i = 0; i < 3; ++i) {
    auto* e = static_cast<const ZipFileEntry*>(zip->getFileEntry(i));
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(keys[i], narrow(e->key));
    EXPECT_EQ(keys[i], narrow(e->fullName));
    EXPECT_EQ(folders[i], narrow(e->directory));
    EXPECT_EQ(i, zip->findFile(WString(keys[i])));
  }
  auto* c = static_cast<const ZipFileEntry*>(zip->getFileEntry(1));
  // Method 8 is deflate. uncompressedSize 1 is the single byte "C", and nameLength 7 counts the
  // characters of "a/c.txt".
  EXPECT_EQ(8, c->method);
  EXPECT_EQ(1u, c->uncompressedSize);
  EXPECT_EQ(7u, c->nameLength);
  EXPECT_EQ(nullptr, zip->getFileEntry(3));
  EXPECT_EQ("C", openText(zip.get(), "a/c.txt"));
}

TEST(CVirtualFilesReaderZip, StoredEntriesAreViewsAndDeflatedOnesExactMemoryFiles) {
  const std::string text = lines(500);
  std::vector<uint8_t> bytes =
      buildZip({{"empty.bin", ""}, {"stored.txt", "stored bytes"}, {"text.txt", text, true}});
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);

  RefPointer<IReadableFile> empty =
      RefPointer<IReadableFile>::adopt(zip->openFile(WString("empty.bin")));
  // An empty stored entry still opens, with size 0.
  ASSERT_TRUE(empty);
  EXPECT_EQ(0, empty->getSize());

  RefPointer<IReadableFile> stored =
      RefPointer<IReadableFile>::adopt(zip->openFile(WString("stored.txt")));
  ASSERT_TRUE(stored);
  EXPECT_EQ("stored.txt", narrow(stored->getFileName()));
  EXPECT_EQ("stored bytes", readAll(stored.get()));

  RefPointer<IReadableFile> deflated =
      RefPointer<IReadableFile>::adopt(zip->openFile(WString("text.txt")));
  ASSERT_TRUE(deflated);
  // The deflated entry's size must equal the text length exactly, not a rounded buffer.
  EXPECT_EQ(static_cast<int32_t>(text.size()), deflated->getSize());
  EXPECT_EQ("text.txt", narrow(deflated->getFileName()));
  EXPECT_EQ(text, readAll(deflated.get()));

  // An empty file deflated is a two-byte stream that inflates to nothing.
  std::vector<uint8_t> emptyDeflated = buildZip({{"none.txt", "", true}});
  RefPointer<CVirtualFilesReaderZip> zip2 = zipReader(emptyDeflated);
  RefPointer<IReadableFile> none =
      RefPointer<IReadableFile>::adopt(zip2->openFile(WString("none.txt")));
  ASSERT_TRUE(none);
  EXPECT_EQ(0, none->getSize());
}

TEST(CVirtualFilesReaderZip, LookupIsExact) {
  std::vector<uint8_t> bytes = buildZip({{"images/a.png", "png"}});
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  for (const char* name : {"images\\a.png", "IMAGES/a.png", "images/A.PNG", "/images/a.png",
                           "images/../images/a.png", "a.png", ""}) {
    EXPECT_EQ(-1, zip->findFile(WString(name))) << name;
    EXPECT_EQ("<null>", openText(zip.get(), name)) << name;
  }
  EXPECT_EQ("png", openText(zip.get(), "images/a.png"));
}

TEST(CVirtualFilesReaderZip, ArchiveWithoutEntries) {
  // Three ways to have nothing: no bytes at all, an end-of-central-directory signature ("PK" 5 6)
  // with its record cut short, and a well-formed archive with no entries.
  std::vector<std::vector<uint8_t>> inputs = {{}, {'P', 'K', 5, 6, 0, 0}, buildZip({})};
  for (std::vector<uint8_t>& bytes : inputs) {
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
    EXPECT_EQ(0, zip->getFileCount());
    EXPECT_EQ(-1, zip->findFile(WString("a")));
    EXPECT_EQ(nullptr, zip->getFileEntry(0));
    EXPECT_EQ(nullptr, zip->openFileByIndex(0));
  }
}

TEST(CVirtualFilesReaderZip, DataDescriptorsTakeTheirSizesFromTheCentralDirectory) {
  const std::string text = lines(300);
  // The fourth field asks for a data descriptor, so the local header may lack the sizes, and the
  // reader has to take them from the central directory.
  std::vector<uint8_t> bytes = buildZip({{"first.txt", text, true, true},
                                         {"second.bin", "stored after a descriptor", false, true},
                                         {"third.txt", "plain", false, false}});
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  ASSERT_EQ(3, zip->getFileCount());
  EXPECT_EQ(text, openText(zip.get(), "first.txt"));
  EXPECT_EQ("stored after a descriptor", openText(zip.get(), "second.bin"));
  EXPECT_EQ("plain", openText(zip.get(), "third.txt"));
}

TEST(CVirtualFilesReaderZip, DescriptorEntryWithoutCentralDirectoryEndsTheWalk) {
  // As the test name says, the false argument leaves out the central directory. The descriptor
  // entry then has no sizes to go by, so neither it nor anything after it is listed.
  std::vector<uint8_t> bytes =
      buildZip({{"kept.txt", "kept"}, {"lost.txt", "lost", true, true}, {"after.txt", "x"}}, false);
  // Capture starts before mounting, because the error comes from walking the headers.
  LogCapture log;
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  EXPECT_EQ(1u, log.errors().size());
  ASSERT_EQ(1, zip->getFileCount());
  EXPECT_EQ("kept", openText(zip.get(), "kept.txt"));
}

// Damaged deflated data opens as a failure with one log line, never as a file of garbage.
TEST(CVirtualFilesReaderZip, BadDeflatedDataFailsToOpen) {
  const std::string text = lines(200);
  const std::vector<uint8_t> good = buildZip({{"t.txt", text, true}});
  // Bytes 18 to 21 of the first local header hold the compressed size, little-endian.
  const uint32_t compressed = good[18] | (good[19] << 8) | (good[20] << 16) | (good[21] << 24);
  // The deflated stream starts after the fixed header and the 5 bytes of "t.txt".
  const size_t dataAt = test::kZipHeaderSize + 5;
  // More than 8 bytes are needed so that half a stream is still left, and so that the 6 patched
  // bytes fall inside it.
  ASSERT_GT(compressed, 8u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    // The archive keeps its length but the deflated stream stops halfway.
    std::vector<uint8_t> b = good;
    // Only the declared size shrinks, so the reader meets a stream that stops before its end.
    test::putLittleEndian(b, test::kZipHeaderCompressedSize, compressed / 2, 4);
    cases.push_back({"truncated stream", b});
  }
  {
    std::vector<uint8_t> b = good;
    // Six bytes of 0xFF replace the start of the deflated stream.
    test::putLittleEndian(b, dataAt, 0xFFFFFFFFu, 4);
    test::putLittleEndian(b, dataAt + 4, 0xFFFFu, 2);
    cases.push_back({"corrupt stream", b});
  }
  {
    // Inflates to fewer bytes than declared.
    std::vector<uint8_t> b = good;
    // Declared sizes one above and one below the real size must both fail, so the inflated length
    // has to match exactly.
    test::putLittleEndian(b, test::kZipHeaderUncompressedSize,
                          static_cast<uint32_t>(text.size() + 1), 4);
    cases.push_back({"declared size too large", b});
  }
  {
    std::vector<uint8_t> b = good;
    test::putLittleEndian(b, test::kZipHeaderUncompressedSize,
                          static_cast<uint32_t>(text.size() - 1), 4);
    cases.push_back({"declared size too small", b});
  }
  for (Case& c : cases) {
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(c.bytes);
    ASSERT_EQ(1, zip->getFileCount()) << c.what;
    // Capture starts after mounting, so only the error from opening is counted.
    LogCapture log;
    EXPECT_EQ("<null>", openText(zip.get(), "t.txt")) << c.what;
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(1u, errors.size()) << c.what;
    EXPECT_NE(std::string::npos, errors[0].find("t.txt")) << c.what;
  }
}

TEST(CVirtualFilesReaderZip, DeclaredSizesAreCheckedAgainstTheArchive) {
  const std::vector<uint8_t> good = buildZip({{"a.txt", "first"}, {"b.txt", lines(50), true}});
  {
    // The first entry's data would run past the end: it is not listed and the walk stops.
    std::vector<uint8_t> b = good;
    // 0xFFFFFFF0 is far beyond the length of this small archive.
    test::putLittleEndian(b, test::kZipHeaderCompressedSize, 0xFFFFFFF0u, 4);
    LogCapture log;
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(b);
    EXPECT_EQ(1u, log.errors().size());
    EXPECT_EQ(0, zip->getFileCount());
  }
  {
    // A tiny deflated entry that claims 2 GiB is refused before anything is allocated.
    std::vector<uint8_t> b = buildZip({{"bomb.txt", "abc", true}});
    // This claims INT32_MAX bytes from the few bytes that "abc" deflates to.
    test::putLittleEndian(b, test::kZipHeaderUncompressedSize, 0x7FFFFFFFu, 4);
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(b);
    ASSERT_EQ(1, zip->getFileCount());
    LogCapture log;
    EXPECT_EQ("<null>", openText(zip.get(), "bomb.txt"));
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Zip entry is larger than its data can inflate to: bomb.txt", errors[0]);
  }
  {
    // Highly compressible data within the deflate limit still opens.
    const std::string zeros(1 << 20, '\0');
    // 1 MiB of zeros deflates to a small fraction of its size, yet must still open and read back
    // exactly.
    std::vector<uint8_t> b = buildZip({{"zeros.bin", zeros, true}});
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(b);
    EXPECT_EQ(zeros, openText(zip.get(), "zeros.bin"));
  }
}

TEST(CVirtualFilesReaderZip, UnsupportedMethodIsLogged) {
  std::vector<uint8_t> bytes = buildZip({{"odd.bin", "data"}});
  // 12 is written as the method of the only local header.
  test::putLittleEndian(bytes, test::kZipHeaderMethod, 12, 2);
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  LogCapture log;
  EXPECT_EQ("<null>", openText(zip.get(), "odd.bin"));
  const std::vector<std::string> errors = log.errors();
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("File has unsupported compression method: odd.bin", errors[0]);
}

TEST(CVirtualFilesReaderZip, TruncatedArchiveKeepsTheEntriesBeforeTheCut) {
  // As in the descriptor test, false leaves out the central directory, so only the local headers
  // are walked.
  std::vector<uint8_t> bytes = buildZip({{"a.txt", "alpha"}, {"b.txt", "beta"}}, false);
  bytes.resize(bytes.size() - 8);  // cut inside the second header's name
  RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
  ASSERT_EQ(1, zip->getFileCount());
  EXPECT_EQ("alpha", openText(zip.get(), "a.txt"));
}

TEST(CVirtualFilesReaderZip, OpenedEntriesOutliveTheArchive) {
  std::vector<uint8_t> bytes = buildZip({{"s.txt", "stored"}, {"d.txt", lines(20), true}});
  RefPointer<IReadableFile> stored;
  RefPointer<IReadableFile> deflated;
  {
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
    stored = RefPointer<IReadableFile>::adopt(zip->openFile(WString("s.txt")));
    deflated = RefPointer<IReadableFile>::adopt(zip->openFile(WString("d.txt")));
  }
  // Both the stored entry and the deflated one stay readable after the reader that opened them is
  // released.
  ASSERT_TRUE(stored && deflated);
  EXPECT_EQ("stored", readAll(stored.get()));
  EXPECT_EQ(lines(20), readAll(deflated.get()));
}

TEST(CVirtualFilesReaderFactoryZip, RecognisesPathsAndContent) {
  CVirtualFilesReaderFactoryZip factory(nullptr);
  // Both .zip and .pk3 are accepted in any letter case.
  for (const char* path : {"a.zip", "A.ZIP", "maps/x.pk3", "x.PK3"})
    EXPECT_TRUE(factory.canReadPath(WString(path))) << path;
  // Only the final extension counts, so "a.zip/b" and the bare word "zip" are refused.
  for (const char* path : {"a.zca", "zip", "a.zip/b", "a.bin", ""})
    EXPECT_FALSE(factory.canReadPath(WString(path))) << path;

  std::vector<uint8_t> bytes = buildZip({{"a", "1"}});
  RefPointer<IReadableFile> file = memoryFile(bytes, "by-content.bin");
  EXPECT_TRUE(factory.canReadFile(file.get()));
  // The content is recognised despite the .bin name, and the password argument has no effect on a
  // zip.
  RefPointer<IVirtualFilesReader> zip =
      RefPointer<IVirtualFilesReader>::adopt(factory.createFromFile(file.get(), "ignored"));
  ASSERT_TRUE(zip);
  EXPECT_EQ(1, zip->getFileCount());

  // Bytes without a zip signature are refused even under a .zip name.
  std::vector<uint8_t> other = {'Z', 'C', 'A', 0};
  RefPointer<IReadableFile> notZip = memoryFile(other, "x.zip");
  EXPECT_FALSE(factory.canReadFile(notZip.get()));
  EXPECT_EQ(nullptr, factory.createFromFile(nullptr, nullptr));
}

// Archives written by the Debian zip tool: stored, deflated at its best level, streamed to a pipe
// (data descriptors), streamed with forced Zip64 (8-byte descriptor sizes, no directory offset),
// and read from standard input (Zip64 sizes in the local header's extra field).
TEST(CVirtualFilesReaderZip, ReadsArchivesOfTheZipTool) {
  // ASSERT fails the test outright when the zip tool is missing, rather than skipping it.
  ASSERT_EQ(0, std::system("zip -v > /dev/null 2>&1")) << "zip is needed (scripts/deps.sh)";
  test::TempFolder folder;
  const std::string text = lines(400);
  folder.write("src/images/a.txt", text);
  folder.write("src/b.txt", "bee");
  const std::string src = folder.str() + "/src";
  // In the commands, -0 stores and -9 deflates. Writing to "-" streams to a pipe, so sizes go into
  // data descriptors, and -fz forces Zip64. Reading "-" takes standard input as one entry named
  // "-". -X leaves out extra file attributes.
  const struct {
    const char* what;
    const char* command;
    bool descriptors;
    uint16_t method;  // of the text entry
    bool fromStdin;   // the text is the only entry, named "-"
  } kinds[] = {
      {"stored", "zip -q -0 -X ../out.zip images/a.txt b.txt", false, 0, false},
      {"deflated", "zip -q -9 -X ../out.zip images/a.txt b.txt", false, 8, false},
      {"streamed", "zip -q -X - images/a.txt b.txt | cat > ../out.zip", true, 8, false},
      {"streamed zip64", "zip -q -fz -X - images/a.txt b.txt | cat > ../out.zip", true, 8, false},
      {"stdin streamed", "cat images/a.txt | zip -q -X - - | cat > ../out.zip", true, 8, true},
      {"stdin to a file", "cat images/a.txt | zip -q -X ../out.zip -", false, 8, true},
  };
  for (const auto& kind : kinds) {
    // Entry names are relative to src. The old out.zip is removed first, because zip would
    // otherwise update it.
    const std::string command = "cd '" + src + "' && rm -f ../out.zip && " + kind.command;
    ASSERT_EQ(0, std::system(command.c_str())) << kind.what;
    std::ifstream in(folder.path() / "out.zip", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
    const char* textName = kind.fromStdin ? "-" : "images/a.txt";
    // Input from standard input gives the single entry "-"; every other kind has both files.
    ASSERT_EQ(kind.fromStdin ? 1 : 2, zip->getFileCount()) << kind.what;
    const int32_t index = zip->findFile(WString(textName));
    ASSERT_GE(index, 0) << kind.what;
    auto* entry = static_cast<const ZipFileEntry*>(zip->getFileEntry(index));
    // Flag value 8 is general-purpose bit 3, which marks an entry with a data descriptor.
    EXPECT_EQ(kind.descriptors, (entry->flags & 8) != 0) << kind.what;
    EXPECT_EQ(kind.method, entry->method) << kind.what;
    EXPECT_EQ(text, openText(zip.get(), textName)) << kind.what;
    if (!kind.fromStdin) {
      EXPECT_EQ("bee", openText(zip.get(), "b.txt")) << kind.what;
    }
  }
}

// Entries the zip tool enciphers with a password are refused with one log line, never served
// as their ciphertext.
TEST(CVirtualFilesReaderZip, EncryptedEntriesAreRefused) {
  ASSERT_EQ(0, std::system("zip -v > /dev/null 2>&1")) << "zip is needed (scripts/deps.sh)";
  test::TempFolder folder;
  folder.write("src/secret.txt", lines(40));
  folder.write("src/open.txt", "not enciphered");
  const std::string src = folder.str() + "/src";
  // Each pass runs once with stored entries and once with deflated ones.
  for (const char* level : {"-0", "-9"}) {
    // secret.txt is added with -P pw, then open.txt is added to the same archive without a
    // password.
    const std::string command = "cd '" + src + "' && rm -f ../out.zip && zip -q -X " + level +
                                " -P pw ../out.zip secret.txt && zip -q -X " + level +
                                " ../out.zip open.txt";
    ASSERT_EQ(0, std::system(command.c_str())) << level;
    std::ifstream in(folder.path() / "out.zip", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    RefPointer<CVirtualFilesReaderZip> zip = zipReader(bytes);
    ASSERT_EQ(2, zip->getFileCount()) << level;
    // The enciphered entry is listed, and the refusal comes only on open.
    EXPECT_GE(zip->findFile(WString("secret.txt")), 0) << level;
    LogCapture log;
    EXPECT_EQ("<null>", openText(zip.get(), "secret.txt")) << level;
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(1u, errors.size()) << level;
    EXPECT_EQ("Zip entry is encrypted: secret.txt", errors[0]) << level;
    // The entry without a password in the same archive still opens normally.
    EXPECT_EQ("not enciphered", openText(zip.get(), "open.txt")) << level;
  }
}

}  // namespace
}  // namespace yvo
