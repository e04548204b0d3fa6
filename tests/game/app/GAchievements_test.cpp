/*
 * Checks GAchievements, a record of 17 awards, each with a progress value and a view state, both
 * starting at zero. A count award adds each step up to its threshold. A best award keeps the
 * highest value that reaches the threshold. update returns true only on the step that unlocks an
 * award and leaves its view state at kUnlockedUnseen. load parses two semicolon-separated number
 * lists into the record, and save writes them to the active player's profile. The save cases run
 * with a ProfileDevice whose profiles live in a temporary folder.
 */
#include "game/app/GAchievements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CPropertyBag.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace plimova {
namespace {

using yvo::test::TempFolder;
using yvo::test::wide;

// A device whose profiles live in a temporary folder; global while it lives.
class ProfileDevice : public yvo::CYVODevice {
 public:
  // Both data folders point at the temporary folder, so profile files land there. The device
  // becomes the global one only after its manager exists.
  explicit ProfileDevice(const TempFolder& folder) {
    files_ = yvo::RefPointer<yvo::IFilesManager>::adopt(new yvo::CFilesManager());
    files_->setUserDataDir(wide(folder.str()));
    files_->setCommonDataDir(wide(folder.str()));
    profileManager_ = newManager();
    yvo::setGlobalDevice(this);
  }
  // Clears the global device so that no later code reaches a destroyed device.
  ~ProfileDevice() override { yvo::setGlobalDevice(nullptr); }

  // Builds a second manager over the same files and settings, so the tests can read back only what
  // reached the disk.
  yvo::RefPointer<yvo::CProfileManager> newManager() {
    return yvo::RefPointer<yvo::CProfileManager>::adopt(
        new yvo::CProfileManager(files_.get(), settings_.get()));
  }

 private:
  // Held here so the files manager outlives every profile manager given its raw pointer.
  yvo::RefPointer<yvo::IFilesManager> files_;
};

std::vector<int32_t> progressOf(const GAchievements& record) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < GAchievements::kCount; ++i) values.push_back(record.getProgress(i));
  return values;
}

std::vector<int32_t> viewStatesOf(const GAchievements& record) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < GAchievements::kCount; ++i) values.push_back(record.getViewState(i));
  return values;
}

class GAchievementsTest : public ::testing::Test {
 protected:
  // A fresh record for each test.
  yvo::RefPointer<GAchievements> record =
      yvo::RefPointer<GAchievements>::adopt(new GAchievements());
};

struct AwardCase {
  int32_t index;
  int32_t threshold;
  bool best;
};

// Every award: a best award ignores values below its threshold and takes the first that
// reaches it; a count award sums up to the threshold and unlocks on the step that reaches it.
TEST_F(GAchievementsTest, EachAwardUnlocksExactlyAtItsThreshold) {
  // For example, count award 1 with threshold 30: update(1, 29) leaves 29 and kLocked, then
  // update(1, 1) reaches 30 and returns true. Best award 9 ignores 9999 and unlocks on 10000.
  const AwardCase cases[] = {
      {0, 1, false},     {1, 30, false},    {2, 30, false},  {3, 8, true},    {4, 6, true},
      {5, 5, true},      {6, 9, true},      {7, 7, true},    {8, 5, true},    {9, 10000, true},
      {10, 12500, true}, {11, 15000, true}, {12, 20, false}, {13, 30, false}, {14, 10, false},
      {15, 15, false},   {16, 5, false}};
  for (const AwardCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(record->getThreshold(c.index), c.threshold);
    EXPECT_EQ(GAchievements::isBestAward(c.index), c.best);
    if (c.best) {
      EXPECT_FALSE(record->update(c.index, c.threshold - 1));
      EXPECT_EQ(record->getProgress(c.index), 0);
      EXPECT_TRUE(record->update(c.index, c.threshold));
      EXPECT_EQ(record->getProgress(c.index), c.threshold);
    } else {
      // Index 0 has threshold 1, so the step below it would be a zero, which resets a count, and
      // it is skipped.
      if (c.threshold > 1) {
        EXPECT_FALSE(record->update(c.index, c.threshold - 1));
        EXPECT_EQ(record->getProgress(c.index), c.threshold - 1);
        EXPECT_EQ(record->getViewState(c.index), GAchievements::kLocked);
      }
      EXPECT_TRUE(record->update(c.index, 1));
      EXPECT_EQ(record->getProgress(c.index), c.threshold);
    }
    EXPECT_EQ(record->getViewState(c.index), GAchievements::kUnlockedUnseen);
  }
}

TEST_F(GAchievementsTest, CountAwardUnlocksOnceAndNeverPassesItsThreshold) {
  // The loaded list starts award 1 at 29 and award 2 at 28.
  record->load("0;29;28", "");
  EXPECT_TRUE(record->update(1, 1));
  EXPECT_EQ(record->getProgress(1), 30);
  EXPECT_EQ(record->getViewState(1), GAchievements::kUnlockedUnseen);
  // Once the award is seen, further steps neither raise the count past 30 nor change the view
  // state.
  record->setViewState(1, GAchievements::kSeen);
  EXPECT_FALSE(record->update(1, 1));
  EXPECT_EQ(record->getProgress(1), 30);
  EXPECT_EQ(record->getViewState(1), GAchievements::kSeen);

  // 28 + 5 would pass 30: the step is dropped whole.
  EXPECT_FALSE(record->update(2, 5));
  EXPECT_EQ(record->getProgress(2), 28);
  // A negative value changes nothing.
  EXPECT_FALSE(record->update(2, -3));
  EXPECT_EQ(record->getProgress(2), 28);
}

TEST_F(GAchievementsTest, BestAwardKeepsTheBestValueReached) {
  EXPECT_FALSE(record->update(9, 9999));
  EXPECT_EQ(record->getProgress(9), 0);
  EXPECT_TRUE(record->update(9, 12000));
  EXPECT_EQ(record->getProgress(9), 12000);
  EXPECT_EQ(record->getViewState(9), GAchievements::kUnlockedUnseen);
  // A lower value than the one kept is ignored.
  EXPECT_FALSE(record->update(9, 11000));
  EXPECT_EQ(record->getProgress(9), 12000);
  // A better value is kept, but the award was reported already.
  EXPECT_FALSE(record->update(9, 13000));
  EXPECT_EQ(record->getProgress(9), 13000);
}

TEST_F(GAchievementsTest, ZeroResetsACountButNotItsViewState) {
  // Five steps of one reach threshold 5.
  for (int32_t i = 0; i < 5; ++i) record->update(16, 1);
  ASSERT_EQ(record->getViewState(16), GAchievements::kUnlockedUnseen);
  EXPECT_FALSE(record->update(16, 0));
  EXPECT_EQ(record->getProgress(16), 0);
  EXPECT_EQ(record->getViewState(16), GAchievements::kUnlockedUnseen);
  // Counted up again from zero, the series is reported again when it reaches the threshold.
  for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(record->update(16, 1));
  EXPECT_TRUE(record->update(16, 1));
}

TEST_F(GAchievementsTest, StoredProgressNearTheIntegerLimitSaturates) {
  // Index 13 counts to 30, index 0 to 1; both were stored far past their thresholds (numbers
  // are read through a float, so the stored values are ones a float holds exactly).
  record->load("2147483647;0;0;0;0;0;0;0;0;0;0;0;0;2147483520", "2;0;0;0;0;0;0;0;0;0;0;0;0;2");
  EXPECT_FALSE(record->update(13, 1000));
  EXPECT_EQ(record->getProgress(13), 2147483520);
  EXPECT_FALSE(record->update(0, 1));
  EXPECT_FALSE(record->update(0, 2147483647));
  EXPECT_EQ(record->getProgress(0), 2147483647);
  EXPECT_EQ(record->getViewState(0), GAchievements::kSeen);
  EXPECT_EQ(record->getViewState(13), GAchievements::kSeen);

  // A stored negative count is counted up from where it stands.
  record->load("-5", "");
  EXPECT_FALSE(record->update(0, 5));
  EXPECT_TRUE(record->update(0, 1));
  EXPECT_EQ(record->getProgress(0), 1);
}

TEST_F(GAchievementsTest, IndicesOutsideTheRecordAreIgnored) {
  // Each index lies outside 0..16.
  for (int32_t index : {-1, 17, 1000}) {
    EXPECT_FALSE(record->update(index, 1));
    record->setViewState(index, 2);
    EXPECT_EQ(record->getViewState(index), 0);
    EXPECT_EQ(record->getProgress(index), 0);
  }
  // No state changed across the 17 valid indices.
  EXPECT_EQ(viewStatesOf(*record), std::vector<int32_t>(17, 0));
}

TEST_F(GAchievementsTest, LoadTakesTheNumbersInOrderAndZeroesTheRest) {
  record->update(5, 7);
  record->setViewState(16, 2);
  // "abc" takes no slot, so 5 and 7 fill indices 0 and 1, and spaces around ';' still parse. load
  // also drops the earlier update and view state.
  record->load("5;abc;7", "1 ; 2");
  std::vector<int32_t> expected(17, 0);
  expected[0] = 5;
  expected[1] = 7;
  EXPECT_EQ(progressOf(*record), expected);
  std::vector<int32_t> states(17, 0);
  states[0] = 1;
  states[1] = 2;
  EXPECT_EQ(viewStatesOf(*record), states);

  // Empty lists zero all 17 values.
  record->load("", "");
  EXPECT_EQ(progressOf(*record), std::vector<int32_t>(17, 0));
  EXPECT_EQ(viewStatesOf(*record), std::vector<int32_t>(17, 0));

  // More than seventeen numbers: the rest is cut.
  record->load("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19", "");
  EXPECT_EQ(record->getProgress(16), 17);
  // The text form joins exactly 17 values with ';'.
  EXPECT_EQ(record->getProgressText(), "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17");
}

TEST_F(GAchievementsTest, AwardTextsReferToTheNumberedDictionaryKeys) {
  // Dictionary keys number the awards from 1, so index 0 maps to _1 and index 16 to _17.
  EXPECT_TRUE(record->getTextBeforeUnlock(0) == u"%AwardBefore_1%");
  EXPECT_TRUE(record->getTextAfterUnlock(0) == u"%AwardAfter_1%");
  EXPECT_TRUE(record->getTextBeforeUnlock(16) == u"%AwardBefore_17%");
  EXPECT_TRUE(record->getTextAfterUnlock(16) == u"%AwardAfter_17%");
}

TEST(GAchievementsSaveTest, SaveWritesBothListsIntoTheActivePlayersFile) {
  TempFolder folder;
  ProfileDevice device(folder);
  yvo::CProfileManager* profiles = device.getProfileManager();
  ASSERT_TRUE(profiles->addProfile(u"Ann"));
  ASSERT_TRUE(profiles->setActiveProfile(0));

  auto record = yvo::RefPointer<GAchievements>::adopt(new GAchievements());
  record->load("5;abc;7", "");
  // 30 reaches award 13's threshold, so the saved view list carries 1 at index 13.
  record->update(13, 30);
  record->save();

  // A fresh manager reads what reached the disk.
  yvo::RefPointer<yvo::CProfileManager> reread = device.newManager();
  // loadAll reads the profiles back from the temporary folder.
  ASSERT_TRUE(reread->loadAll());
  ASSERT_EQ(reread->getProfileCount(), 1);
  yvo::CProfile* ann = reread->getProfile(0);
  EXPECT_EQ(std::string(ann->getString("AchievementsProgress").c_str()),
            "5;7;0;0;0;0;0;0;0;0;0;0;0;30;0;0;0");
  EXPECT_EQ(std::string(ann->getString("AchievementsViewState").c_str()),
            "0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0;0");

  auto restored = yvo::RefPointer<GAchievements>::adopt(new GAchievements());
  // Loading the saved strings must give back the same record.
  restored->load(ann->getString("AchievementsProgress"), ann->getString("AchievementsViewState"));
  EXPECT_EQ(progressOf(*restored), progressOf(*record));
  EXPECT_EQ(viewStatesOf(*restored), viewStatesOf(*record));
}

TEST(GAchievementsSaveTest, LoadThenSaveWritesFifteenZerosAfterTheReadValues) {
  TempFolder folder;
  ProfileDevice device(folder);
  ASSERT_TRUE(device.getProfileManager()->addProfile(u"Ann"));
  ASSERT_TRUE(device.getProfileManager()->setActiveProfile(0));
  auto record = yvo::RefPointer<GAchievements>::adopt(new GAchievements());
  record->load("5;abc;7", "");
  record->save();
  // The 2 values read plus 15 zeros make the 17 values save always writes.
  std::string expected = "5;7";
  for (int i = 0; i < 15; ++i) expected += ";0";
  EXPECT_EQ(std::string(device.getProfileManager()
                            ->getActiveProfile()
                            ->getString("AchievementsProgress")
                            .c_str()),
            expected);
}

TEST(GAchievementsSaveTest, WithoutAnActivePlayerNothingIsWritten) {
  TempFolder folder;
  ProfileDevice device(folder);
  ASSERT_TRUE(device.getProfileManager()->addProfile(u"Ann"));
  auto record = yvo::RefPointer<GAchievements>::adopt(new GAchievements());
  record->update(0, 1);
  record->save();
  // With no active profile, no profile file is created and profile 0 gains no progress key
  // (indexOf gives -1).
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "profile.dat"));
  EXPECT_EQ(device.getProfileManager()->getProfile(0)->indexOf("AchievementsProgress"), -1);
}

}  // namespace
}  // namespace plimova
