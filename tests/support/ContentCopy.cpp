/*
 * Test helpers that make a writable copy of the built content, break it and hand it to the content
 * checker. A ContentCopy fills its TempFolder's "assets" subfolder with hard links to the built
 * files where it can. Because edit and writeFile put a new file in place of a linked one, the
 * built content keeps its bytes. With secondAct, addSecondAct reshapes the copy before any test
 * edit. run, or the free check over any target, mounts the content and runs the checker only when
 * the mount succeeds.
 */
#include "tests/support/ContentCopy.h"

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

namespace plimova {
namespace testing {

namespace fs = std::filesystem;

// The file is read in binary, so line endings and zero bytes stay as stored. A file that does not
// open gives an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // A copy's file may be a hard link to the built content: it is replaced by a new file, never
  // written through.
  std::error_code absent;
  // The error_code overload makes a missing path a quiet no-op. Removing first drops only this
  // name, so the link's other names keep their bytes.
  fs::remove(path, absent);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each char is followed by a zero byte, so "ab" becomes 'a',0,'b',0: four bytes with no byte-order
// mark. This holds only for ASCII text.
std::string utf16Bytes(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// part may sit anywhere in a line. An empty vector gives false, and an empty part matches any
// line.
bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// When the mount fails the checks are skipped, and the result is whatever problems the checker
// holds after the mount.
std::vector<std::string> check(const std::string& target) {
  CContentChecker checker;
  if (checker.mount(target)) checker.run();
  return checker.problems();
}

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "yvo-content-XXXXXX").string();
  // mkdtemp turns the trailing six X's into a unique suffix in place, inside the string's own
  // buffer, and creates the directory.
  root = mkdtemp(&pattern[0]);
}

TempFolder::~TempFolder() {
  // This removes the whole tree, including any content copied or linked into it.
  fs::remove_all(root);
}

// Links, not copies: a case reads most of the content unchanged, and writeFile replaces the
// files it breaks. A temporary folder on another file system than the build gets copies.
ContentCopy::ContentCopy(bool secondAct) {
  // Hard links cannot cross file systems, and the error_code overload reports that instead of
  // throwing. The partial tree is removed first so that the plain copy does not meet files the
  // first attempt already made.
  std::error_code apart;
  fs::copy(YVO_ASSETS_DIR, root, fs::copy_options::recursive | fs::copy_options::create_hard_links,
           apart);
  if (apart) {
    fs::remove_all(root);
    fs::copy(YVO_ASSETS_DIR, root, fs::copy_options::recursive);
  }
  // This runs after the copy, so its links and rewrites act on files inside root.
  if (secondAct) addSecondAct();
}

bool ContentCopy::edit(const std::string& file, const std::string& find, const std::string& replace,
                       bool every) {
  // Trace: text "aXa", find "a", replace "ab", every set. The first replacement gives "abXa". The
  // search resumes at 2 and finds 3, giving "abXab". Resuming at 5 finds nothing. Starting past
  // each replacement keeps a replacement that contains find from being matched again.
  std::string text = readFile(root / file);
  size_t at = text.find(find);
  if (at == std::string::npos) return false;
  do {
    text.replace(at, find.size(), replace);
    at = text.find(find, at + replace.size());
  } while (every && at != std::string::npos);
  writeFile(root / file, text);
  return true;
}

CContentChecker& ContentCopy::run() {
  // The checker is kept, so the test can read its problems after the run.
  if (checker.mount(root.string())) checker.run();
  return checker;
}

// Overwriting a linked file would write through the link.
void ContentCopy::linkAnew(const fs::path& from, const fs::path& to) {
  std::error_code absent;
  fs::remove(to, absent);
  fs::create_hard_link(from, to);
}

// Whatever later levels and settings the content has are replaced by these copies.
void ContentCopy::addSecondAct() {
  // setting2 is emptied and then linked file by file to setting1. A later writeFile on a setting2
  // file leaves setting1 unchanged.
  fs::remove_all(root / "levels/setting2");
  fs::copy(root / "levels/setting1", root / "levels/setting2",
           fs::copy_options::recursive | fs::copy_options::create_hard_links);
  // Atlas names are unique across the atlases.
  writeFile(root / "atlases/Setting2.xml",
            std::regex_replace(readFile(root / "atlases/Setting1.xml"), std::regex("n=\"S1_"),
                               "n=\"S2_"));
  const fs::path icons = root / "scenes/images/GameMenu/ShopIcons";
  for (const auto& entry : fs::directory_iterator(icons)) {
    const std::string name = entry.path().filename().string();
    // Each name starting with "S1" gets an "S2" twin: "S1Cake.png" is linked as "S2Cake.png".
    if (name.rfind("S1", 0) == 0) linkAnew(entry.path(), icons / ("S2" + name.substr(2)));
  }
  linkAnew(icons / "DancePad1_s1.png", icons / "DancePad1_s2.png");
  std::string dictionary = readFile(root / "strings/Dictionary.xml");
  // Keys already in the dictionary are kept. Each missing one is inserted just before the closing
  // tag with placeholder text.
  for (const char* key : {"1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "1.10", "2.1"}) {
    const std::string entry = std::string("<s n=\"Briefing") + key + "\">";
    if (dictionary.find(entry) == std::string::npos)
      dictionary.insert(dictionary.find("</Dictionary>"), entry + "A day at the club.</s>\r\n");
  }
  writeFile(root / "strings/Dictionary.xml", dictionary);
  // fs::remove returns false without throwing when a tutorial file is absent.
  for (int32_t n = 4; n <= 60; ++n) {
    for (const char* prefix : {"Level", "ShopLevel"})
      fs::remove(root / "levels/tutorials" / (prefix + std::to_string(n) + ".xml"));
  }
  for (const char* file :
       {"levels/common/LevelConfigs.xml", "levels/common/LevelConfigsEasy.xml"}) {
    std::string text = readFile(root / file);
    // The third level's block is matched by its exact tab and CRLF layout. end lands just past the
    // CRLF after its closing tag.
    const size_t begin = text.find("\t<Level>\r\n\t\t<LevelIndex Value=\"3\"/>");
    const size_t end = text.find("</Level>", begin) + std::strlen("</Level>\r\n");
    const std::string third = text.substr(begin, end - begin);
    // The levels after the third go.
    for (size_t next = text.find("\t<Level>", end); next != std::string::npos;
         next = text.find("\t<Level>", end)) {
      const size_t close = text.find("</Level>", next) + std::strlen("</Level>\r\n");
      text.erase(next, close - next);
    }
    std::string added;
    // Nine copies of level 3 get indices 4 to 10, 10 again for n 11, and 12. Only the copy for n
    // 12 moves from setting 1 to 2.
    for (int32_t n = 4; n <= 12; ++n) {
      std::string level = third;
      const std::string index = "<LevelIndex Value=\"3\"/>";
      level.replace(level.find(index), index.size(),
                    "<LevelIndex Value=\"" + std::to_string(n == 11 ? 10 : n) + "\"/>");
      if (n == 12) {
        const std::string setting = "<SettingIndex Value=\"1\"/>";
        level.replace(level.find(setting), setting.size(), "<SettingIndex Value=\"2\"/>");
      }
      added += level;
    }
    // The copies go right after level 3, where the erased levels stood.
    text.insert(end, added);
    writeFile(root / file, text);
  }
}

}  // namespace testing
}  // namespace plimova
