#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/TextConversion.h"

namespace yvo {
namespace platform {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yvo-platform-XXXXXX").string();
    if (::mkdtemp(&pattern[0]) != nullptr) m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool valid() const { return !m_path.empty(); }
  const std::string& path() const { return m_path; }
  // The folder joined with a relative path, as engine text.
  std::u16string wide(const std::u16string& relative = std::u16string()) const {
    std::u16string result = fromUtf8(m_path);
    if (!relative.empty()) result += u"/" + relative;
    return result;
  }

 private:
  std::string m_path;
};

}  // namespace platform
}  // namespace yvo
