#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/video/ColorFormat.h"

namespace yvo {

class CSoftwareImage;

// The image in another of the five image formats, for the writers of packed files and the
// tools: the blitter lacks some pairs (R5G6B5 and A8R8G8B8, A4R4G4B4 to anything but
// A8R8G8B8), so this goes through A8R8G8B8. The image itself, with a new reference, when it
// already has the format; null for a format images cannot hold.
RefPointer<CSoftwareImage> convertImage(const CSoftwareImage* image, ColorFormat format);

}  // namespace yvo
