/*
 * Loads shader program sources. CShaderProgramFiles opens the vertex and pixel files by name and
 * logs any that fail. CShaderProgramTexts reads two already open files into zero-terminated
 * buffers.
 */
#include "engine/video/CShaderProgramFiles.h"

#include <cstddef>

#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"

namespace yvo {

namespace {

// The rest of the file from its position as a zero-terminated text; null for an empty file.
std::unique_ptr<char[]> readWhole(IReadableFile* file) {
  const int32_t size = file->getSize();
  if (size <= 0) return nullptr;
  std::unique_ptr<char[]> text(new char[static_cast<size_t>(size) + 1]);
  const int32_t read = file->read(text.get(), size);
  // A read can return fewer bytes than the size, or a negative count. The terminator goes after
  // the bytes actually read, or at 0 when none were read.
  text[read > 0 ? static_cast<size_t>(read) : 0] = '\0';
  return text;
}

RefPointer<IReadableFile> open(IFilesManager* filesManager, const WString& name,
                               const char16_t* failure) {
  IReadableFile* file = filesManager ? filesManager->openReadFile(name) : nullptr;
  if (!file) {
    WString line(failure);
    line.append(name);
    CLogWriter::getInstance()->log(line, 2);
  }
  return RefPointer<IReadableFile>::adopt(file);
}

}  // namespace

CShaderProgramTexts::CShaderProgramTexts(IReadableFile* vertexFile, IReadableFile* pixelFile) {
  if (vertexFile) vertex_ = readWhole(vertexFile);
  // When one file serves both programs, the first read has left it at its end. Rewinding gives the
  // pixel text the whole file again.
  if (pixelFile && pixelFile == vertexFile) pixelFile->seek(0);
  if (pixelFile) pixel_ = readWhole(pixelFile);
}

CShaderProgramFiles::CShaderProgramFiles(IFilesManager* filesManager, const WString* vertexName,
                                         const WString* pixelName) {
  if (vertexName) {
    vertex_ = open(filesManager, *vertexName, u"Could not open vertex shader program file: ");
    // If the vertex file fails, the pixel file is never tried and open_ stays false.
    if (!vertex_) return;
  }
  if (pixelName) {
    pixel_ = open(filesManager, *pixelName, u"Could not open pixel shader program file: ");
    if (!pixel_) {
      // Dropping the vertex file keeps the rule that a failed pair holds neither file.
      vertex_.reset();
      return;
    }
  }
  open_ = true;
}

}  // namespace yvo
