#pragma once

#include "engine/video/CD3D8Driver.h"
#include "engine/video/ID3D8DriverTexture.h"
#include "tests/support/direct3d/D3DDriverRig.h"
#include "tests/support/direct3d/RecordingD3D8.h"

namespace yvo {
namespace test {

// A Direct3D 8 driver over the recording backend.
class D3D8DriverRig : public D3DDriverRig<CD3D8Driver, ID3D8DriverTexture, RecordingD3D8, 1> {};

}  // namespace test
}  // namespace yvo
