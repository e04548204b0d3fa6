/*
 * Builds a shader material for the Direct3D 9 driver from assembly sources and applies it around
 * draws. create assembles each given program through the D3DX assembler loaded at run time, then
 * appends the renderer to the driver's material table. While the material is set, OnSetMaterial
 * saves the device's vertex shader and installs its own shaders over the base renderer's states.
 * OnRender feeds the constant callback. OnUnsetMaterial puts the saved vertex shader back and
 * clears the pixel shader.
 */
#include "engine/video/CD3D9AsmShaderRenderer.h"

#include <cstring>
#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CD3DX9Functions.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/D3DShaderAssembly.h"
#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"

namespace yvo {

namespace {

// The assembler of "d3dx9_30.dll"; without it nothing is assembled and no shader is made.
auto d3d9AssemblerOf(const char* program) {
  // The lambda keeps only the pointer, so the program text must outlive the assembly call. The
  // length passed is strlen, so the text must be null-terminated.
  return [program](ID3DXBuffer** code, ID3DXBuffer** errors) {
    if (D3DXAssembleShaderFunction assembleShader = CD3DX9Functions::assembleShader())
      assembleShader(program, uint32_t(std::strlen(program)), nullptr, nullptr, 0, code, errors);
  };
}

}  // namespace

int32_t CD3D9AsmShaderRenderer::create(ID3D9DriverServices* driver, const char* vertexProgram,
                                       const char* pixelProgram, IShaderConstantCallback* callback,
                                       int32_t baseMaterialType, int32_t userData) {
  // adopt takes the reference that new hands out. Nothing else holds the renderer on the -1 path,
  // so dropping this pointer is its only release.
  RefPointer<CD3D9AsmShaderRenderer> renderer =
      RefPointer<CD3D9AsmShaderRenderer>::adopt(new CD3D9AsmShaderRenderer(
          driver->getD3D9VideoData().device, callback,
          driver->getNullDriver()->getMaterialRenderer(baseMaterialType), userData));
  // The pixel program is assembled only once the vertex one succeeded. A null program counts as
  // success and leaves that shader unset.
  if (!renderer->assembleVertexShader(vertexProgram) ||
      !renderer->assemblePixelShader(pixelProgram))
    return -1;
  return renderer->registerIn(driver);
}

CD3D9AsmShaderRenderer::CD3D9AsmShaderRenderer(IDirect3DDevice9* device,
                                               IShaderConstantCallback* callback,
                                               IMaterialRenderer* baseRenderer, int32_t userData)
    : device_(device),
      callback_(RefPointer<IShaderConstantCallback>::retain(callback)),
      baseRenderer_(RefPointer<IMaterialRenderer>::retain(baseRenderer)),
      userData_(userData) {}

// Releases the references this renderer holds. A saved vertex shader is still held here if the
// material was set and never unset.
CD3D9AsmShaderRenderer::~CD3D9AsmShaderRenderer() {
  if (vertexShader_) vertexShader_->Release();
  if (savedVertexShader_) savedVertexShader_->Release();
  if (pixelShader_) pixelShader_->Release();
}

// The new type is the table's count before adding: a table of 24 renderers gives type 24.
int32_t CD3D9AsmShaderRenderer::registerIn(ID3D9DriverServices* driver) {
  CNullDriver* engineDriver = driver->getNullDriver();
  return engineDriver->addMaterialRenderer(engineDriver->getMaterialRendererCount(), this, nullptr);
}

bool CD3D9AsmShaderRenderer::assembleVertexShader(const char* program) {
  if (!program) return true;
  const bool created = assembleD3DShader(
      d3d9AssemblerOf(program),
      [&](const uint32_t* code) {
        return device_ && SUCCEEDED(device_->CreateVertexShader(code, &vertexShader_));
      },
      "Vertex shader compilation failed: ", true, "Could not create vertex shader.");
  // Clearing the field on failure makes every later check treat this renderer as having no vertex
  // shader.
  if (!created) vertexShader_ = nullptr;
  return created;
}

bool CD3D9AsmShaderRenderer::assemblePixelShader(const char* program) {
  if (!program) return true;
  const bool created = assembleD3DShader(
      d3d9AssemblerOf(program),
      [&](const uint32_t* code) {
        return device_ && SUCCEEDED(device_->CreatePixelShader(code, &pixelShader_));
      },
      "Pixel shader compilation failed:", false, "Could not create pixel shader.");
  if (!created) pixelShader_ = nullptr;
  return created;
}

void CD3D9AsmShaderRenderer::OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                                           bool resetAllRenderStates,
                                           IMaterialRendererServices* services) {
  // Shaders and base states are applied only when the material type changes or a full reset is
  // asked. The callback and the basic states below run on every call.
  if (material.materialType != lastMaterial.materialType || resetAllRenderStates) {
    if (vertexShader_) {
      // A second application without a release in between must not leak the first save.
      if (savedVertexShader_) savedVertexShader_->Release();
      savedVertexShader_ = nullptr;
      device_->GetVertexShader(&savedVertexShader_);
      if (FAILED(device_->SetVertexShader(vertexShader_)))
        logLine("Could not set vertex shader.", kLogInfo);
    }
    if (pixelShader_ && FAILED(device_->SetPixelShader(pixelShader_)))
      logLine("Could not set pixel shader.", kLogInfo);
    // Passing the material as its own last material, with reset set, makes the base renderer apply
    // all of its states instead of only a difference.
    if (baseRenderer_) baseRenderer_->OnSetMaterial(material, material, true, services);
  }
  if (callback_) callback_->OnSetMaterial(material);
  if (services) services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

bool CD3D9AsmShaderRenderer::OnRender(IMaterialRendererServices* services, int32_t) {
  // Constants are sent only when at least one shader was made, so a renderer without shaders never
  // calls OnSetConstants.
  if (callback_ && (vertexShader_ || pixelShader_)) callback_->OnSetConstants(services, userData_);
  return true;
}

// Reverses OnSetMaterial. The saved vertex shader goes back on the device, the pixel shader slot
// is cleared to null rather than restored, and the base renderer undoes its own states.
void CD3D9AsmShaderRenderer::OnUnsetMaterial() {
  if (vertexShader_) {
    device_->SetVertexShader(savedVertexShader_);
    // The device holds its own reference to whatever it was given back.
    if (savedVertexShader_) savedVertexShader_->Release();
    savedVertexShader_ = nullptr;
  }
  if (pixelShader_) device_->SetPixelShader(nullptr);
  if (baseRenderer_) baseRenderer_->OnUnsetMaterial();
}

bool CD3D9AsmShaderRenderer::isTransparent() const {
  return baseRenderer_ ? baseRenderer_->isTransparent() : false;
}

}  // namespace yvo
