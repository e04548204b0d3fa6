#pragma once

#include <cstdint>

namespace yvo {

// Builds a Direct3D 8 or 9 texture's mip levels on the processor with the box filters, starting
// with `level` (1 or more) and going on while the level just read was wider or higher than 3.
// Every failure is one warning and stops the chain with false. a1r5g5b5: 16-bit levels are
// A1R5G5B5, else R5G6B5.
template <typename Texture, typename Surface>
bool buildD3DMipLevels(Texture* texture, uint32_t level, bool a1r5g5b5);

}  // namespace yvo
