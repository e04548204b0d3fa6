/*
 * Checks the text parsers behind the system report against hand-written inputs, then calls each
 * live query once to see that it answers on the running machine. Each parser fills its
 * out-parameters and reports through its return value whether the text held what it looks for.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace yvo {
namespace platform {
namespace {

// The first "cpu MHz" line wins, so 2995 is read and the later 1200 is ignored, and the value is
// rounded to whole megahertz (799.5 gives 800). Text that is not a number, a negative value, 1e40
// (too big for uint32_t), a missing key and empty text are all refused.
TEST(SystemInfoTest, ReadsTheProcessorClock) {
  struct Case {
    const char* text;
    bool found;
    uint32_t megahertz;
  };
  const Case cases[] = {
      {"processor\t: 0\ncpu MHz\t\t: 2995.200\ncache size\t: 512 KB\ncpu MHz\t: 1200.000\n", true,
       2995},
      {"cpu MHz : 799.5", true, 800},
      {"processor : 0\nBogoMIPS : 50.00\n", false, 0},
      {"cpu MHz : unknown\n", false, 0},
      {"cpu MHz : -5\n", false, 0},
      {"cpu MHz : 1e40\n", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t megahertz = 0;
    EXPECT_EQ(parseCpuMhz(c.text, megahertz), c.found) << c.text;
    // The test makes no demand on the out value when nothing was found.
    if (c.found) {
      EXPECT_EQ(megahertz, c.megahertz) << c.text;
    }
  }
}

// Values are taken in kB exactly as written, and the MemFree line between the two keys is ignored.
TEST(SystemInfoTest, ReadsTotalAndAvailableMemory) {
  uint64_t total = 0, available = 0;
  ASSERT_TRUE(
      parseMemInfo("MemTotal:       16318412 kB\nMemFree:  1000 kB\n"
                   "MemAvailable:   9123456 kB\n",
                   total, available));
  EXPECT_EQ(total, 16318412u);
  EXPECT_EQ(available, 9123456u);
  // Both keys are required: without MemAvailable, or with a MemTotal that is not a number or has
  // more digits than uint64_t can hold, the parse fails.
  EXPECT_FALSE(parseMemInfo("MemTotal: 100 kB\nMemFree: 50 kB\n", total, available));
  EXPECT_FALSE(parseMemInfo("MemTotal: lots\nMemAvailable: 1 kB\n", total, available));
  EXPECT_FALSE(
      parseMemInfo("MemTotal: 99999999999999999999999 kB\nMemAvailable: 1 kB\n", total, available));

  // The machine this runs on answers too.
  ASSERT_TRUE(memoryStatusKb(total, available));
  EXPECT_GT(total, 0u);
  // On the live machine, available memory can never be reported above the total.
  EXPECT_LE(available, total);
}

TEST(SystemInfoTest, NamesTheSystem) {
  // Surrounding quotes come off a PRETTY_NAME value, and an unquoted value comes back as written.
  EXPECT_EQ(parseOsReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                               "(bookworm)\"\nID=debian\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(parseOsReleaseName("PRETTY_NAME=Alpine"), "Alpine");
  // A lone opening quote has no partner, so it is kept as the value; text without PRETTY_NAME
  // gives an empty name.
  EXPECT_EQ(parseOsReleaseName("PRETTY_NAME=\"\n"), "\"");
  EXPECT_EQ(parseOsReleaseName("ID=arch\n"), "");
  // rfind with position 0 only matches at the start, so this is a prefix test for "Linux ".
  EXPECT_EQ(osVersionText().rfind("Linux ", 0), 0u) << osVersionText();
}

}  // namespace
}  // namespace platform
}  // namespace yvo
