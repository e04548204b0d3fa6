/*
 * Names the Direct3D 9 recording, which pairs D3D9Script with RecordingDevice9 and is shared
 * through shared_ptr.
 */
#pragma once

#include <memory>

#include "tests/support/direct3d/D3D9Script.h"
#include "tests/support/direct3d/D3DRecording.h"

namespace yvo {

class RecordingDevice9;

using D3D9Recording = D3DRecording<D3D9Script, RecordingDevice9>;
using D3D9RecordingPtr = std::shared_ptr<D3D9Recording>;

}  // namespace yvo
