#pragma once

#include "engine/foundation/Color.h"
#include "engine/video/Dimension2d.h"

namespace yvo {

class IDriverTexture;

// Colour keys of A1R5G5B5 and A8R8G8B8 textures: every texel becomes opaque, and the texels
// equal to the key become 0 (fully transparent). Other formats, a texture that does not lock
// and a key pixel outside the texture are logged and leave the texture as it was; a null
// texture does nothing.

// The key is the colour (converted to the texture's format).
void applyColorKey(IDriverTexture* texture, Color key);
// The key is the texel at the pixel.
void applyColorKeyFromPixel(IDriverTexture* texture, const Position2d& pixel);

}  // namespace yvo
