/*
 * Breaks setting 4's sandwich machine content in a fresh copy of the built assets, one text at a
 * time, and expects the content checker to report the rule that each break violates. Each kBreaks
 * row gives a file, a text whose first occurrence is replaced, and the start of the expected
 * problem line. The parameterized test copies the assets into a temporary folder through
 * CopiedAssets, edits the file, mounts and runs a CContentChecker, and then looks for any problem
 * that begins with that text.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/content_check/CContentChecker.h"

namespace plimova {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so CRLF line ends and any non-ASCII bytes survive the round
// trip; an unreadable path yields an empty string.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Owns a temporary directory for one test. mkdtemp makes it unique, the built assets are copied
// under its assets subfolder, and the destructor removes the whole tree.
class CopiedAssets {
 public:
  CopiedAssets() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern lives in a writable
    // std::string and is passed through its first character.
    std::string pattern = (fs::temp_directory_path() / "yvo-sandwich-XXXXXX").string();
    root_ = mkdtemp(&pattern[0]);
    fs::copy(YVO_ASSETS_DIR, root_ / "assets", fs::copy_options::recursive);
  }
  ~CopiedAssets() { fs::remove_all(root_); }
  fs::path folder() const { return root_ / "assets"; }

 private:
  fs::path root_;
};

// A copy of the built content with one text of one file replaced (its first occurrence).
struct SandwichBreak {
  const char* what;
  const char* file;
  const char* find;
  const char* replace;
  const char* expected;  // the start of the problem the check must report
};

// Four of the five rows break this file.
constexpr const char* kTemplates = "levels/setting4/TemplateCollection.zscn";

// Each text's first occurrence lies in the main machine's first look, "SandwichMachine1".
const SandwichBreak kBreaks[] = {
    {"the main machine without its wall board, so no pair is made", kTemplates,
     "<string Name=\"Name\" Value=\"Bg\"/>", "<string Name=\"Name\" Value=\"Board\"/>",
     "levels/setting4/TemplateCollection.zscn:0: template child missing: SandwichMachine1/Bg"},
    {"a filling button missing from the panel", kTemplates, "Value=\"Sandwich3R\"",
     "Value=\"Sandwich4R\"",
     "levels/setting4/TemplateCollection.zscn:0: template child missing: "
     "SandwichMachine1/Buttons/Sandwich3R"},
    {"a bread marker that cannot move to its button", kTemplates,
     "<Animator Type=\"KeyFrame\" Name=\"Move\">", "<Animator Type=\"KeyFrame\" Name=\"Slide\">",
     "levels/setting4/TemplateCollection.zscn:0: template action missing: "
     "SandwichMachine1:Cursor/Glass:Sandwich1L:Move"},
    {"the markers' cursor without its reset", kTemplates, "<State Name=\"0\">",
     "<State Name=\"Zero\">",
     "levels/setting4/TemplateCollection.zscn:0: template state missing: "
     "SandwichMachine1:Cursor:0"},
    {"the record of the faster pair missing", "levels/common/LocationConfigs.xml",
     "<Name Value=\"SandwichMachine3\"/>", "<Name Value=\"SandwichMachineFast\"/>",
     "levels/common/LocationConfigs.xml:0: configuration record missing: Location "
     "SandwichMachine3"},
};

class ContentCheckSandwich : public ::testing::TestWithParam<SandwichBreak> {};

TEST_P(ContentCheckSandwich, NamesTheFileAndTheRule) {
  const SandwichBreak& broken = GetParam();
  CopiedAssets copy;
  const fs::path file = copy.folder() / broken.file;
  std::string text = readBytes(file);
  const size_t at = text.find(broken.find);
  ASSERT_NE(at, std::string::npos) << broken.what;
  // The length replaced is that of the found text, so a replacement of another length shifts the
  // rest of the file rather than overwriting it.
  text.replace(at, std::string(broken.find).size(), broken.replace);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  CContentChecker checker;
  // A failed mount stops the case here, so it is not reported as a missing problem.
  ASSERT_TRUE(checker.mount(copy.folder().string()));
  checker.run();
  const std::vector<std::string>& problems = checker.problems();
  ASSERT_FALSE(problems.empty()) << broken.what;
  bool named = false;
  // rfind from position 0 only matches at the start, which makes this a starts-with test: the
  // expected text must be a prefix of at least one problem line, and any one line is enough.
  for (const std::string& problem : problems) named |= problem.rfind(broken.expected, 0) == 0;
  EXPECT_TRUE(named) << broken.what << "; first problem: " << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Copies, ContentCheckSandwich, ::testing::ValuesIn(kBreaks));

}  // namespace
}  // namespace plimova
