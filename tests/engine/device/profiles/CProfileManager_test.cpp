/*
 * Exercises CProfileManager, which holds a shared (common) profile, a machine-wide global profile,
 * an ordered list of named players with at most one active, and defaults for the shared profile
 * and for players. The fixture points a CFilesManager at a temporary user folder and a common
 * folder. Players and the shared profile go to user/profile.dat as UTF-16LE XML, and the global
 * profile goes to common/profile.dat. The tests cover saves that fail through short writes, failed
 * flushes (via the platform sync hook) or missing folders, each reporting one log line and leaving
 * no profile.dat.tmp. They also cover damaged files read up to their first flaw with a copy kept
 * aside, and a key pass applied by a subclass that sets keyText_.
 */
#include "engine/device/profiles/CProfileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/foundation/CPropertyBag.h"
#include "platform/File.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace yvo {
namespace {

using test::LogCapture;
using test::TempFolder;
using test::wide;

std::string fileBytes(const std::filesystem::path& path) {
  // Opened in binary mode so the UTF-16 bytes come back unchanged; a missing file reads as an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ASCII text as UTF-16LE with its byte-order mark, as the engine's XML writer stores it.
std::string utf16(const std::string& text) {
  // Each ASCII character becomes its byte followed by a zero high byte: "<a>" gives FF FE 3C 00 61
  // 00 3E 00.
  std::string out("\xFF\xFE", 2);
  for (char c : text) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// The low bytes of a UTF-16LE file after its mark; the files in these tests are ASCII.
std::string asciiOf(const std::string& bytes) {
  std::string out;
  // Starts after the two mark bytes and keeps every even byte; the i + 1 bound drops an odd
  // trailing byte. FF FE 3C 00 61 00 gives "<a".
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) out.push_back(bytes[i]);
  return out;
}

class ProfileManagerTest : public ::testing::Test {
 protected:
  ProfileManagerTest() {
    // Both folders exist before any save; tests that need a missing folder point the files manager
    // elsewhere.
    std::filesystem::create_directories(userDir());
    std::filesystem::create_directories(commonDir());
    files->setUserDataDir(wide(userDir().string()));
    files->setCommonDataDir(wide(commonDir().string()));
  }

  std::filesystem::path userDir() const { return root.path() / "user"; }
  std::filesystem::path commonDir() const { return root.path() / "common"; }
  std::filesystem::path userFile() const { return userDir() / "profile.dat"; }
  std::filesystem::path commonFile() const { return commonDir() / "profile.dat"; }

  // Every manager made here shares the fixture's files manager and settings bag, so a second
  // manager reads what the first one wrote.
  RefPointer<CProfileManager> newManager() {
    return RefPointer<CProfileManager>::adopt(new CProfileManager(files.get(), settings.get()));
  }

  // The game's defaults, as it sets them before loading.
  static void fillGameDefaults(CProfileManager& m) {
    // Common defaults show up in the shared profile, and player defaults in each player (see the
    // tests below).
    m.getCommonDefaults()->addBool("VSync", true);
    m.getCommonDefaults()->addInt("AntiAlias", 0);
    m.getCommonDefaults()->addInt("VideoDriver", 2);
    m.getPlayerDefaults()->addInt("LevelIndex", 1);
    m.getPlayerDefaults()->addFloat("SoundVolume", 50.0f);
    m.getPlayerDefaults()->addBool("SoundOn", true);
  }

  static std::vector<std::string> names(const CProfileManager& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.getProfileCount(); ++i) {
      // Collects names in list order, which is the order the save writes players in.
      out.push_back(test::narrow(m.getProfile(i)->getName()));
    }
    return out;
  }

  // The temporary folder is declared first, so it exists before the members below are built.
  TempFolder root;
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CPropertyBag> settings = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  // newManager reads files and settings, which are declared above and so initialized first. It
  // runs before the constructor body sets the data folders.
  RefPointer<CProfileManager> manager = newManager();
};

TEST_F(ProfileManagerTest, WithoutFilesOnlyTheSharedProfileGetsItsDefaults) {
  fillGameDefaults(*manager);
  // With no files both loads report false, yet loadAll still returns true: a first start is not a
  // failure.
  EXPECT_FALSE(manager->loadUserProfiles());
  EXPECT_FALSE(manager->loadCommonProfile());
  EXPECT_TRUE(manager->loadAll());

  EXPECT_EQ(manager->getProfileCount(), 0);
  EXPECT_EQ(manager->getActiveProfile(), nullptr);
  const CProfile* common = manager->getCommonProfile();
  const CProfile* defaults = manager->getCommonDefaults();
  ASSERT_EQ(common->getCount(), defaults->getCount());
  for (uint32_t i = 0; i < common->getCount(); ++i) {
    EXPECT_EQ(common->getEntry(i).name, defaults->getEntry(i).name);
    // The shared profile holds the common defaults in the same order, with the same names and
    // values.
    EXPECT_EQ(common->getEntry(i).value.get(), defaults->getEntry(i).value.get());
  }
  EXPECT_EQ(common->getInt("VideoDriver"), 2);
  // The machine-wide profile receives no defaults.
  EXPECT_EQ(manager->getGlobalProfile()->getCount(), 0u);
}

TEST_F(ProfileManagerTest, AddFindAndSelectPlayers) {
  fillGameDefaults(*manager);
  EXPECT_TRUE(manager->addProfile(u"Ann"));
  // "Ann" and "ann" are two players, but a second "Ann" is refused.
  EXPECT_TRUE(manager->addProfile(u"ann"));  // names are case-sensitive
  EXPECT_FALSE(manager->addProfile(u"Ann"));
  // A nameless player could never be read back from the file.
  EXPECT_FALSE(manager->addProfile(u""));
  EXPECT_EQ(names(*manager), (std::vector<std::string>{"Ann", "ann"}));

  CProfile* ann = manager->findProfile(u"Ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann, manager->getProfile(0));
  EXPECT_EQ(manager->findProfile(u"ANN"), nullptr);
  EXPECT_EQ(ann->getInt("LevelIndex"), 1);
  EXPECT_EQ(ann->getFloat("SoundVolume"), 50.0f);
  // Each player points back to the manager that made it.
  EXPECT_EQ(ann->getManager(), manager.get());

  // Adding neither selects nor saves.
  EXPECT_EQ(manager->getActiveProfile(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(userFile()));

  // With two players only 0 and 1 are valid; -1, 2 and 100 give null and cannot be selected.
  for (int32_t index : {-1, 2, 100}) {
    EXPECT_EQ(manager->getProfile(index), nullptr);
    EXPECT_FALSE(manager->setActiveProfile(index));
  }
  EXPECT_EQ(manager->getActiveProfile(), nullptr);
  EXPECT_TRUE(manager->setActiveProfile(1));
  EXPECT_EQ(manager->getActiveProfile(), manager->getProfile(1));
  // A refused selection keeps the player chosen before.
  EXPECT_FALSE(manager->setActiveProfile(2));
  EXPECT_EQ(manager->getActiveProfile(), manager->getProfile(1));
}

TEST_F(ProfileManagerTest, RemovingAnyPlayerLeavesNoneActive) {
  struct Case {
    int32_t removed;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {1, {"A", "C"}},  // the active one
      {0, {"B", "C"}},
      {2, {"A", "B"}},
  };
  for (const Case& c : cases) {
    RefPointer<CProfileManager> m = newManager();
    for (const char16_t* name : {u"A", u"B", u"C"}) m->addProfile(name);
    ASSERT_TRUE(m->setActiveProfile(1));
    // Whichever index is removed, the active player is cleared, not moved to another player.
    m->removeProfile(c.removed);
    EXPECT_EQ(m->getActiveProfile(), nullptr) << c.removed;
    EXPECT_EQ(names(*m), c.left) << c.removed;
  }

  for (const char16_t* name : {u"A", u"B"}) manager->addProfile(name);
  ASSERT_TRUE(manager->setActiveProfile(0));
  // Out-of-range removals are ignored: the list and the active player stay as they were.
  manager->removeProfile(-1);
  manager->removeProfile(2);
  EXPECT_EQ(names(*manager), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(manager->getActiveProfile(), manager->getProfile(0));
}

TEST_F(ProfileManagerTest, SaveWritesTheSharedProfileThenPlayersInOrderWithOnlyTheActiveMarked) {
  // Without defaults the shared profile holds only this one entry, so the expected text stays
  // short.
  manager->getCommonProfile()->addInt("VideoDriver", 3);
  for (const char16_t* name : {u"Ann", u"Bob", u"Cy"}) manager->addProfile(name);
  manager->getProfile(1)->addInt("LevelIndex", 5);
  ASSERT_TRUE(manager->setActiveProfile(1));
  ASSERT_TRUE(manager->saveUserProfiles());

  const std::string bytes = fileBytes(userFile());
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The shared profile comes first, then the players in list order. Only the active player carries
  // Active="true", a player with no values still gets an empty Parameters element, and lines end
  // in CRLF with tab indentation.
  EXPECT_EQ(asciiOf(bytes),
            "<?xml version=\"1.0\"?>\r\n"
            "<Profiles>\r\n"
            "\t<CommonProfile>\r\n"
            "\t\t<Parameters>\r\n"
            "\t\t\t<int Name=\"VideoDriver\" Value=\"3\" />\r\n"
            "\t\t</Parameters>\r\n"
            "\t</CommonProfile>\r\n"
            "\t<Profile Name=\"Ann\">\r\n"
            "\t\t<Parameters>\r\n"
            "\t\t</Parameters>\r\n"
            "\t</Profile>\r\n"
            "\t<Profile Name=\"Bob\" Active=\"true\">\r\n"
            "\t\t<Parameters>\r\n"
            "\t\t\t<int Name=\"LevelIndex\" Value=\"5\" />\r\n"
            "\t\t</Parameters>\r\n"
            "\t</Profile>\r\n"
            "\t<Profile Name=\"Cy\">\r\n"
            "\t\t<Parameters>\r\n"
            "\t\t</Parameters>\r\n"
            "\t</Profile>\r\n"
            "</Profiles>\r\n");
  // A players' save leaves the common folder alone and leaves no temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(commonFile()));
  EXPECT_FALSE(std::filesystem::exists(userDir() / "profile.dat.tmp"));
}

TEST_F(ProfileManagerTest, SavedProfilesLoadBackIntoANewManager) {
  fillGameDefaults(*manager);
  manager->loadAll();
  manager->getCommonProfile()->setInt("VideoDriver", 3);
  // A name holding a quote, '&', '<', '>', an apostrophe, é and a CJK character checks that
  // escaping on write and decoding on read agree.
  const WString odd(u"Ann \"&<>' \u00E9\u4E2D");
  ASSERT_TRUE(manager->addProfile(odd));
  ASSERT_TRUE(manager->addProfile(u"Bob"));
  manager->getProfile(0)->setFloat("SoundVolume", 12.5f);
  manager->getProfile(0)->addString("ShownTutorialIntro", "a;b & <c>");
  manager->getProfile(1)->setInt("LevelIndex", 7);
  ASSERT_TRUE(manager->setActiveProfile(0));
  ASSERT_TRUE(manager->saveUserProfiles());
  // The global profile is saved on its own, into the common folder.
  manager->getGlobalProfile()->addInt("Installs", 4);
  ASSERT_TRUE(manager->saveCommonProfile());

  RefPointer<CProfileManager> again = newManager();
  fillGameDefaults(*again);
  EXPECT_TRUE(again->loadAll());
  ASSERT_EQ(again->getProfileCount(), 2);
  EXPECT_EQ(again->getProfile(0)->getName(), odd);
  EXPECT_EQ(again->getProfile(1)->getName(), u"Bob");
  EXPECT_EQ(again->getActiveProfile(), again->getProfile(0));
  EXPECT_EQ(again->getProfile(0)->getFloat("SoundVolume"), 12.5f);
  EXPECT_EQ(again->getProfile(0)->getString("ShownTutorialIntro"), "a;b & <c>");
  // Ann never set LevelIndex, so she reads the player default of 1.
  EXPECT_EQ(again->getProfile(0)->getInt("LevelIndex"), 1);
  EXPECT_EQ(again->getProfile(1)->getInt("LevelIndex"), 7);
  EXPECT_EQ(again->getCommonProfile()->getInt("VideoDriver"), 3);
  EXPECT_TRUE(again->getCommonProfile()->getBool("VSync"));
  EXPECT_EQ(again->getGlobalProfile()->getInt("Installs"), 4);
  // The global profile holds only Installs: loading gives it no defaults either.
  EXPECT_EQ(again->getGlobalProfile()->getCount(), 1u);
}

TEST_F(ProfileManagerTest, APlayerSavedWithoutSomeKeysGetsThemWhenLoaded) {
  // An older game wrote players before some keys existed: only one of them is in the file.
  manager->getPlayerDefaults()->addInt("LevelIndex", 1);
  ASSERT_TRUE(manager->addProfile(u"Ann"));
  manager->getProfile(0)->setInt("LevelIndex", 4);
  ASSERT_TRUE(manager->saveUserProfiles());

  RefPointer<CProfileManager> again = newManager();
  fillGameDefaults(*again);
  EXPECT_TRUE(again->loadAll());
  ASSERT_EQ(again->getProfileCount(), 1);
  const CProfile* ann = again->getProfile(0);
  EXPECT_EQ(ann->getInt("LevelIndex"), 4);
  EXPECT_EQ(ann->getFloat("SoundVolume"), 50.0f);
  EXPECT_TRUE(ann->getBool("SoundOn"));
  // The entry count equals the defaults' count, so the key read from the file replaced the default
  // instead of being added beside it.
  EXPECT_EQ(ann->getCount(), again->getPlayerDefaults()->getCount());
}

TEST_F(ProfileManagerTest, LoadingSkipsDuplicateAndNamelessPlayersAndMarksOnlyExactActive) {
  root.write("user/profile.dat",
             utf16("<?xml version=\"1.0\"?>\r\n<Profiles>\r\n"
                   "<CommonProfile><Parameters><int Name=\"VideoDriver\" Value=\"1\" />"
                   "</Parameters></CommonProfile>\r\n"
                   "<Profile Name=\"Ann\" Active=\"True\"><Parameters>"
                   "<float Name=\"SoundVolume\" Value=\"20.000000\" /></Parameters></Profile>\r\n"
                   "<Profile Name=\"Ann\" Active=\"true\"><Parameters>"
                   "<float Name=\"SoundVolume\" Value=\"99.000000\" /></Parameters></Profile>\r\n"
                   "<Profile Name=\"\" Active=\"true\"><Parameters>"
                   "<int Name=\"LevelIndex\" Value=\"8\" /></Parameters></Profile>\r\n"
                   "<Profile Active=\"true\"><Parameters /></Profile>\r\n"
                   "<Profile Name=\"Bob\" Active=\"1\"><Parameters>"
                   "<int Name=\"LevelIndex\" Value=\"3\" /></Parameters></Profile>\r\n"
                   "<Profile Name=\"Cy\" Active=\" true\"></Profile>\r\n"
                   "<Profile Name=\"Dee\"><Parameters>"
                   "<int Name=\"LevelIndex\" Value=\"6\" /></Parameters></Profile>\r\n"
                   "</Profiles>\r\n"
                   "<Profile Name=\"Late\" />\r\n"));
  fillGameDefaults(*manager);
  EXPECT_TRUE(manager->loadAll());

  EXPECT_EQ(names(*manager), (std::vector<std::string>{"Ann", "Bob", "Cy", "Dee"}));
  EXPECT_EQ(manager->getActiveProfile(), nullptr);
  const CProfile* ann = manager->getProfile(0);
  // The values of the first Ann are kept, and the second Ann's 99 is ignored.
  EXPECT_EQ(ann->getFloat("SoundVolume"), 20.0f);  // the first of the two
  EXPECT_EQ(ann->getInt("LevelIndex"), 1);         // missing: the default
  EXPECT_EQ(manager->getProfile(1)->getInt("LevelIndex"), 3);
  EXPECT_EQ(manager->getProfile(1)->getFloat("SoundVolume"), 50.0f);
  // A player without values gets the defaults and leaves the next player's values alone.
  EXPECT_EQ(manager->getProfile(2)->getInt("LevelIndex"), 1);
  EXPECT_EQ(manager->getProfile(3)->getInt("LevelIndex"), 6);
  EXPECT_EQ(manager->getCommonProfile()->getInt("VideoDriver"), 1);
  EXPECT_EQ(manager->getCommonProfile()->getInt("AntiAlias"), 0);
  EXPECT_TRUE(manager->getCommonProfile()->getBool("VSync"));
}

TEST_F(ProfileManagerTest, ExactlyTrueMakesAPlayerActive) {
  root.write("user/profile.dat",
             utf16("<Profiles><Profile Name=\"Ann\"><Parameters /></Profile>"
                   "<Profile Name=\"Bob\" Active=\"true\"><Parameters /></Profile></Profiles>"));
  manager->loadAll();
  EXPECT_EQ(manager->getActiveProfile(), manager->findProfile(u"Bob"));
}

TEST_F(ProfileManagerTest, EachProfileSavesTheFileThatHoldsIt) {
  manager->addProfile(u"Ann");
  manager->getGlobalProfile()->addInt("Installs", 1);

  // Defaults belong to no file, so saving them is refused and writes nothing.
  EXPECT_FALSE(manager->getCommonDefaults()->save());
  EXPECT_FALSE(manager->getPlayerDefaults()->save());
  EXPECT_FALSE(manager->saveProfileFile(nullptr));
  // A profile made with this manager but never added to its list has no file to go to.
  CProfile stranger(manager.get(), u"Stranger");
  EXPECT_FALSE(stranger.save());
  EXPECT_FALSE(std::filesystem::exists(userFile()));
  EXPECT_FALSE(std::filesystem::exists(commonFile()));

  // A player's save writes the user file, which also holds the shared profile.
  EXPECT_TRUE(manager->getProfile(0)->save());
  EXPECT_TRUE(std::filesystem::exists(userFile()));
  EXPECT_FALSE(std::filesystem::exists(commonFile()));
  // The file is removed so that the next check proves the shared profile's save writes it anew.
  std::filesystem::remove(userFile());

  EXPECT_TRUE(manager->getCommonProfile()->save());
  EXPECT_TRUE(std::filesystem::exists(userFile()));
  EXPECT_FALSE(std::filesystem::exists(commonFile()));

  // The global profile's save writes the common file, holding only a GlobalProfile element.
  EXPECT_TRUE(manager->getGlobalProfile()->save());
  const std::string common = asciiOf(fileBytes(commonFile()));
  EXPECT_EQ(common,
            "<?xml version=\"1.0\"?>\r\n"
            "<Profiles>\r\n"
            "\t<GlobalProfile>\r\n"
            "\t\t<Parameters>\r\n"
            "\t\t\t<int Name=\"Installs\" Value=\"1\" />\r\n"
            "\t\t</Parameters>\r\n"
            "\t</GlobalProfile>\r\n"
            "</Profiles>\r\n");
}

TEST_F(ProfileManagerTest, ARemovedOrOrphanedProfileSavesNothing) {
  manager->addProfile(u"Ann");
  // retain adds a reference, so the profile outlives its removal and later its manager.
  RefPointer<CProfile> kept = RefPointer<CProfile>::retain(manager->getProfile(0));
  manager->removeProfile(0);
  EXPECT_FALSE(kept->save());
  EXPECT_FALSE(std::filesystem::exists(userFile()));

  manager->addProfile(u"Bob");
  RefPointer<CProfile> orphan = RefPointer<CProfile>::retain(manager->getProfile(0));
  // Dropping the fixture's reference destroys the manager, and the profile's back pointer reads
  // null afterwards.
  manager = nullptr;
  EXPECT_EQ(orphan->getManager(), nullptr);
  EXPECT_FALSE(orphan->save());
  EXPECT_FALSE(std::filesystem::exists(userFile()));
}

// Passes writes to the disk until a budget of bytes is spent; past it a write either reports
// the shortfall or, like a full disk seen only at close, claims it all.
class BudgetFile : public IWritableFile {
 public:
  // adopt takes over the reference returned by the inner open, so this wrapper holds it.
  BudgetFile(IWritableFile* inner, int32_t budget, bool honest)
      : inner_(RefPointer<IWritableFile>::adopt(inner)), budget_(budget), honest_(honest) {}
  int32_t write(const void* buffer, int32_t count) override {
    // taken is the smaller of count and budget: with a budget of 40, a 100-byte write passes 40
    // and every later write passes 0.
    const int32_t taken = count < budget_ ? count : budget_;
    budget_ -= taken;
    inner_->write(buffer, taken);
    // An honest file reports the short count. A dishonest one reports the full count, which hides
    // the loss from the caller.
    return honest_ ? taken : count;
  }
  // Seeking, the position and the name pass straight through; only writes are limited.
  bool seek(int32_t offset, bool relative) override { return inner_->seek(offset, relative); }
  int32_t getPosition() const override { return inner_->getPosition(); }
  const WString& getFileName() const override { return inner_->getFileName(); }

 private:
  RefPointer<IWritableFile> inner_;
  // The bytes still allowed. It falls by what each write takes and does not go below zero from a
  // start at or above zero.
  int32_t budget_;
  bool honest_;
};

class BudgetFilesManager : public CFilesManager {
 public:
  IWritableFile* openWriteFile(const WString& path, bool append) override {
    IWritableFile* file = CFilesManager::openWriteFile(path, append);
    // A failed open passes its null through, and a negative budget leaves the file unwrapped.
    if (!file || budget < 0) return file;
    return new BudgetFile(file, budget, honest);
  }
  // -1 turns the limit off; the test sets a budget before each save it wants to fail.
  int32_t budget = -1;
  bool honest = true;
};

TEST_F(ProfileManagerTest, AFailedSaveKeepsThePreviousFileAndReportsIt) {
  auto budgetFiles = RefPointer<BudgetFilesManager>::adopt(new BudgetFilesManager());
  budgetFiles->setUserDataDir(wide(userDir().string()));
  budgetFiles->setCommonDataDir(wide(commonDir().string()));
  // This manager is built without a settings bag.
  RefPointer<CProfileManager> m =
      RefPointer<CProfileManager>::adopt(new CProfileManager(budgetFiles.get(), nullptr));
  m->addProfile(u"Ann");
  ASSERT_TRUE(m->saveUserProfiles());
  const std::string before = fileBytes(userFile());

  for (bool honest : {true, false}) {
    m->getProfile(0)->setInt("LevelIndex", honest ? 10 : 11);
    // 40 bytes end inside the prologue: the mark plus 23 units of the XML declaration line already
    // take 48 bytes.
    budgetFiles->budget = 40;
    budgetFiles->honest = honest;
    // Each pass collects only its own log lines.
    LogCapture log;
    EXPECT_FALSE(m->saveUserProfiles()) << honest;
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << honest;
    EXPECT_NE(errors[0].find("Failed to save the profiles to "), std::string::npos);
    // The earlier file stays byte for byte, whether the short write was reported or hidden.
    EXPECT_EQ(fileBytes(userFile()), before) << honest;
    EXPECT_FALSE(std::filesystem::exists(userDir() / "profile.dat.tmp")) << honest;
  }
  // The profiles in memory are unchanged, and the next save that can write does.
  budgetFiles->budget = -1;
  // The failed saves did not touch memory: the value is the 11 set in the last pass.
  EXPECT_EQ(m->getProfile(0)->getInt("LevelIndex"), 11);
  EXPECT_TRUE(m->saveUserProfiles());
  RefPointer<CProfileManager> again = newManager();
  again->loadAll();
  ASSERT_NE(again->findProfile(u"Ann"), nullptr);
  EXPECT_EQ(again->findProfile(u"Ann")->getInt("LevelIndex"), 11);
}

// A power cut after the rename must not find an unflushed profile in place of the old one: a
// save whose file cannot be flushed to the disk is a failed save.
TEST_F(ProfileManagerTest, ASaveWhoseFlushFailsKeepsTheOldFile) {
  manager->addProfile(u"Ann");
  ASSERT_TRUE(manager->saveUserProfiles());
  const std::string before = fileBytes(userFile());
  manager->getProfile(0)->setInt("LevelIndex", 12);

  struct Case {
    // Each hook returns false for the one target whose flush should fail. A failed file flush
    // leaves the old file in place, while a failed folder flush comes after the new file has
    // already replaced it.
    const char* what;
    platform::SyncHook hook;
    bool replaced;  // the new file is in place, though the save failed
  } cases[] = {
      {"the file's flush fails",
       [](platform::SyncTarget t) { return t != platform::SyncTarget::File; }, false},
      {"the folder's flush fails",
       [](platform::SyncTarget t) { return t != platform::SyncTarget::Folder; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The hook is global, so it is cleared right after the save so that later steps flush
    // normally.
    platform::setSyncHook(c.hook);
    LogCapture log;
    EXPECT_FALSE(manager->saveUserProfiles());
    platform::setSyncHook(nullptr);
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    // The line ends with the system's text for an input/output error.
    EXPECT_EQ(errors[0], "Failed to save the profiles to " + (userDir() / "profile.dat").string() +
                             ": Input/output error");
    // The file still equals its old bytes exactly when the case does not replace it.
    EXPECT_EQ(fileBytes(userFile()) == before, !c.replaced);
    EXPECT_FALSE(std::filesystem::exists(userDir() / "profile.dat.tmp"));
    EXPECT_EQ(manager->getProfile(0)->getInt("LevelIndex"), 12);
  }

  // With the disk well again the save goes through, file and folder flushed.
  static std::vector<platform::SyncTarget> seen;
  seen.clear();
  platform::setSyncHook([](platform::SyncTarget t) {
    seen.push_back(t);
    return true;
  });
  manager->getProfile(0)->setInt("LevelIndex", 13);
  EXPECT_TRUE(manager->saveUserProfiles());
  platform::setSyncHook(nullptr);
  // A good save flushes the file once and then its folder once, in that order.
  EXPECT_EQ(seen, (std::vector<platform::SyncTarget>{platform::SyncTarget::File,
                                                     platform::SyncTarget::Folder}));
  RefPointer<CProfileManager> again = newManager();
  again->loadAll();
  ASSERT_NE(again->findProfile(u"Ann"), nullptr);
  EXPECT_EQ(again->findProfile(u"Ann")->getInt("LevelIndex"), 13);
}

TEST_F(ProfileManagerTest, ASaveWithoutItsFolderFailsWithOneLogLine) {
  manager->addProfile(u"Ann");
  struct Case {
    std::string folder;
    const char* message;
  };
  // A folder that does not exist is named in the line, while an empty folder setting gives its own
  // line with no path.
  const Case cases[] = {
      {(root.path() / "missing").string(), "Failed to save the profiles to "},
      {"", "Failed to save the profiles: no data folder"},
  };
  for (const Case& c : cases) {
    files->setUserDataDir(wide(c.folder));
    files->setCommonDataDir(wide(c.folder));
    // Both the players' save and the common save must fail, each with exactly one line.
    for (bool user : {true, false}) {
      LogCapture log;
      EXPECT_FALSE(user ? manager->saveUserProfiles() : manager->saveCommonProfile());
      const std::vector<std::string> errors = log.errors();
      ASSERT_EQ(errors.size(), 1u) << c.folder;
      // rfind with position 0 tests whether the line starts with the expected message.
      EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
  }
  // A save never creates a missing data folder.
  EXPECT_FALSE(std::filesystem::exists(root.path() / "missing"));
  // Loading from the empty setting fails and keeps the player already in memory.
  EXPECT_FALSE(manager->loadUserProfiles());
  EXPECT_EQ(manager->getProfileCount(), 1);
}

// The line says what the system answered, so a player can tell a full disk from a locked one.
// (A read-only folder does not stop root, so the failures made here stop anyone.)
TEST_F(ProfileManagerTest, AFailedSaveSaysTheSystemsReason) {
  manager->addProfile(u"Ann");
  const std::string folderInPlace = (root.path() / "taken").string();
  // A folder named profile.dat, with something inside it, stands where the file would go, so
  // replacing it fails with the directory error and the folder must survive.
  ASSERT_TRUE(std::filesystem::create_directories(folderInPlace + "/profile.dat/inside"));
  struct Case {
    std::string folder;
    platform::SyncHook hook;
    const char* reason;
  };
  // The reasons are the system's error texts. The third case keeps a good folder and fails every
  // flush.
  const Case cases[] = {
      {folderInPlace, nullptr, "Is a directory"},
      {(root.path() / "missing").string(), nullptr, "No such file or directory"},
      {userDir().string(), [](platform::SyncTarget) { return false; }, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    files->setUserDataDir(wide(c.folder));
    platform::setSyncHook(c.hook);
    LogCapture log;
    EXPECT_FALSE(manager->saveUserProfiles());
    platform::setSyncHook(nullptr);
    const std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Failed to save the profiles to " + c.folder + "/profile.dat: " + c.reason);
    EXPECT_FALSE(std::filesystem::exists(c.folder + "/profile.dat.tmp"));
  }
  // The failed save left the folder in the file's place intact.
  EXPECT_TRUE(std::filesystem::is_directory(folderInPlace + "/profile.dat/inside"));
}

// Each player's record in a players' file, by name: the text from its "<Profile" to its
// "</Profile>".
std::vector<std::pair<std::string, std::string>> playerRecords(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> records;
  // The pattern "<Profile " with a space skips the root "<Profiles>".
  for (size_t at = text.find("<Profile "); at != std::string::npos;
       at = text.find("<Profile ", at + 1)) {
    const size_t end = text.find("</Profile>", at);
    // A record runs to its "</Profile>", or to the end of the text when none follows.
    const std::string record = text.substr(at, end == std::string::npos ? end : end - at);
    // Adding 6 skips `Name="`, leaving the name up to the next quote.
    const size_t name = record.find("Name=\"") + 6;
    records.emplace_back(record.substr(name, record.find('"', name) - name), record);
  }
  return records;
}

// The keys a record holds more than once.
std::vector<std::string> repeatedKeys(const std::string& record) {
  std::vector<std::string> keys;
  std::vector<std::string> repeated;
  // The search starts at "<Parameters" so the player's own Name is not counted. If that element is
  // missing, the search starts past the end and finds no keys.
  for (size_t at = record.find(" Name=\"", record.find("<Parameters")); at != std::string::npos;
       at = record.find(" Name=\"", at + 1)) {
    // Adding 7 skips ` Name="`; the key runs to the next quote.
    const std::string key = record.substr(at + 7, record.find('"', at + 7) - (at + 7));
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) repeated.push_back(key);
    keys.push_back(key);
  }
  return repeated;
}

// "line L, column C" of a place in an ASCII text, counted from 1.
std::string placeOf(const std::string& text, size_t at) {
  // lineStart is the last newline before `at`; for at == 0 the search starts at 0.
  const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
  // The line is one more than the newlines before `at`.
  const size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
  const size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the reading of a text that ends at `end` stops, and why: at the tag the end cuts, or at
// the end itself.
std::string stopOf(const std::string& text, size_t end) {
  // The last '<' before the end, if any, is the only tag the end could cut.
  const size_t tag = end == 0 ? std::string::npos : text.rfind('<', end - 1);
  // The end cuts a tag when that '<' does not open the "<?" declaration and its '>' is missing or
  // lies at or past the end.
  const bool inTag = tag != std::string::npos && text[tag + 1] != '?' && text.find('>', tag) >= end;
  if (inTag) return placeOf(text, tag) + " (the text ends inside a tag)";
  // An end at or before the root's start tag means no element was read.
  if (end <= text.find("<Profiles>")) return placeOf(text, end) + " (the text holds no element)";
  return placeOf(text, end) + " (the text ends inside an element)";
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  // {"Ann", "Bob"} gives "Ann Bob"; no words give an empty string.
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The copies of damaged players' files beside the user file.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Every file whose name starts with "profile.dat.damaged-" counts, whatever follows the dash.
    if (entry.path().filename().string().rfind("profile.dat.damaged-", 0) == 0) {
      out.push_back(entry.path());
    }
  }
  return out;
}

// One byte of the players' file broken (zeroed, as a torn write leaves it) at 20 places from its
// start to its closing tag: the shared profile, the first player, between the two, the second
// player. After loading and one save, every player whose record ended before the broken byte is
// there with all its values, and the file as it was is kept beside it with one line naming it.
TEST_F(ProfileManagerTest, ADamagedPlayersFileKeepsWhatWasReadAndACopyOfTheWhole) {
  fillGameDefaults(*manager);
  manager->getCommonProfile()->setInt("VideoDriver", 3);
  ASSERT_TRUE(manager->addProfile(u"Ann"));
  ASSERT_TRUE(manager->addProfile(u"Bob"));
  manager->getProfile(0)->setInt("LevelIndex", 7);
  manager->getProfile(0)->setFloat("SoundVolume", 12.5f);
  manager->getProfile(0)->setBool("SoundOn", false);
  manager->getProfile(1)->setInt("LevelIndex", 9);
  manager->getProfile(1)->setFloat("SoundVolume", 80.0f);
  ASSERT_TRUE(manager->setActiveProfile(1));
  ASSERT_TRUE(manager->saveUserProfiles());
  // The good file's bytes are kept so that each pass breaks a fresh copy.
  const std::string good = fileBytes(userFile());
  const std::string text = asciiOf(good);
  // Where the values of the shared profile and of each player end, in bytes of the file: a
  // player is read whole once its values are.
  std::vector<size_t> recordEnds;
  for (size_t at = text.find("</Parameters>"); at != std::string::npos;
       at = text.find("</Parameters>", at + 1)) {
    // "</Parameters>" is 13 units long; 2 + 2 * (at + 13) is the byte just past it, counting the
    // two mark bytes.
    recordEnds.push_back(2 + 2 * (at + 13));
  }
  ASSERT_EQ(recordEnds.size(), 3u);
  // The first end belongs to the shared profile; what remains is the end of Ann's values, then
  // Bob's.
  recordEnds.erase(recordEnds.begin());
  // Places are spread from the start of the file up to the root's closing tag.
  const size_t closing = 2 + 2 * text.find("</Profiles>");

  // Even offsets are the low bytes of the text's units (the first is the byte-order mark).
  std::vector<size_t> places;
  for (size_t place = 0; place < 20; ++place) {
    // closing * place / 20 with its low bit cleared; if closing is 1000 this gives 0, 50, 100 and
    // so on up to 950, each a low byte or the mark.
    places.push_back((closing * place / 20) & ~static_cast<size_t>(1));
  }
  // The "<" of the element after the first player's music volume: the value before the damage
  // is the last one read.
  places.push_back(2 + 2 * text.find('<', text.find("MusicVolume")));
  for (const size_t at : places) {
    SCOPED_TRACE(at);
    std::string damaged = good;
    // Zeroing the low byte of an ASCII unit leaves a U+0000 unit in the text; at offset 0 it
    // breaks the mark.
    damaged[at] = '\0';
    // Old copies are cleared so that exactly one comes from this load.
    for (const auto& copy : damagedCopies(userDir())) std::filesystem::remove(copy);
    root.write("user/profile.dat", damaged);

    RefPointer<CProfileManager> loaded = newManager();
    fillGameDefaults(*loaded);
    LogCapture log;
    EXPECT_TRUE(loaded->loadAll());
    const std::vector<std::string> errors = log.errors();
    // One save, as a click in the options makes.
    EXPECT_TRUE(loaded->saveUserProfiles());
    // Every record saved holds each key once, and a player read whole is saved as it was.
    const auto before = playerRecords(text);
    for (const auto& record : playerRecords(asciiOf(fileBytes(userFile())))) {
      SCOPED_TRACE(record.first);
      EXPECT_EQ(repeatedKeys(record.second), std::vector<std::string>()) << record.second;
      // Records are matched by name: Ann is index 0 and any other is taken as Bob.
      const size_t index = record.first == "Ann" ? 0 : 1;
      const size_t wholeEnd = index == 0 ? recordEnds[0] : recordEnds[1];
      // Only a player whose values end at or before the broken byte must be saved exactly as it
      // was.
      if (at >= wholeEnd) {
        EXPECT_EQ(record.second, before[index].second);
      }
    }

    const std::vector<std::filesystem::path> copies = damagedCopies(userDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fileBytes(copies[0]), damaged) << "the copy is the file as it was";
    EXPECT_EQ(test::narrow(loaded->getDamagedCopyPath()), copies[0].string());
    // whole counts players whose values end at or before the broken byte: 2, 1 or 0.
    const size_t whole = at >= recordEnds[1] ? 2 : at >= recordEnds[0] ? 1 : 0;
    // The zeroed unit ends the text; a broken mark leaves 8-bit text that ends at once.
    const std::string line = "Damaged players' file " + userFile().string() +
                             ": reading stopped at " + stopOf(text, at < 2 ? 0 : (at - 2) / 2) +
                             "; read " + std::to_string(whole) +
                             (whole == 1 ? " player" : " players") +
                             " before the damage; copy kept as " + copies[0].string();
    EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;

    RefPointer<CProfileManager> after = newManager();
    fillGameDefaults(*after);
    after->loadAll();
    // The saved file loads whole, so no second copy appears.
    EXPECT_TRUE(damagedCopies(userDir()).size() == 1u) << "the saved file reads whole";
    if (whole >= 1) {
      const CProfile* ann = after->findProfile(u"Ann");
      ASSERT_NE(ann, nullptr);
      // Ann read whole keeps all three values she was given, and the shared profile keeps its
      // video driver.
      EXPECT_EQ(ann->getInt("LevelIndex"), 7);
      EXPECT_EQ(ann->getFloat("SoundVolume"), 12.5f);
      EXPECT_FALSE(ann->getBool("SoundOn"));
      EXPECT_EQ(after->getCommonProfile()->getInt("VideoDriver"), 3);
    }
    if (whole == 2) {
      const CProfile* bob = after->findProfile(u"Bob");
      ASSERT_NE(bob, nullptr);
      EXPECT_EQ(bob->getInt("LevelIndex"), 9);
      EXPECT_EQ(bob->getFloat("SoundVolume"), 80.0f);
      EXPECT_EQ(after->getActiveProfile(), bob);
    }
  }
}

// Files that hold nothing readable start the game as a first start, with the file kept; a file
// read whole is never copied.
TEST_F(ProfileManagerTest, AnEmptyOrGarbagePlayersFileIsKeptAsideAndAWholeOneIsNot) {
  // An empty file, bytes that are not XML, a root alone, and a file cut inside Ann's values.
  const std::string cases[] = {"", "garbage \x01\x02 not a profile", utf16("<Profiles>"),
                               utf16("<Profiles><Profile Name=\"Ann\"><Parameters>")};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    for (const auto& copy : damagedCopies(userDir())) std::filesystem::remove(copy);
    root.write("user/profile.dat", bytes);
    RefPointer<CProfileManager> loaded = newManager();
    LogCapture log;
    loaded->loadAll();
    EXPECT_FALSE(log.errors().empty());
    const std::vector<std::filesystem::path> copies = damagedCopies(userDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fileBytes(copies[0]), bytes);
    // The save is allowed because the damaged file was copied first.
    EXPECT_TRUE(loaded->saveUserProfiles());
    // A second load of the file saved since finds nothing to keep.
    RefPointer<CProfileManager> again = newManager();
    again->loadAll();
    EXPECT_EQ(damagedCopies(userDir()).size(), 1u);
    // A whole file leaves the damaged copy path empty.
    EXPECT_TRUE(again->getDamagedCopyPath().empty());
  }
}

// The first sign that the players' file is not well-formed ends its reading as the end of a
// cut file does: the players before it are loaded, the one being read keeps the keys before it,
// and the whole file is kept aside with one line saying where the reading stopped. The files
// of the repro folder hold Ann (active) and Bob; the others are the game's own file broken by
// hand in one place.
TEST_F(ProfileManagerTest, ADamagedPlayersFileIsReadUpToItsFirstFlaw) {
  fillGameDefaults(*manager);
  ASSERT_TRUE(manager->addProfile(u"Ann"));
  ASSERT_TRUE(manager->addProfile(u"Bob"));
  for (int32_t i = 0; i < 2; ++i) {
    manager->getProfile(i)->setFloat("SoundVolume", 10.0f + static_cast<float>(i));
    // String values holding semicolons give each player several keys, so a flaw can fall between
    // them.
    manager->getProfile(i)->addString("Level1Stats", "351;857;0");
    manager->getProfile(i)->addString("AchievementsProgress", "0;1;0");
  }
  ASSERT_TRUE(manager->setActiveProfile(0));
  ASSERT_TRUE(manager->saveUserProfiles());
  const std::string good = asciiOf(fileBytes(userFile()));
  // Places in the good text from which the hand-made damages below are built.
  const size_t bob = good.find("<Profile Name=\"Bob\"");
  const size_t annProgress = good.find("<string Name=\"AchievementsProgress\"");
  const size_t bobProgress = good.find("<string Name=\"AchievementsProgress\"", bob);
  const size_t bobEnd = good.find("</Parameters>", bob);
  const size_t closing = good.find("</Profiles>");
  // The text with one place changed.
  auto changed = [&](size_t at, size_t length, const std::string& by) {
    // Returns a copy of the good text with length characters at `at` replaced; a length of 0
    // inserts.
    return std::string(good).replace(at, length, by);
  };
  auto repro = [](const std::string& name) {
    return fileBytes(std::filesystem::path(YVO_TEST_DATA_DIR) / "damaged_players" / name);
  };

  struct Case {
    const char* what;
    std::string bytes;
    std::string stop;
    int32_t whole;
    // The players loaded, in order, separated by spaces.
    const char* kept;
    // The player being read at the flaw: a key he keeps and the first one he loses.
    const char* partial;
    const char* keptKey;
    const char* lostKey;
  };
  const Case cases[] = {
      {"the closing quote of Bob's views turned to '*'", repro("onebyte_quote_views.dat"),
       "line 45, column 4 (a '<' inside an attribute value)", 1, "Ann Bob", "Bob",
       "AchievementsProgress", "AchievementsViewState"},
      {"a '>' of Ann's start tag turned to ':'", repro("onechar_ann_gt.dat"),
       "line 10, column 2 (a '<' inside a start tag)", 0, "", nullptr, nullptr, nullptr},
      {"Ann's start tag renamed", repro("onechar_ann_tag.dat"),
       "line 28, column 2 (an end tag that does not close the open element)", 0, "", nullptr,
       nullptr, nullptr},
      {"8 bit flips", repro("flip008.dat"), "line 12, column 4 (a '<' inside a start tag)", 0, "",
       nullptr, nullptr, nullptr},
      {"16 bit flips", repro("flip016.dat"), "line 10, column 2 (a '<' inside a start tag)", 0, "",
       nullptr, nullptr, nullptr},
      {"a '<' in Bob's value", utf16(changed(good.find("Value=\"", bobProgress) + 8, 1, "<")),
       placeOf(good, bobProgress) + " (a '<' inside an attribute value)", 1, "Ann Bob", "Bob",
       "Level1Stats", "AchievementsProgress"},
      {"a '<' in Ann's tag", utf16(changed(annProgress + 8, 0, "<")),
       placeOf(good, annProgress) + " (a '<' inside a start tag)", 0, "Ann", "Ann", "Level1Stats",
       "AchievementsProgress"},
      {"Bob's values closed by another name", utf16(changed(bobEnd + 2, 10, "Parameter")),
       placeOf(good, bobEnd) + " (an end tag that does not close the open element)", 1, "Ann Bob",
       "Bob", "AchievementsProgress", nullptr},
      {"cut inside the last end tag", utf16(good.substr(0, closing + 6)),
       placeOf(good, closing) + " (the text ends inside a tag)", 2, "Ann Bob", nullptr, nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& copy : damagedCopies(userDir())) std::filesystem::remove(copy);
    root.write("user/profile.dat", c.bytes);
    RefPointer<CProfileManager> loaded = newManager();
    fillGameDefaults(*loaded);
    LogCapture log;
    EXPECT_TRUE(loaded->loadAll());
    const std::vector<std::string> errors = log.errors();

    EXPECT_EQ(joined(names(*loaded)), c.kept);
    // When any player survives, Ann, who was active, is active again.
    if (*c.kept) {
      EXPECT_EQ(loaded->getActiveProfile(), loaded->findProfile(u"Ann"));
    }
    if (c.partial) {
      const CProfile* partial = loaded->findProfile(wide(c.partial));
      ASSERT_NE(partial, nullptr);
      // indexOf gives -1 for a key the player does not hold.
      EXPECT_NE(partial->indexOf(c.keptKey), -1) << c.keptKey;
      if (c.lostKey) {
        EXPECT_EQ(partial->indexOf(c.lostKey), -1) << c.lostKey;
      }
    }
    const std::vector<std::filesystem::path> copies = damagedCopies(userDir());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fileBytes(copies[0]), c.bytes) << "the copy is the file as it was";
    const std::string line = "Damaged players' file " + userFile().string() +
                             ": reading stopped at " + c.stop + "; read " +
                             std::to_string(c.whole) + (c.whole == 1 ? " player" : " players") +
                             " before the damage; copy kept as " + copies[0].string();
    // The expected line appears once, and no other line about a damaged file is written.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1) << line;
    EXPECT_EQ(std::count_if(
                  errors.begin(), errors.end(),
                  [](const std::string& e) { return e.rfind("Damaged players' file ", 0) == 0; }),
              1);

    // What was kept is saved, and that file reads whole.
    EXPECT_TRUE(loaded->saveUserProfiles());
    RefPointer<CProfileManager> after = newManager();
    fillGameDefaults(*after);
    after->loadAll();
    EXPECT_EQ(joined(names(*after)), c.kept);
    // The file saved from what was kept reads whole: no new copy and an empty copy path.
    EXPECT_TRUE(after->getDamagedCopyPath().empty());
    EXPECT_EQ(damagedCopies(userDir()).size(), 1u);
  }
}

// Whatever the players are called and hold, the file the game writes is read back whole: no
// copy, no line.
TEST_F(ProfileManagerTest, EveryFileTheGameWritesReadsBackWhole) {
  // No players, one player, names that look like markup or hold tabs and line breaks, and ten
  // players.
  const std::vector<std::vector<WString>> playerSets = {
      {},
      {u"Ann"},
      {u"<Profile>", u"</Profiles>", u"a<b>c", u"\"q' &amp; &", u"Zo\u00EB \u4E2D",
       u"tab\tcr\r\nlf"},
      {u"Ann", u"Bob", u"Cy", u"Di", u"Ed", u"Flo", u"Gus", u"Hal", u"Ivy", u"Jo"},
  };
  for (const std::vector<WString>& players : playerSets) {
    SCOPED_TRACE(players.size());
    RefPointer<CProfileManager> writer = newManager();
    fillGameDefaults(*writer);
    // This value holds a comment opener, a CDATA end and the root's end tag, so it reads back
    // right only if the writer escapes it.
    writer->getCommonProfile()->addString("Note", "<!-- ]]> </Profiles> <");
    for (const WString& name : players) {
      ASSERT_TRUE(writer->addProfile(name));
      CProfile* player = writer->findProfile(name);
      player->addString("Level1Stats", "1;2;<3>");
      // Each name is also stored as a wide string value, so values go through the same escaping as
      // names.
      player->addStringW("Nick", name);
    }
    // The last player is made active.
    if (!players.empty()) writer->setActiveProfile(static_cast<int32_t>(players.size()) - 1);
    ASSERT_TRUE(writer->saveUserProfiles());

    RefPointer<CProfileManager> reader = newManager();
    fillGameDefaults(*reader);
    LogCapture log;
    EXPECT_TRUE(reader->loadAll());
    // A whole file writes no error lines at all.
    EXPECT_EQ(log.errors(), std::vector<std::string>());
    EXPECT_TRUE(reader->getDamagedCopyPath().empty());
    EXPECT_TRUE(damagedCopies(userDir()).empty());
    ASSERT_EQ(reader->getProfileCount(), static_cast<int32_t>(players.size()));
    for (size_t i = 0; i < players.size(); ++i) {
      EXPECT_EQ(reader->getProfile(static_cast<int32_t>(i))->getName(), players[i]);
      EXPECT_EQ(reader->getProfile(static_cast<int32_t>(i))->getStringW("Nick"), players[i]);
    }
    EXPECT_EQ(reader->getCommonProfile()->getString("Note"), "<!-- ]]> </Profiles> <");
  }
}

// Without a copy the rest of a damaged file would be lost by the next save: it is not made.
TEST_F(ProfileManagerTest, ADamagedFileThatCannotBeCopiedIsNotSavedOver) {
  // The file ends inside Ann's values, so loading finds damage and tries to copy the file.
  const std::string damaged = utf16("<Profiles><Profile Name=\"Ann\"><Parameters>");
  root.write("user/profile.dat", damaged);
  // The copy never reaches the disk.
  platform::setSyncHook([](platform::SyncTarget t) { return t != platform::SyncTarget::File; });
  LogCapture log;
  manager->loadAll();
  platform::setSyncHook(nullptr);
  const std::vector<std::string> errors = log.errors();
  ASSERT_FALSE(errors.empty());
  // The text "<Profiles><Profile Name=\"Ann\"><Parameters>" is 10 + 20 + 12 = 42 units long, so it
  // ends at column 43.
  EXPECT_EQ(errors.back(), "Damaged players' file " + userFile().string() +
                               ": reading stopped at line 1, column 43 (the text ends inside an "
                               "element); read 0 players before the damage; no copy could be "
                               "made, so it is not saved over");
  EXPECT_TRUE(manager->getDamagedCopyPath().empty());
  EXPECT_TRUE(damagedCopies(userDir()).empty());
  // Ann is still loaded into memory even though no copy exists.
  ASSERT_NE(manager->findProfile(u"Ann"), nullptr);
  // Without a copy the save is refused, and the damaged file stays byte for byte.
  EXPECT_FALSE(manager->saveUserProfiles());
  EXPECT_EQ(fileBytes(userFile()), damaged);
}

class KeyedProfileManager : public CProfileManager {
 public:
  KeyedProfileManager(IFilesManager* files, const char* key) : CProfileManager(files, nullptr) {
    // keyText_ is set in the subclass constructor; the base is built without a settings bag.
    keyText_ = key;
  }
};

TEST_F(ProfileManagerTest, KeyPassCombinesEveryByteWithTheKeyAcrossChunks) {
  RefPointer<CProfileManager> keyed =
      RefPointer<CProfileManager>::adopt(new KeyedProfileManager(files.get(), "k3Y"));
  std::string plain;
  // Three whole chunks and 17 bytes more, so the pass crosses chunk boundaries and ends on a
  // partial chunk.
  for (int i = 0; i < 3 * CProfileManager::kChunkSize + 17; ++i) {
    // i * 7 truncated to a char gives a spread of byte values.
    plain.push_back(static_cast<char>(i * 7));
  }
  auto* source = new CVirtualFile(u"in", 1000);
  source->write(plain.data(), static_cast<int32_t>(plain.size()));
  // Rewinds so the pass reads from the first byte.
  source->seek(0);
  auto* coded = new CVirtualFile(u"out", 1000);
  EXPECT_TRUE(keyed->applyKeyPass(source, coded));
  const std::string codedBytes = test::readAll(coded);
  ASSERT_EQ(codedBytes.size(), plain.size());
  const std::string key = "k3Y";
  for (size_t i = 0; i < plain.size(); ++i) {
    // Byte i is combined by XOR with key[i % 3]; the key position carries on across chunks instead
    // of restarting.
    ASSERT_EQ(codedBytes[i], static_cast<char>(plain[i] ^ key[i % key.size()])) << i;
  }
  // The pass undoes itself.
  coded->seek(0);
  auto* back = new CVirtualFile(u"back", 1000);
  EXPECT_TRUE(keyed->applyKeyPass(coded, back));
  EXPECT_EQ(test::readAll(back), plain);
  for (auto* file : {source, coded, back}) file->release();

  // Without a key the bytes pass unchanged; without files nothing happens.
  EXPECT_FALSE(manager->applyKeyPass(nullptr, nullptr));
}

TEST_F(ProfileManagerTest, KeyedFilesRoundTripAndAreNotPlainText) {
  {
    RefPointer<CProfileManager> keyed =
        RefPointer<CProfileManager>::adopt(new KeyedProfileManager(files.get(), "secret"));
    keyed->addProfile(u"Ann");
    keyed->getProfile(0)->addInt("LevelIndex", 4);
    keyed->setActiveProfile(0);
    ASSERT_TRUE(keyed->saveUserProfiles());
  }
  // The first two bytes are not the UTF-16 mark, so the file is not stored as plain text.
  EXPECT_NE(fileBytes(userFile()).substr(0, 2), "\xFF\xFE");

  auto* keyed = new KeyedProfileManager(files.get(), "secret");
  keyed->loadAll();
  ASSERT_EQ(keyed->getProfileCount(), 1);
  EXPECT_EQ(keyed->getActiveProfile(), keyed->getProfile(0));
  EXPECT_EQ(keyed->getProfile(0)->getInt("LevelIndex"), 4);
  keyed->release();

  // The plain manager sees no profiles in a file it cannot read.
  manager->loadAll();
  EXPECT_EQ(manager->getProfileCount(), 0);
}

}  // namespace
}  // namespace yvo
