// Helpers shared by the image tests: images with known pixels, files in memory, encoded bytes
// and log capture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/video/CSoftwareImage.h"

namespace yvo {

class IImageWriter;

namespace testing_images {

using Bytes = std::vector<uint8_t>;

// An image whose pixel (x, y) has red 10x, green 20y, blue x + y, alpha 255 - 30x, made as
// A8R8G8B8 and converted to the format.
RefPointer<CSoftwareImage> gradientImage(int32_t width, int32_t height,
                                         ColorFormat format = A8R8G8B8);

Bytes pixelBytes(const CSoftwareImage* image);

// A read-only file over a copy of the bytes, with the given name.
RefPointer<CMemoryReadableFile> memoryFile(const Bytes& bytes, const char* name);

// A growable file to write into.
RefPointer<CVirtualFile> writeFile(const char* name);

// Everything written to the file, from its start.
Bytes contents(CVirtualFile* file);

// The bytes the writer makes of the image; a failed write fails the test.
Bytes encoded(const IImageWriter& writer, const CSoftwareImage* image, int32_t quality = 90);

// A PNG file of an A8R8G8B8 image whose pixel (x, y) is paint(x, y).
std::string paintedPng(int32_t width, int32_t height,
                       const std::function<uint32_t(int32_t, int32_t)>& paint);

// The largest difference of one channel between two images of the same size, as ARGB.
int32_t maxChannelDifference(const CSoftwareImage* a, const CSoftwareImage* b);

// What the action logged (the log writes to standard output), kept out of the test's output.
std::string quietly(const std::function<void()>& action);

}  // namespace testing_images
}  // namespace yvo
