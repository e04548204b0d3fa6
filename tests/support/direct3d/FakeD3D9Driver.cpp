/*
 * Builds a null driver whose device comes from whatever d3d9.dll module the platform loads, so
 * objects under test make recorded calls. It works like the Direct3D 8 fake, except that the
 * presentation asks for no automatic depth stencil. Named shader constants are forwarded to the
 * material renderer of currentType, so those tests reach real lookup code.
 */
#include "tests/support/direct3d/FakeD3D9Driver.h"

#include "engine/video/CD3D9MaterialRenderer.h"
#include "platform/Module.h"

namespace yvo {

namespace {

// Driver type 2 tells the null driver it stands for Direct3D 9.
CDeviceParameters d3d9Parameters() {
  CDeviceParameters result;
  result.driverType = 2;
  result.bits = 32;
  return result;
}

}  // namespace

FakeD3D9Driver::FakeD3D9Driver(RecordingD3D9& d3d)
    : CNullDriver(d3d9Parameters(), nullptr), caps(d3d.script().caps) {
  auto create = reinterpret_cast<Direct3DCreate9Function>(
      platform::moduleSymbol(platform::loadModule("d3d9.dll"), "Direct3DCreate9"));
  // A missing module or symbol leaves direct3D_ and device_ null, but the driver is still built.
  direct3D_ = create ? create(D3D_SDK_VERSION) : nullptr;
  if (direct3D_) {
    D3DPRESENT_PARAMETERS presentation;
    presentation.Windowed = true;
    presentation.BackBufferFormat = D3DFMT_X8R8G8B8;
    IDirect3DDevice9* device = nullptr;
    direct3D_->CreateDevice(0, D3DDEVTYPE_HAL, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                            &presentation, &device);
    // The static_cast relies on the loaded backend handing out RecordingDevice9 objects.
    device_ = static_cast<RecordingDevice9*>(device);
  }
  videoData_.direct3D = direct3D_;
  videoData_.device = device_;
  videoData_.window = 1;
  // Clears after setup, so device creation never shows up in a test's expected call list.
  d3d.clearCalls();
}

FakeD3D9Driver::~FakeD3D9Driver() {
  // As the real driver: renderers go before the device does.
  materialRenderers_ = CMaterialRendererTable();
  // The device is released before the Direct3D object that made it.
  if (device_) device_->Release();
  if (direct3D_) direct3D_->Release();
}

void FakeD3D9Driver::setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                                          bool resetAllRenderStates) {
  commonStates.push_back(CommonStates{material, lastMaterial, resetAllRenderStates});
}

bool FakeD3D9Driver::setVertexShaderConstant(const char* name, const float* floats, int32_t count) {
  // Passes true to mark the vertex stage and returns the helper's answer unchanged; the renderer
  // is the one registered for currentType.
  return CD3D9MaterialRenderer::setShaderVariableIn(getMaterialRenderer(currentType), true, name,
                                                    floats, count);
}

bool FakeD3D9Driver::setPixelShaderConstant(const char* name, const float* floats, int32_t count) {
  // The same as the vertex version, but passes false for the pixel stage.
  return CD3D9MaterialRenderer::setShaderVariableIn(getMaterialRenderer(currentType), false, name,
                                                    floats, count);
}

}  // namespace yvo
