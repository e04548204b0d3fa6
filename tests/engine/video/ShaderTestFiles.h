#pragma once

#include <cstring>
#include <fstream>
#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/foundation/WString.h"
#include "tests/platform/TempFolder.h"

namespace yvo {
namespace test {

// A readable file over a text that outlives it.
inline RefPointer<IReadableFile> textFile(const char* text) {
  return RefPointer<IReadableFile>::adopt(new CMemoryReadableFile(
      const_cast<char*>(text), static_cast<int32_t>(std::strlen(text)), WString(u"text"), false));
}

// Shader program files on disk in a fresh folder, and a files manager to open them by name.
class ShaderFileFolder {
 public:
  WString write(const char* name, const char* text) const {
    const std::string path = folder_.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return WString(path.c_str());
  }
  // A file name in the folder that names no file.
  std::string missingPath() const { return folder_.path() + "/missing.psh"; }

  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());

 private:
  platform::TempFolder folder_;
};

}  // namespace test
}  // namespace yvo
