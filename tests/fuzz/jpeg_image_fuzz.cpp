// JPEG files come from the game's folders and archives: the reader must fail cleanly on any bytes.
#include <cstdint>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/video/CJpegImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/fuzz/ImageFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yvo::CMemoryReadableFile* file = yvo::fuzzFile(data, size, "fuzz.jpg");
  yvo::CJpegImageReader reader;
  reader.isReadableFormat(file);
  file->seek(0, false);
  yvo::checkImage(reader.readImage(file, yvo::NodeCreationContext()));
  file->release();
  return 0;
}
