/*
 * Exercises the engine's file manager against a real temporary folder. A fixture writes a plain
 * folder, a password-protected zca archive and a zip, then makes that folder current. Each test
 * mounts some of them and checks which source answers a lookup. The expected order is disk
 * relative to the current folder first, then mounts in the order they were added, and only folder
 * mounts accept backslash paths. Other tests cover failed mounts and their logged errors,
 * unmounting, added archive factories, disk writes, unique names drawn from the engine's shared
 * random generator, memory-block wrappers, XML readers and writers, and folder overrides.
 */
#include "engine/device/files/CFilesManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/device/files/CVirtualFilesReaderZip.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"
#include "tests/support/ZipBuilder.h"
#include "tools/zca/ZcaWriter.h"

namespace yvo {
namespace {

using test::kPassword;
using test::LogCapture;
using test::narrow;
using test::readAll;
using test::TempFolder;
using test::wide;

// Builds a zca archive in memory from name/content pairs, copying each content string into a byte
// vector for the writer. A failed build fails the current test through EXPECT_TRUE, because ASSERT
// cannot return early from a function that returns a value; the bytes are still returned.
std::vector<uint8_t> zcaBytes(const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& password) {
  std::vector<ZcaWriterEntry> entries;
  for (const auto& f : files) entries.push_back({f.first, {f.second.begin(), f.second.end()}});
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(buildZcaArchive(password, entries, bytes));
  return bytes;
}

// A working folder with "assets/...", "assets.zca", a zip, and the current folder set to it.
class FilesManagerTree : public ::testing::Test {
 protected:
  // The scope gets tree.path() here, and members initialise in declaration order, so the tree
  // exists before it becomes current. Destruction runs in reverse: the manager goes first, then
  // the current folder is restored, then the tree is removed.
  FilesManagerTree() : scope(tree.path()) {}

  // Each source holds a file the others lack, and some names are shared, so a lookup's answer
  // shows which source won. images/a.png is in both the folder and the zca; shared.txt is in both
  // the zca and the zip.
  void SetUp() override {
    tree.write("assets/images/a.png", "folder a.png");
    tree.write("assets/only-folder.txt", "folder only");
    tree.write("assets.zca", zcaBytes({{"images/a.png", "zca a.png"},
                                       {"only-zca.txt", "zca only"},
                                       {"shared.txt", "zca shared"}},
                                      kPassword));
    tree.write("extra.pk3", test::buildZip({{"shared.txt", "zip shared", true},
                                            {"only-zip.txt", "zip only", false, true}}));
  }

  // Opens through the manager, adopts the returned reference and reads the whole file. A failed
  // open shows as the text <null>, so every expectation can compare plain strings.
  std::string openText(const char* path) {
    RefPointer<IReadableFile> file =
        RefPointer<IReadableFile>::adopt(manager->openReadFile(WString(path)));
    return file ? readAll(file.get()) : "<null>";
  }

  TempFolder tree;
  test::CurrentFolderScope scope;
  RefPointer<CFilesManager> manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
};

TEST_F(FilesManagerTree, LooksOnDiskThenInArchivesInMountOrder) {
  // The bare name assets has no extension, so it mounts as a folder. These three mounts fix the
  // lookup order checked below.
  ASSERT_TRUE(manager->mountArchive(WString("assets"), nullptr));
  ASSERT_TRUE(manager->mountArchive(WString("assets.zca"), kPassword));
  ASSERT_TRUE(manager->mountArchive(WString("extra.pk3"), nullptr));
  ASSERT_EQ(3, manager->getMountedCount());
  EXPECT_EQ("mount", narrow(manager->getMounted(0)->getTypeName()));
  EXPECT_EQ("zca", narrow(manager->getMounted(1)->getTypeName()));
  EXPECT_EQ("zip", narrow(manager->getMounted(2)->getTypeName()));
  // An index past the last mount gives null.
  EXPECT_EQ(nullptr, manager->getMounted(3));

  EXPECT_EQ("folder a.png", openText("images/a.png"));   // the folder before the zca
  EXPECT_EQ("folder a.png", openText("images\\a.png"));  // only the folder takes a backslash
  EXPECT_EQ("folder only", openText("only-folder.txt"));
  EXPECT_EQ("zca only", openText("only-zca.txt"));
  EXPECT_EQ("zca shared", openText("shared.txt"));  // the zca before the zip
  EXPECT_EQ("zip only", openText("only-zip.txt"));
  EXPECT_EQ("<null>", openText("nowhere.txt"));

  // A file on disk relative to the current folder beats every archive.
  tree.write("shared.txt", "disk shared");
  // images/a.png now exists on disk as well as in two mounts, and the disk copy must win.
  tree.write("images/a.png", "disk a.png");
  EXPECT_EQ("disk shared", openText("shared.txt"));
  EXPECT_EQ("disk a.png", openText("images/a.png"));

  // The flag decides whether mounts are searched. only-zip.txt lives only in the zip, so it is
  // found with true and missed with false. shared.txt now exists on disk, so it is found even with
  // false.
  EXPECT_TRUE(manager->hasFile(WString("only-zip.txt"), true));
  EXPECT_FALSE(manager->hasFile(WString("only-zip.txt"), false));
  EXPECT_TRUE(manager->hasFile(WString("shared.txt"), false));
  EXPECT_FALSE(manager->hasFile(WString("nowhere.txt"), true));
}

TEST_F(FilesManagerTree, BackslashPathsReachOnlyFolderMounts) {
  ASSERT_TRUE(manager->mountArchive(WString("assets.zca"), kPassword));
  // With only the zca mounted, the backslash form misses even though the slash form exists in it;
  // mounting the folder afterward makes the backslash form resolve.
  EXPECT_EQ("<null>", openText("images\\a.png"));
  EXPECT_EQ("zca a.png", openText("images/a.png"));
  ASSERT_TRUE(manager->mountArchive(WString("assets"), nullptr));
  EXPECT_EQ("folder a.png", openText("images\\a.png"));
}

TEST_F(FilesManagerTree, ArchivesAreRecognisedByPathThenByContent) {
  tree.write("upper.PK3", test::buildZip({{"u.txt", "upper"}}));
  tree.write("zipped.bin", test::buildZip({{"b.txt", "by content"}}));
  tree.write("packed.dat", zcaBytes({{"z.txt", "zca by content"}}, "pw"));
  // upper.PK3 is recognised by its extension despite the capitals. zipped.bin and packed.dat carry
  // no archive extension, so their kind can only come from their contents.
  ASSERT_TRUE(manager->mountArchive(WString("upper.PK3"), nullptr));
  ASSERT_TRUE(manager->mountArchive(WString("zipped.bin"), nullptr));
  ASSERT_TRUE(manager->mountArchive(WString("packed.dat"), "pw"));
  EXPECT_EQ("zip", narrow(manager->getMounted(0)->getTypeName()));
  EXPECT_EQ("zip", narrow(manager->getMounted(1)->getTypeName()));
  EXPECT_EQ("zca", narrow(manager->getMounted(2)->getTypeName()));
  EXPECT_EQ("upper", openText("u.txt"));
  EXPECT_EQ("by content", openText("b.txt"));
  EXPECT_EQ("zca by content", openText("z.txt"));
}

// Archives of the Debian zip tool take their place in the lookup order like any other.
TEST_F(FilesManagerTree, MountsArchivesOfTheZipToolInOrder) {
  // Fails early with a hint if the zip command is missing, since the archives below are made by
  // it.
  ASSERT_EQ(0, std::system("zip -v > /dev/null 2>&1")) << "zip is needed (scripts/deps.sh)";
  // A long repetitive entry, which the tool compresses, unlike stored.txt, which is written with
  // -0 and so stored uncompressed.
  tree.write("pack/levels/l1.xml", std::string(5000, 'l'));
  tree.write("pack/shared.txt", "tool shared");
  tree.write("pack/only-folder.txt", "tool only-folder");
  tree.write("pack/stored.txt", "s");
  // Streamed to a pipe, so its entries carry data descriptors; the other is stored in place.
  ASSERT_EQ(0, std::system("cd pack && zip -q -X - levels/l1.xml shared.txt only-folder.txt | "
                           "cat > ../streamed.pk3 && zip -q -X -0 ../plain.PK3 stored.txt"));
  // The tool's archives are mounted after the folder and the zca, so they answer only names those
  // two lack.
  ASSERT_TRUE(manager->mountArchive(WString("assets"), nullptr));
  ASSERT_TRUE(manager->mountArchive(WString("assets.zca"), kPassword));
  ASSERT_TRUE(manager->mountArchive(WString("streamed.pk3"), nullptr));
  ASSERT_TRUE(manager->mountArchive(WString("plain.PK3"), nullptr));
  EXPECT_EQ("zip", narrow(manager->getMounted(2)->getTypeName()));
  EXPECT_EQ("zip", narrow(manager->getMounted(3)->getTypeName()));

  EXPECT_EQ(std::string(5000, 'l'), openText("levels/l1.xml"));
  // Zip mounts refuse backslashes just as the zca does.
  EXPECT_EQ("<null>", openText("levels\\l1.xml"));
  EXPECT_EQ("s", openText("stored.txt"));
  EXPECT_EQ("folder only", openText("only-folder.txt"));  // the folder before the zip
  EXPECT_EQ("zca shared", openText("shared.txt"));        // the zca before the zip
  // The backslash form still resolves through the folder mount, even with zips mounted after it.
  EXPECT_EQ("folder a.png", openText("images\\a.png"));
  tree.write("levels/l1.xml", "disk");
  // A disk file written after mounting is seen at once and beats the streamed zip's copy.
  EXPECT_EQ("disk", openText("levels/l1.xml"));
}

TEST_F(FilesManagerTree, ArchiveInsideAMountedArchiveMounts) {
  const std::vector<uint8_t> inner = test::buildZip({{"deep.txt", "deep"}});
  tree.write("outer.zip", test::buildZip({{"inner.zip", std::string(inner.begin(), inner.end())}}));
  ASSERT_TRUE(manager->mountArchive(WString("outer.zip"), nullptr));
  // inner.zip is not on disk, so mounting it by this path has to find it through the outer archive
  // mounted above. The reader reports the path exactly as it was given.
  IVirtualFilesReader* mounted = manager->mountArchive(WString("inner.zip"), nullptr);
  ASSERT_TRUE(mounted);
  EXPECT_EQ("inner.zip", narrow(mounted->getArchivePath()));
  EXPECT_EQ("deep", openText("deep.txt"));
}

TEST_F(FilesManagerTree, UnmountableArchivesAreLoggedAndNotMounted) {
  tree.write("notes.txt", "just text");
  const struct {
    const char* path;
  } cases[] = {{"no/such/archive.zca"}, {"missing-folder"}, {"notes.txt"}, {"bogus.zip"}};
  // The cases are a missing zca, a missing folder, a text file and a zip name that does not exist.
  // Each must return null, log exactly one error naming the path as given, and leave the mount
  // list empty.
  for (const auto& c : cases) {
    // A fresh capture per case, so each case's error count starts at zero.
    LogCapture log;
    EXPECT_EQ(nullptr, manager->mountArchive(WString(c.path), nullptr)) << c.path;
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(1u, errors.size()) << c.path;
    EXPECT_EQ(std::string("Could not create archive for: ") + c.path, errors[0]);
  }
  EXPECT_EQ(0, manager->getMountedCount());

  std::vector<uint8_t> text = {'t', 'e', 'x', 't'};
  RefPointer<IReadableFile> file = test::memoryFile(text, "memory.txt");
  LogCapture log;
  // A memory file that is no archive logs one error with its file name. A null file returns null
  // without logging, which is why only one error is expected across both calls.
  EXPECT_EQ(nullptr, manager->mountArchiveFromFile(file.get(), nullptr));
  EXPECT_EQ(nullptr, manager->mountArchiveFromFile(nullptr, nullptr));
  const std::vector<std::string> errors = log.errors();
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Could not create archive for: memory.txt", errors[0]);
}

TEST_F(FilesManagerTree, ZcaWithAWrongPasswordMountsEmpty) {
  // A wrong password still mounts the zca, but it lists no files, so names found only in it stay
  // unreachable.
  IVirtualFilesReader* zca = manager->mountArchive(WString("assets.zca"), "not the password");
  ASSERT_TRUE(zca);
  EXPECT_EQ(0, zca->getFileCount());
  EXPECT_EQ("<null>", openText("only-zca.txt"));
}

TEST_F(FilesManagerTree, MountFromFileAndUnmount) {
  std::vector<uint8_t> bytes = test::buildZip({{"m.txt", "from memory"}});
  RefPointer<IReadableFile> file = test::memoryFile(bytes, "memory.zip");
  IVirtualFilesReader* first = manager->mountArchiveFromFile(file.get(), nullptr);
  // Mounts made from a file and from a path share one list: first is index 0 and second is index
  // 1.
  IVirtualFilesReader* second = manager->mountArchive(WString("assets"), nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ("from memory", openText("m.txt"));

  // Unmounting first moves the later mount down to index 0, and lookups no longer reach the memory
  // zip.
  manager->unmountArchive(first);
  ASSERT_EQ(1, manager->getMountedCount());
  EXPECT_EQ(second, manager->getMounted(0));
  EXPECT_EQ("<null>", openText("m.txt"));
  first->release();  // the list's reference passed to us

  // A reader that was never mounted is ignored by unmount, leaving the count unchanged.
  RefPointer<IVirtualFilesReader> stranger =
      RefPointer<IVirtualFilesReader>::adopt(new CVirtualFilesReaderZip(nullptr));
  manager->unmountArchive(stranger.get());
  EXPECT_EQ(1, manager->getMountedCount());
}

// A factory added later is tried after the built-in ones.
class CountingFactory : public IVirtualFilesReaderFactory {
 public:
  // Counts calls to canReadPath and refuses every file and path, so it never mounts anything. The
  // count shows whether the manager ever reached it.
  explicit CountingFactory(int* calls) : calls_(calls) {}
  bool canReadFile(IReadableFile*) override { return false; }
  bool canReadPath(const WString&) override {
    ++*calls_;
    return false;
  }
  IVirtualFilesReader* createFromFile(IReadableFile*, const char*) override { return nullptr; }
  IVirtualFilesReader* createFromPath(const WString&, const char*) override { return nullptr; }

 private:
  int* calls_;
};

TEST_F(FilesManagerTree, AddedFactoriesComeLast) {
  int calls = 0;
  manager->addArchiveFactory(new CountingFactory(&calls));
  // Adding null must not disturb the mounts that follow.
  manager->addArchiveFactory(nullptr);
  ASSERT_TRUE(manager->mountArchive(WString("assets.zca"), kPassword));
  // A built-in factory claimed assets.zca first, so the added factory was never asked.
  EXPECT_EQ(0, calls);
  LogCapture log;
  EXPECT_EQ(nullptr, manager->mountArchive(WString("nothing.here"), nullptr));
  // nothing.here matches no built-in factory, so the added one is asked once by path. The
  // LogCapture above absorbs the failure's error.
  EXPECT_EQ(1, calls);
}

TEST_F(FilesManagerTree, WritesRemovesAndRenamesDiskFiles) {
  RefPointer<IWritableFile> out =
      RefPointer<IWritableFile>::adopt(manager->openWriteFile(WString("out.txt"), false));
  ASSERT_TRUE(out);
  out->write("abc", 3);
  // Resetting the pointer releases the writer before the same file is opened again.
  out = nullptr;
  out = RefPointer<IWritableFile>::adopt(manager->openWriteFile(WString("out.txt"), true));
  out->write("def", 3);
  out = nullptr;
  EXPECT_EQ("abcdef", openText("out.txt"));
  // Opening a file inside a missing folder fails, because the folders are not created.
  EXPECT_EQ(nullptr, manager->openWriteFile(WString("no/such/folder/x.txt"), false));

  EXPECT_TRUE(manager->renameFile(WString("out.txt"), WString("moved.txt")));
  EXPECT_EQ("<null>", openText("out.txt"));
  EXPECT_EQ("abcdef", openText("moved.txt"));
  EXPECT_TRUE(manager->removeFile(WString("moved.txt")));
  // Removing or renaming a file that no longer exists reports false.
  EXPECT_FALSE(manager->removeFile(WString("moved.txt")));
  EXPECT_FALSE(manager->renameFile(WString("moved.txt"), WString("again.txt")));
}

TEST_F(FilesManagerTree, UniqueNamesAreSixDigits) {
  // Each of 50 names must be the prefix plus exactly six digits and never img999999. Each must
  // also be absent from the folder, and it is then written, so later draws have to avoid it.
  for (int i = 0; i < 50; ++i) {
    const std::string name = narrow(manager->makeUniqueFileName(WString("."), WString("img")));
    ASSERT_EQ(9u, name.size()) << name;
    EXPECT_EQ("img", name.substr(0, 3));
    for (char c : name.substr(3)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << name;
    EXPECT_NE("img999999", name);
    EXPECT_FALSE(manager->hasFile(WString(("./" + name).c_str()), false));
    tree.write(name, "taken");
  }
}

// The twister's first output after a seed is the tempered seed word, so a seed can be picked
// whose first draw is 999999: the name wraps to six zeros, and once that name is taken the next
// draw is used.
uint32_t untemper(uint32_t y) {
  // Undoes the tempering steps in reverse order. The right shift by 18 is its own inverse, because
  // the shifted bits cannot reach the bits it changed.
  y ^= y >> 18;
  // The masked left shift by 15 also cancels itself: applying it a second time pushes the masked
  // bits past bit 31.
  y ^= (y << 15) & 0xEFC60000u;
  uint32_t x = y;
  // The shift by 7 is shorter, so the value is rebuilt by iteration. The low seven bits start out
  // correct, and each pass extends the correct run by seven, so four passes cover all 32 bits.
  for (int i = 0; i < 4; ++i) x = y ^ ((x << 7) & 0x9D2C5680u);
  y = x;
  // Xoring the shifts by 11 and 22 together inverts a single right shift by 11 in a 32-bit word.
  y ^= y >> 11;
  y ^= y >> 22;
  return y;
}

TEST_F(FilesManagerTree, UniqueNamesWrapAtTheTopDrawAndSkipTakenNames) {
  // The generator is engine-wide, so the test reseeds it and restores the default seed at the end,
  // leaving later tests their usual sequence.
  CRandom* random = CEngineServices::getInstance()->getRandom();
  random->seed(untemper(999999));
  // Confirms the chosen seed really yields 999999 as the first twister draw.
  ASSERT_EQ(999999u, random->nextTwister());

  random->seed(untemper(999999));
  // A draw of 999999 yields img000000 rather than img999999, which matches the earlier test never
  // seeing img999999.
  EXPECT_EQ("img000000", narrow(manager->makeUniqueFileName(WString("."), WString("img"))));

  tree.write("img000000", "taken");
  random->seed(untemper(999999));
  // With img000000 taken, the same seed must move on to its next draw and still produce nine
  // characters.
  const std::string next = narrow(manager->makeUniqueFileName(WString("."), WString("img")));
  EXPECT_NE("img000000", next);
  EXPECT_EQ(9u, next.size());
  random->seed(CRandom::kDefaultSeed);
}

TEST(CFilesManager, WrapsMemoryBlocks) {
  RefPointer<CFilesManager> manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  // A null block gives no file from either wrapper, whatever size is passed.
  EXPECT_EQ(nullptr, manager->wrapMemoryBlock(nullptr, 4, WString("x"), false));
  EXPECT_EQ(nullptr, manager->wrapMemoryBlockWritable(nullptr, 4, WString("x"), false));

  // Passing true hands this new[] block to the file, so the test never deletes it.
  uint8_t* owned = new uint8_t[5]{'h', 'e', 'l', 'l', 'o'};
  RefPointer<IReadableFile> file =
      RefPointer<IReadableFile>::adopt(manager->wrapMemoryBlock(owned, 5, WString("m"), true));
  ASSERT_TRUE(file);
  EXPECT_EQ("m", narrow(file->getFileName()));
  EXPECT_EQ("hello", readAll(file.get()));

  char block[4] = {};
  RefPointer<IWritableFile> out = RefPointer<IWritableFile>::adopt(
      manager->wrapMemoryBlockWritable(block, 4, WString("w"), false));
  ASSERT_TRUE(out);
  // Six bytes written into a four-byte block stop at its end, and the write reports 4.
  EXPECT_EQ(4, out->write("abcdef", 6));
  EXPECT_EQ(std::string("abcd"), std::string(block, 4));
}

TEST_F(FilesManagerTree, MakesXmlReadersAndWriters) {
  ASSERT_TRUE(manager->mountArchive(WString("assets.zca"), kPassword));
  {
    RefPointer<IXmlStreamWriter> writer =
        RefPointer<IXmlStreamWriter>::adopt(manager->openXmlWriterAt(WString("doc.xml")));
    ASSERT_TRUE(writer);
    writer->emitPrologue();
    writer->openTagWithPairs(u"root", true, u"v", u"1");
  }
  RefPointer<IXmlStreamReader> reader =
      RefPointer<IXmlStreamReader>::adopt(manager->openXmlReaderAt(WString("doc.xml")));
  ASSERT_TRUE(reader);
  bool sawRoot = false;
  // The loop passes over the prologue and any other nodes, checking only elements.
  while (reader->readNext()) {
    if (reader->nodeKind() == XmlNodeKind::Element) {
      EXPECT_EQ("root", narrow(reader->tagName()));
      EXPECT_EQ("1", narrow(reader->attributeText(WString("v"))));
      sawRoot = true;
    }
  }
  EXPECT_TRUE(sawRoot);

  EXPECT_EQ(nullptr, manager->openXmlReaderAt(WString("missing.xml")));
  // A missing file or a null stream gives no reader, and a path inside a missing folder gives no
  // writer.
  EXPECT_EQ(nullptr, manager->openXmlReader(nullptr));
  EXPECT_EQ(nullptr, manager->openXmlWriterAt(WString("no/such/folder/doc.xml")));
  // A writer over no file is still made, and writes nothing.
  RefPointer<IXmlStreamWriter> idle =
      RefPointer<IXmlStreamWriter>::adopt(manager->openXmlWriter(nullptr));
  ASSERT_TRUE(idle);
  idle->emitPrologue();

  // XML inside an archive is read the same way.
  tree.write("inside.zip", test::buildZip({{"cfg/a.xml", "<a x=\"7\"/>", true}}));
  ASSERT_TRUE(manager->mountArchive(WString("inside.zip"), nullptr));
  RefPointer<IXmlStreamReader> inside =
      RefPointer<IXmlStreamReader>::adopt(manager->openXmlReaderAt(WString("cfg/a.xml")));
  ASSERT_TRUE(inside);
  ASSERT_TRUE(inside->readNext());
  // The first node read is the a element, and its x attribute is converted from text to the
  // integer 7.
  EXPECT_EQ(7, inside->attributeInt(WString("x"), 0));
}

TEST(CFilesManager, FolderGettersReturnTheirOverrides) {
  RefPointer<CFilesManager> manager = RefPointer<CFilesManager>::adopt(new CFilesManager());
  // A fresh manager reports all three folders empty, and each setter's value comes back unchanged
  // from its getter.
  EXPECT_TRUE(manager->getUserDataDir().empty());
  EXPECT_TRUE(manager->getCommonDataDir().empty());
  EXPECT_TRUE(manager->getCacheDir().empty());
  manager->setUserDataDir(WString("u"));
  manager->setCommonDataDir(WString("c"));
  manager->setCacheDir(WString("k"));
  EXPECT_EQ("u", narrow(manager->getUserDataDir()));
  EXPECT_EQ("c", narrow(manager->getCommonDataDir()));
  EXPECT_EQ("k", narrow(manager->getCacheDir()));
}

}  // namespace
}  // namespace yvo
