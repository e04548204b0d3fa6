/*
 * Wraps Direct3D 8 assembly shaders as an engine material. create assembles the given programs
 * with the D3DX assembler into device shader handles and registers the renderer at a new material
 * type. After that, the driver calls OnSetMaterial, OnRender and OnUnsetMaterial around each draw:
 * shaders and the base renderer's states are set only when the material type changes or a reset is
 * asked for, while the callback hears about every material and, once per draw, sets constants. The
 * destructor deletes whichever handles were made.
 */
#include "engine/video/CD3D8AsmShaderRenderer.h"

#include <cstring>
#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/D3DShaderAssembly.h"
#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "platform/direct3d/D3DX8.h"

namespace yvo {

namespace {

// D3DX 8's assembler, linked in.
auto d3d8AssemblerOf(const char* program) {
  // The lambda keeps only the pointer, so the text must stay alive and null-terminated until the
  // assembler runs. It passes no flags, defines or include handler.
  return [program](ID3DXBuffer** code, ID3DXBuffer** errors) {
    D3DXAssembleShader(program, uint32_t(std::strlen(program)), 0, nullptr, code, errors);
  };
}

}  // namespace

// Passed to CreateVertexShader for each vertex shader this class makes; pixel shaders take no
// declaration.
const uint32_t CD3D8AsmShaderRenderer::kDeclaration[] = {D3DVSD_STREAM(0),
                                                         D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                                         D3DVSD_REG(1, D3DVSDT_FLOAT3),
                                                         D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                                         D3DVSD_REG(3, D3DVSDT_FLOAT2),
                                                         D3DVSD_REG(4, D3DVSDT_FLOAT2),
                                                         D3DVSD_END()};

int32_t CD3D8AsmShaderRenderer::create(ID3D8DriverServices* driver, const char* vertexProgram,
                                       const char* pixelProgram, IShaderConstantCallback* callback,
                                       int32_t baseMaterialType, int32_t userData) {
  CNullDriver* engineDriver = driver->getNullDriver();
  // adopt takes over the reference that new gives, so an early return of -1 destroys the renderer,
  // and its destructor deletes any shader already made.
  RefPointer<CD3D8AsmShaderRenderer> renderer = RefPointer<CD3D8AsmShaderRenderer>::adopt(
      new CD3D8AsmShaderRenderer(driver->getD3D8VideoData().device, callback,
                                 engineDriver->getMaterialRenderer(baseMaterialType), userData));
  // The vertex program is assembled first, so a failing pixel program still leaves a vertex handle
  // for the destructor to delete.
  if (!renderer->assembleVertexShader(vertexProgram) ||
      !renderer->assemblePixelShader(pixelProgram))
    return -1;
  // Asks for the index equal to the current count, one past the last registered type; whatever
  // addMaterialRenderer returns is the type given back to the caller.
  return engineDriver->addMaterialRenderer(engineDriver->getMaterialRendererCount(), renderer.get(),
                                           nullptr);
}

CD3D8AsmShaderRenderer::CD3D8AsmShaderRenderer(IDirect3DDevice8* device,
                                               IShaderConstantCallback* callback,
                                               IMaterialRenderer* baseRenderer, int32_t userData)
    : device_(device),
      callback_(RefPointer<IShaderConstantCallback>::retain(callback)),
      baseRenderer_(RefPointer<IMaterialRenderer>::retain(baseRenderer)),
      userData_(userData) {}

CD3D8AsmShaderRenderer::~CD3D8AsmShaderRenderer() {
  if (vertexShader_) device_->DeleteVertexShader(vertexShader_);
  if (pixelShader_) device_->DeletePixelShader(pixelShader_);
}

bool CD3D8AsmShaderRenderer::assembleVertexShader(const char* program) {
  // No program means no shader, which is not a failure: the handle stays 0.
  if (!program) return true;
  const bool created = assembleD3DShader(
      d3d8AssemblerOf(program),
      [&](const uint32_t* code) {
        // Without a device, creation counts as failed even when assembly succeeded.
        return device_ &&
               SUCCEEDED(device_->CreateVertexShader(kDeclaration, code, &vertexShader_, 0));
      },
      "Vertex shader compilation failed: ", true, "Could not create vertex shader.");
  // Keeps the rule that 0 means no shader, which the destructor and OnSetMaterial rely on.
  if (!created) vertexShader_ = 0;
  return created;
}

bool CD3D8AsmShaderRenderer::assemblePixelShader(const char* program) {
  if (!program) return true;
  const bool created = assembleD3DShader(
      d3d8AssemblerOf(program),
      [&](const uint32_t* code) {
        return device_ && SUCCEEDED(device_->CreatePixelShader(code, &pixelShader_));
      },
      "Pixel shader compilation failed:", false, "Could not create pixel shader.");
  if (!created) pixelShader_ = 0;
  return created;
}

void CD3D8AsmShaderRenderer::OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                                           bool resetAllRenderStates,
                                           IMaterialRendererServices* services) {
  // The base renderer gets the material as both current and last, with reset forced, so it sets
  // all of its states rather than only the ones that differ.
  if (material.materialType != lastMaterial.materialType || resetAllRenderStates) {
    if (vertexShader_ && FAILED(device_->SetVertexShader(vertexShader_)))
      logLine("Could not set vertex shader.", kLogInfo);
    if (pixelShader_ && FAILED(device_->SetPixelShader(pixelShader_)))
      logLine("Could not set pixel shader.", kLogInfo);
    if (baseRenderer_) baseRenderer_->OnSetMaterial(material, material, true, services);
  }
  // The callback hears about every material, even when the type is unchanged, before the basic
  // states are set.
  if (callback_) callback_->OnSetMaterial(material);
  if (services) services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

bool CD3D8AsmShaderRenderer::OnRender(IMaterialRendererServices* services, int32_t) {
  // Constants are pushed only when at least one shader exists; the result is always true.
  if (callback_ && (vertexShader_ || pixelShader_)) callback_->OnSetConstants(services, userData_);
  return true;
}

void CD3D8AsmShaderRenderer::OnUnsetMaterial() {
  // Only the pixel shader is unbound, so later fixed-function draws are not shaded by it.
  if (pixelShader_) device_->SetPixelShader(0);
  if (baseRenderer_) baseRenderer_->OnUnsetMaterial();
}

bool CD3D8AsmShaderRenderer::isTransparent() const {
  // With no base renderer, the material counts as opaque.
  return baseRenderer_ ? baseRenderer_->isTransparent() : false;
}

}  // namespace yvo
