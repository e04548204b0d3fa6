#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/ColorFormat.h"

namespace yvo {

class CSoftwareImage;

// The image in another of the five image formats, for the packed formats and the tools: the
// blitter lacks some pairs (R5G6B5 and A8R8G8B8, A4R4G4B4 to anything but A8R8G8B8), so this
// goes through A8R8G8B8. The image itself, with a new reference, when it already has the
// format; null for a format images cannot hold. A new image carries the context.
RefPointer<CSoftwareImage> convertImage(const CSoftwareImage* image, ColorFormat format,
                                        const NodeCreationContext& context = NodeCreationContext());

// Sets the alpha byte of each A8R8G8B8 pixel of argb to the first byte of the R8G8B8 or
// A8R8G8B8 alpha pixel at the same place. Images of different sizes merge only where both have
// pixels, after a warning naming the file.
void mergeAlphaChannel(CSoftwareImage* argb, const CSoftwareImage* alpha, const WString& fileName);

// The alpha channel of an A8R8G8B8 image as a grey image in R8G8B8 or A8R8G8B8 (opaque), the
// form the packed formats keep their alpha parts in.
RefPointer<CSoftwareImage> extractAlphaChannel(const CSoftwareImage* argb, ColorFormat format);

}  // namespace yvo
