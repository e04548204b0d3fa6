/*
 * Copies pixels between software images, converting between colour formats. findBlitRoutine picks
 * a routine from a table keyed by operation, destination format and source format. blitImage clips
 * the source rectangle and destination position against both images and the clip rectangle, fills
 * a BlitJob with the overlap's size, first pixel addresses, pitches and pixel sizes, and runs the
 * routine once. Each conversion routine walks the job row by row and pixel by pixel through the
 * pixel word helpers, while the same-format copy moves whole rows.
 */
#include "engine/video/Blitter.h"

#include <algorithm>
#include <cstring>

#include "engine/video/CSoftwareImage.h"
#include "engine/video/ColorFormat.h"
#include "engine/video/PixelWords.h"

namespace yvo {

namespace {

using namespace pixel;

// Runs a per-pixel conversion over every row of a job.
template <typename Convert>
void eachPixel(const BlitJob& job, Convert convert) {
  // Rows advance by pitch rather than by width times pixel size, so any padding at row ends is
  // skipped.
  const uint8_t* sourceRow = job.source;
  uint8_t* destinationRow = job.destination;
  for (int32_t y = 0; y < job.height; ++y) {
    const uint8_t* s = sourceRow;
    uint8_t* d = destinationRow;
    for (int32_t x = 0; x < job.width; ++x) {
      convert(s, d);
      s += job.sourceBytesPerPixel;
      d += job.destinationBytesPerPixel;
    }
    sourceRow += job.sourcePitch;
    destinationRow += job.destinationPitch;
  }
}

void copySameFormat(const BlitJob& job) {
  // Computed in size_t so width times pixel size cannot overflow int32; memmove also copies
  // correctly when a row's source and destination bytes overlap.
  const size_t rowBytes = size_t(job.width) * size_t(job.sourceBytesPerPixel);
  const uint8_t* s = job.source;
  uint8_t* d = job.destination;
  for (int32_t y = 0; y < job.height; ++y) {
    std::memmove(d, s, rowBytes);
    s += job.sourcePitch;
    d += job.destinationPitch;
  }
}

void a1r5g5b5FromA8r8g8b8(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store16(d, argbToA1r5g5b5(load32(s))); });
}

void a1r5g5b5FromR8g8b8(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) {
    // R8G8B8 has no alpha, so full alpha is set before conversion and the result is always opaque.
    store16(d, argbToA1r5g5b5(0xFF000000u | load24(s)));
  });
}

void a1r5g5b5FromR5g6b5(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) {
    const uint32_t p = load16(s);
    // The top bit is set as opaque, red moves down one bit, green keeps its top five bits and
    // drops its lowest, blue stays: white 0xFFFF gives 0x8000 | 0x7C00 | 0x3E0 | 0x1F = 0xFFFF.
    store16(d, 0x8000 | ((p & 0xF800) >> 1) | ((p & 0x7C0) >> 1) | (p & 0x1F));
  });
}

void r5g6b5FromR8g8b8(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store16(d, rgbToR5g6b5(load24(s))); });
}

void a4r4g4b4FromA8r8g8b8(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store16(d, argbToA4r4g4b4(load32(s))); });
}

void a8r8g8b8FromA1r5g5b5(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store32(d, a1r5g5b5ToArgb(load16(s))); });
}

void a8r8g8b8FromA4r4g4b4(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) {
    const uint32_t p = load16(s);
    // Each 4-bit channel goes to the top of its byte with the low nibble left zero: 0xF84C gives
    // 0xF0000000 | 0x800000 | 0x4000 | 0xC0 = 0xF08040C0.
    store32(d, ((p & 0xF000) << 16) | ((p & 0xF00) << 12) | ((p & 0xF0) << 8) | ((p & 0xF) << 4));
  });
}

void a8r8g8b8FromR8g8b8(const BlitJob& job) {
  // The 24-bit source has no alpha, so full alpha is ORed in.
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store32(d, 0xFF000000u | load24(s)); });
}

void r8g8b8FromA1r5g5b5(const BlitJob& job) {
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store24(d, a1r5g5b5ToArgb(load16(s))); });
}

void r8g8b8FromA8r8g8b8(const BlitJob& job) {
  // Only the colour bytes go to the 24-bit destination; the alpha byte is dropped.
  eachPixel(job, [](const uint8_t* s, uint8_t* d) { store24(d, load32(s)); });
}

// Wildcards for table rows: any format at all, or the same format as the source.
constexpr int32_t kAnyFormat = -1;
constexpr int32_t kSameAsSource = -2;

struct BlitTableRow {
  int32_t operation;
  int32_t destinationFormat;
  int32_t sourceFormat;
  BlitRoutine routine;
};

// Searched in order; operation 0 ends the table.
const BlitTableRow kBlitTable[] = {
    {kBlitCopy, kSameAsSource, kAnyFormat, copySameFormat},
    {kBlitCopy, A1R5G5B5, A8R8G8B8, a1r5g5b5FromA8r8g8b8},
    {kBlitCopy, A1R5G5B5, R8G8B8, a1r5g5b5FromR8g8b8},
    {kBlitCopy, A1R5G5B5, R5G6B5, a1r5g5b5FromR5g6b5},
    {kBlitCopy, R5G6B5, R8G8B8, r5g6b5FromR8g8b8},
    {kBlitCopy, A4R4G4B4, A8R8G8B8, a4r4g4b4FromA8r8g8b8},
    {kBlitCopy, A8R8G8B8, A1R5G5B5, a8r8g8b8FromA1r5g5b5},
    {kBlitCopy, A8R8G8B8, A4R4G4B4, a8r8g8b8FromA4r4g4b4},
    {kBlitCopy, A8R8G8B8, R8G8B8, a8r8g8b8FromR8g8b8},
    {kBlitCopy, R8G8B8, A1R5G5B5, r8g8b8FromA1r5g5b5},
    {kBlitCopy, R8G8B8, A8R8G8B8, r8g8b8FromA8r8g8b8},
    {0, 0, 0, nullptr},
};

}  // namespace

BlitRoutine findBlitRoutine(int32_t operation, int32_t destinationFormat, int32_t sourceFormat) {
  for (const BlitTableRow* row = kBlitTable; row->operation != 0; ++row) {
    if (row->operation != operation) continue;
    const bool destinationMatches =
        row->destinationFormat == kAnyFormat || row->destinationFormat == destinationFormat ||
        (row->destinationFormat == kSameAsSource && destinationFormat == sourceFormat);
    const bool sourceMatches = row->sourceFormat == kAnyFormat || row->sourceFormat == sourceFormat;
    if (destinationMatches && sourceMatches) return row->routine;
  }
  // Pairs the table does not list, such as R5G6B5 from A8R8G8B8, give null, and blitImage then
  // answers 0.
  return nullptr;
}

int32_t blitImage(const Rect* sourceRect, int32_t operation, CSoftwareImage* destination,
                  const Rect* clip, const PixelPosition* position, const CSoftwareImage* source,
                  Color color) {
  if (!destination) return 0;
  const BlitRoutine routine = findBlitRoutine(operation, destination->getColorFormat(),
                                              source ? int32_t(source->getColorFormat()) : -1);
  if (!routine) return 0;
  // Every routine of the table reads pixels: a blit without a source has nothing to copy.
  if (!source || !source->getPixels() || !destination->getPixels()) return 0;

  // Worked in 64 bits: rectangles and positions near the ends of the int32 range must neither
  // overflow nor wrap into the images.
  const Rect whole(0, 0, source->getWidth(), source->getHeight());
  const Rect& from = sourceRect ? *sourceRect : whole;
  // Keep the source rectangle inside the source, so no routine reads outside its pixels.
  const int64_t cutLeft = std::max<int64_t>(0, -int64_t(from.left));
  const int64_t cutTop = std::max<int64_t>(0, -int64_t(from.top));
  const int64_t fromLeft = int64_t(from.left) + cutLeft;
  const int64_t fromTop = int64_t(from.top) + cutTop;
  // The right and bottom edges are clamped to the source's size.
  const int64_t fromRight = std::min<int64_t>(from.right, source->getWidth());
  const int64_t fromBottom = std::min<int64_t>(from.bottom, source->getHeight());

  const Rect destinationWhole(0, 0, destination->getWidth(), destination->getHeight());
  const Rect& clipRect = clip ? *clip : destinationWhole;
  // The clip is clamped to the destination, so a clip larger than the image cannot reach outside
  // it.
  const int64_t clipLeft = std::max<int64_t>(clipRect.left, 0);
  const int64_t clipTop = std::max<int64_t>(clipRect.top, 0);
  const int64_t clipRight = std::min<int64_t>(clipRect.right, destination->getWidth());
  const int64_t clipBottom = std::min<int64_t>(clipRect.bottom, destination->getHeight());

  const int64_t x = int64_t(position ? position->x : 0) + cutLeft;
  const int64_t y = int64_t(position ? position->y : 0) + cutTop;
  const int64_t left = std::max(x, clipLeft);
  const int64_t top = std::max(y, clipTop);
  // The copy ends where the source width runs out or the clip ends: source width 8 at x 13 with
  // clip right 16 gives right 16, so 3 columns. An inverted source rectangle makes right smaller
  // than left and ends in the empty case.
  const int64_t right = std::min(x + (fromRight - fromLeft), clipRight);
  const int64_t bottom = std::min(y + (fromBottom - fromTop), clipBottom);
  if (left >= right || top >= bottom) return 0;
  // Everything left lies inside both images, so it fits their int32 sizes.
  const Rect target{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};

  BlitJob job;
  job.width = target.right - target.left;
  job.height = target.bottom - target.top;
  // When the clip cuts the destination's left edge, the source start moves by the same amount: x
  // -5 with clip left 0 gives left 0 and sourceX fromLeft + 5.
  const int32_t sourceX = int32_t(fromLeft + left - x);
  const int32_t sourceY = int32_t(fromTop + top - y);
  job.sourceRect = Rect(sourceX, sourceY, sourceX + job.width, sourceY + job.height);
  job.destinationRect = target;
  job.sourcePitch = source->getPitch();
  job.destinationPitch = destination->getPitch();
  job.sourceBytesPerPixel = source->getBytesPerPixel();
  job.destinationBytesPerPixel = destination->getBytesPerPixel();
  // Offsets are computed in size_t so row times pitch cannot overflow int32 on large images.
  job.source = static_cast<const uint8_t*>(source->getPixels()) +
               size_t(sourceY) * size_t(job.sourcePitch) +
               size_t(sourceX) * size_t(job.sourceBytesPerPixel);
  job.destination = static_cast<uint8_t*>(destination->getPixels()) +
                    size_t(target.top) * size_t(job.destinationPitch) +
                    size_t(target.left) * size_t(job.destinationBytesPerPixel);
  job.color = color.color;
  routine(job);
  // 1 for a blit that was done; every refusal or empty overlap above answers 0.
  return 1;
}

}  // namespace yvo
