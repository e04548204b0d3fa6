#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Rect.h"

namespace yvo {

class CSoftwareImage;

// Where the top-left corner of a blitted image lands in the destination.
struct PixelPosition {
  int32_t x = 0;
  int32_t y = 0;
};

// Everything a blit routine needs: the clipped area, both starting pixels and both strides.
struct BlitJob {
  Rect destinationRect;
  Rect sourceRect;
  uint32_t color = 0;
  const uint8_t* source = nullptr;
  uint8_t* destination = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sourcePitch = 0;
  int32_t destinationPitch = 0;
  int32_t sourceBytesPerPixel = 0;
  int32_t destinationBytesPerPixel = 0;
};

using BlitRoutine = void (*)(const BlitJob& job);

// The one blit operation the engine uses: copy with format conversion.
constexpr int32_t kBlitCopy = 3;

// The routine for an operation and a pair of formats, or null. A source format of -1 asks for a
// routine that needs no source.
BlitRoutine findBlitRoutine(int32_t operation, int32_t destinationFormat, int32_t sourceFormat);

// Copies the source rectangle (null: the whole source) of the source image to the position (null:
// 0, 0) of the destination, clipped to the clip rectangle (null: the whole destination). Returns
// 1 when a routine ran, 0 when there is none for the formats or nothing is left after clipping.
int32_t blitImage(const Rect* sourceRect, int32_t operation, CSoftwareImage* destination,
                  const Rect* clip, const PixelPosition* position, const CSoftwareImage* source,
                  Color color);

}  // namespace yvo
