/*
 * Builds a null driver whose device comes from whatever d3d8.dll module the platform loads, so
 * objects under test make recorded calls. The constructor creates the Direct3D object and the
 * device, then fills the video data that the services hand out. It clears the log last, so a test
 * sees only its own calls. The destructor drops the material renderers first, then the device,
 * then the Direct3D object.
 */
#include "tests/support/direct3d/FakeD3D8Driver.h"

#include "platform/Module.h"

namespace yvo {

namespace {

// Driver type 1, the same type FakeD3D8Texture reports.
CDeviceParameters d3d8Parameters() {
  CDeviceParameters result;
  result.driverType = 1;
  result.bits = 32;
  return result;
}

}  // namespace

FakeD3D8Driver::FakeD3D8Driver(RecordingD3D8& d3d)
    : CNullDriver(d3d8Parameters(), nullptr), caps(d3d.script().caps) {
  auto create = reinterpret_cast<Direct3DCreate8Function>(
      platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
  // A missing module or symbol leaves direct3D_ and device_ null, but the driver is still built.
  direct3D_ = create ? create(D3D8_SDK_VERSION) : nullptr;
  if (direct3D_) {
    D3DPRESENT_PARAMETERS8 presentation;
    presentation.Windowed = true;
    presentation.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentation.EnableAutoDepthStencil = true;
    presentation.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice8* device = nullptr;
    direct3D_->CreateDevice(0, D3DDEVTYPE_HAL, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                            &presentation, &device);
    // The static_cast relies on the loaded backend handing out RecordingDevice8 objects.
    device_ = static_cast<RecordingDevice8*>(device);
  }
  videoData_.direct3D = direct3D_;
  videoData_.device = device_;
  videoData_.window = 1;
  // Clears last, so creating the device and other setup calls never show up in a test's expected
  // call list.
  d3d.clearCalls();
}

FakeD3D8Driver::~FakeD3D8Driver() {
  // As the real driver: renderers go before the device does.
  materialRenderers_ = CMaterialRendererTable();
  // The device is released before the Direct3D object that made it.
  if (device_) device_->Release();
  if (direct3D_) direct3D_->Release();
}

void FakeD3D8Driver::setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                                          bool resetAllRenderStates) {
  commonStates.push_back(CommonStates{material, lastMaterial, resetAllRenderStates});
}

}  // namespace yvo
