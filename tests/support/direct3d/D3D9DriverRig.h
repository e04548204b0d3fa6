#pragma once

#include "engine/video/CD3D9Driver.h"
#include "engine/video/ID3D9DriverTexture.h"
#include "tests/support/direct3d/D3DDriverRig.h"
#include "tests/support/direct3d/RecordingD3D9.h"

namespace yvo {
namespace test {

// A Direct3D 9 driver over the recording backend.
class D3D9DriverRig : public D3DDriverRig<CD3D9Driver, ID3D9DriverTexture, RecordingD3D9, 2> {};

}  // namespace test
}  // namespace yvo
