#pragma once

namespace yvo {

// sin(k degrees) for the whole degrees k = 0 to 359.
extern const float sineTable[360];

}  // namespace yvo
