/*
 * Builds HLSL shader materials for the Direct3D 9 driver. create checks both targets, then
 * compiles each program it is given with the D3DX compiler for the profile its target names. It
 * turns the byte code into device shaders and registers the renderer. The compiler also fills one
 * constant table per stage. OnRender restores the vertex table's defaults before handing over to
 * the assembly-shader renderer, and setShaderVariable writes named float arrays through these
 * tables.
 */
#include "engine/video/CD3D9HlslShaderRenderer.h"

#include <cstring>
#include <string>

#include "engine/foundation/CLogWriter.h"
#include "engine/video/CD3DX9Functions.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/D3DXErrors.h"
#include "engine/video/ID3D9DriverServices.h"

namespace yvo {

namespace {

// Indexed by target. The last slot holds no profile, and the array sizes are the header's counts,
// so adding a profile means changing both.
const char* const kVertexProfiles[CD3D9HlslShaderRenderer::kVertexTargetCount] = {
    "vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0", nullptr};
const char* const kPixelProfiles[CD3D9HlslShaderRenderer::kPixelTargetCount] = {
    "ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0", nullptr};

// Compiles a program; the code (null on failure or without a compiler) with one reference.
ID3DXBuffer* compile(const char* program, const char* entry, const char* profile,
                     const char* failure, ID3DXConstantTable** constants) {
  // Null when the D3DX compiler could not be found. compile then returns null and the stage counts
  // as failed.
  D3DXCompileShaderFunction compileShader = CD3DX9Functions::compileShader();
  if (!compileShader) return nullptr;
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  // Passes no defines, include handler or flags. The stage's constant table is written straight
  // into the renderer member the caller points at.
  const HRESULT result = compileShader(program, uint32_t(std::strlen(program)), nullptr, nullptr,
                                       entry, profile, 0, &code, &errors, constants);
  // On failure this logs the caller's message and then the compiler's error text, if any. Any code
  // buffer is dropped, so the caller sees only null.
  if (FAILED(result)) {
    logLine(failure, kLogInfo);
    if (errors) logLine(d3dxErrorText(errors), kLogInfo);
    if (code) code->Release();
    code = nullptr;
  }
  // The error buffer is released on success and on failure alike.
  if (errors) errors->Release();
  return code;
}

}  // namespace

int32_t CD3D9HlslShaderRenderer::create(ID3D9DriverServices* driver, const char* vertexProgram,
                                        const char* vertexEntry, int32_t vertexTarget,
                                        const char* pixelProgram, const char* pixelEntry,
                                        int32_t pixelTarget, IShaderConstantCallback* callback,
                                        int32_t baseMaterialType, int32_t userData) {
  // The renderer is made before the targets are checked. On every early return the RefPointer
  // drops it, together with whatever it had compiled.
  RefPointer<CD3D9HlslShaderRenderer> renderer =
      RefPointer<CD3D9HlslShaderRenderer>::adopt(new CD3D9HlslShaderRenderer(
          driver->getD3D9VideoData().device, callback,
          driver->getNullDriver()->getMaterialRenderer(baseMaterialType), userData));
  // The targets index the profile tables.
  if (vertexTarget < 0 || vertexTarget >= kVertexTargetCount) {
    logLine("Invalid HLSL vertex shader compilation target", kLogInfo);
    return -1;
  }
  if (pixelTarget < 0 || pixelTarget >= kPixelTargetCount) {
    logLine("Invalid HLSL pixel shader compilation target", kLogInfo);
    return -1;
  }
  // The vertex stage comes first; if it fails, the pixel program is never compiled.
  if (!renderer->compileVertexShader(vertexProgram, vertexEntry, vertexTarget) ||
      !renderer->compilePixelShader(pixelProgram, pixelEntry, pixelTarget))
    return -1;
  // The material type registerIn returns is also the result of create.
  return renderer->registerIn(driver);
}

CD3D9HlslShaderRenderer::CD3D9HlslShaderRenderer(IDirect3DDevice9* device,
                                                 IShaderConstantCallback* callback,
                                                 IMaterialRenderer* baseRenderer, int32_t userData)
    : CD3D9AsmShaderRenderer(device, callback, baseRenderer, userData) {}

CD3D9HlslShaderRenderer::~CD3D9HlslShaderRenderer() {
  // The constant tables come from compile with one reference each, which is dropped here.
  if (vertexConstants_) vertexConstants_->Release();
  if (pixelConstants_) pixelConstants_->Release();
}

bool CD3D9HlslShaderRenderer::compileVertexShader(const char* program, const char* entry,
                                                  int32_t target) {
  // A null program means this stage has no shader, which is not a failure.
  if (!program) return true;
  ID3DXBuffer* code = compile(program, entry, kVertexProfiles[target],
                              "HLSL vertex shader compilation failed:", &vertexConstants_);
  if (!code) return false;
  // Without a device, creation counts as failed, and the byte code is still released.
  const bool created =
      device_ && SUCCEEDED(device_->CreateVertexShader(
                     static_cast<const uint32_t*>(code->GetBufferPointer()), &vertexShader_));
  // The byte code is not needed once the device has made the shader from it.
  code->Release();
  if (!created) {
    // Cleared so that a failed creation leaves no value in the member.
    vertexShader_ = nullptr;
    logLine("Could not create hlsl vertex shader.", kLogInfo);
  }
  return created;
}

bool CD3D9HlslShaderRenderer::compilePixelShader(const char* program, const char* entry,
                                                 int32_t target) {
  if (!program) return true;
  ID3DXBuffer* code = compile(program, entry, kPixelProfiles[target],
                              "HLSL pixel shader compilation failed:", &pixelConstants_);
  if (!code) return false;
  const bool created =
      device_ && SUCCEEDED(device_->CreatePixelShader(
                     static_cast<const uint32_t*>(code->GetBufferPointer()), &pixelShader_));
  code->Release();
  if (!created) {
    pixelShader_ = nullptr;
    logLine("Could not create hlsl pixel shader.", kLogInfo);
  }
  return created;
}

bool CD3D9HlslShaderRenderer::OnRender(IMaterialRendererServices* services, int32_t vertexType) {
  // Restores the defaults the vertex program declares. The pixel table's defaults are not restored
  // here.
  if (vertexConstants_) vertexConstants_->SetDefaults(device_);
  return CD3D9AsmShaderRenderer::OnRender(services, vertexType);
}

bool CD3D9HlslShaderRenderer::setShaderVariable(bool vertexShader, const char* name,
                                                const float* floats, int32_t count) {
  // A stage whose program was not given has no table, so setting one of its variables fails.
  ID3DXConstantTable* table = vertexShader ? vertexConstants_ : pixelConstants_;
  if (!table) return false;
  // A null parent handle searches the top-level constants by name.
  D3DXHANDLE constant = table->GetConstantByName(nullptr, name);
  if (!constant) {
    logLine(std::string("HLSL Variable to set not found: '") + (name ? name : "") +
                "'. Available variables are:",
            kLogWarning);
    // Logs what the table does hold, to help find a misspelt name.
    listConstants(table);
    return false;
  }
  // A negative count is clamped to 0 before the unsigned conversion, so -1 writes nothing instead
  // of a huge count.
  if (FAILED(table->SetFloatArray(device_, constant, floats, count < 0 ? 0u : uint32_t(count)))) {
    logLine("Error setting float array for HLSL variable", kLogWarning);
    return false;
  }
  return true;
}

void CD3D9HlslShaderRenderer::listConstants(ID3DXConstantTable* table) {
  D3DXCONSTANTTABLE_DESC tableDesc;
  if (FAILED(table->GetDesc(&tableDesc))) return;
  // Logs one line per constant with its name, first register and register count. A constant whose
  // description cannot be read is skipped.
  for (uint32_t i = 0; i < tableDesc.Constants; ++i) {
    D3DXHANDLE constant = table->GetConstant(nullptr, i);
    D3DXCONSTANT_DESC desc;
    uint32_t count = 1;
    // count asks for a single description of the constant.
    if (FAILED(table->GetConstantDesc(constant, &desc, &count))) continue;
    logLine(std::string("  '") + (desc.Name ? desc.Name : "") +
                "' Registers:[begin:" + std::to_string(desc.RegisterIndex) +
                ", count:" + std::to_string(desc.RegisterCount) + "]",
            kLogInfo);
  }
}

}  // namespace yvo
