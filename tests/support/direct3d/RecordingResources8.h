#pragma once

#include "platform/direct3d/D3D8.h"
#include "tests/support/direct3d/RecordingResources.h"

namespace yvo {

using RecordingSurface8 = RecordingSurface<IDirect3DSurface8>;
using RecordingTexture8 = RecordingTexture<IDirect3DTexture8, IDirect3DSurface8>;

}  // namespace yvo
