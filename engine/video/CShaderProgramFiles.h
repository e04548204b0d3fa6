#pragma once

#include <memory>

#include "engine/foundation/RefCounted.h"

namespace yvo {

class IFilesManager;
class IReadableFile;
class WString;

// The vertex and pixel program texts read whole from two files, zero-terminated. A missing or
// empty file gives no text (null); the same file given for both is rewound before the second
// read. The texts live as long as this object.
class CShaderProgramTexts {
 public:
  CShaderProgramTexts(IReadableFile* vertexFile, IReadableFile* pixelFile);

  const char* getVertex() const { return vertex_.get(); }
  const char* getPixel() const { return pixel_.get(); }

 private:
  std::unique_ptr<char[]> vertex_;
  std::unique_ptr<char[]> pixel_;
};

// The vertex and pixel program files opened by name through the files manager and held until
// this object goes. A null name opens nothing. A named file that does not open is logged, and
// the pair then holds neither file.
class CShaderProgramFiles {
 public:
  CShaderProgramFiles(IFilesManager* filesManager, const WString* vertexName,
                      const WString* pixelName);

  // False when a named file did not open.
  bool isOpen() const { return open_; }
  IReadableFile* getVertex() const { return vertex_.get(); }
  IReadableFile* getPixel() const { return pixel_.get(); }

 private:
  RefPointer<IReadableFile> vertex_;
  RefPointer<IReadableFile> pixel_;
  bool open_ = false;
};

}  // namespace yvo
