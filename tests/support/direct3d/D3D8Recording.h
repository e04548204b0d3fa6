/*
 * Names the Direct3D 8 recording, which pairs D3D8Script with RecordingDevice8 and is shared
 * through shared_ptr.
 */
#pragma once

#include <memory>

#include "tests/support/direct3d/D3D8Script.h"
#include "tests/support/direct3d/D3DRecording.h"

namespace yvo {

class RecordingDevice8;

using D3D8Recording = D3DRecording<D3D8Script, RecordingDevice8>;
using D3D8RecordingPtr = std::shared_ptr<D3D8Recording>;

}  // namespace yvo
