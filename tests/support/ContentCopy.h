// A copy of the built content in a temporary folder, broken by a test and handed to the content
// checker. Only the tools' test program links it: it needs the checker and the built content.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content_check/CContentChecker.h"

namespace plimova {
namespace testing {

std::string readFile(const std::filesystem::path& path);
// A new file in place of any there, so that a hard link's other names keep their bytes.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The same text as the UTF-16 little-endian bytes the tutorial files are written in.
std::string utf16Bytes(const std::string& ascii);

// True when one of the lines holds the part.
bool hasLine(const std::vector<std::string>& lines, const std::string& part);

// The problems the checker finds in a content folder or archive.
std::vector<std::string> check(const std::string& target);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path root;
};

// A copy of the built content to break (its files hard links to the built ones until written
// with writeFile or edit), with the levels of a second act when asked: levels 4
// to 12 copy level 3 (the unused slot 11 keeps LevelIndex 10, as a copy of level 10 does), with
// their briefings, and level 12 plays in setting 2, whose files copy setting 1's.
class ContentCopy {
 public:
  explicit ContentCopy(bool secondAct = false);

  // Replaces the first occurrence of the text in the file, or every one; false when it is not
  // there.
  bool edit(const std::string& file, const std::string& find, const std::string& replace,
            bool every = false);
  CContentChecker& run();

  TempFolder temp;
  std::filesystem::path root = temp.root / "assets";
  CContentChecker checker;

 private:
  static void linkAnew(const std::filesystem::path& from, const std::filesystem::path& to);
  void addSecondAct();
};

}  // namespace testing
}  // namespace plimova
