#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

// The platform queries of the device. Only what the device itself needs is declared so far:
// it holds one reference and releases it when it goes away.
class CPlatformServices : public virtual RefCounted {};

}  // namespace yvo
