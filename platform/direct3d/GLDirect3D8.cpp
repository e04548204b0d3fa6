/*
 * Presents a Direct3D 8 interface on top of a GLDirect3D9 object, which it holds one reference to
 * from construction until destruction. Queries mostly forward unchanged, with small Direct3D 8
 * differences applied: a fixed adapter description, no multisample quality output, and no
 * automatic mipmaps. Device creation converts the Direct3D 8 present parameters to the 9 form,
 * creates the device through the 9 object, copies the parameters back and wraps the device in a
 * GLDevice8. A creation entry point and a shader assembler that always fails with a text error
 * complete the interface.
 */
#include "platform/direct3d/GLDirect3D8.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/direct3d/GLDevice8.h"

namespace yvo {

namespace {

// A buffer of text that ends with its terminating zero, as D3DX hands out errors.
class TextBuffer : public D3D9Object<ID3DXBuffer> {
 public:
  // Keeps its own copy of the text, so the caller's string need not outlive the buffer.
  explicit TextBuffer(const char* text) : m_text(text) {}
  void* GetBufferPointer() override { return m_text.data(); }
  // The size includes the terminating zero, so "ab" reports 3.
  uint32_t GetBufferSize() override { return uint32_t(m_text.size() + 1); }

 private:
  std::string m_text;
};

}  // namespace

GLDirect3D8::GLDirect3D8() : m_direct3D(new GLDirect3D9()) {}

GLDirect3D8::~GLDirect3D8() {
  m_direct3D->Release();
}

HRESULT GLDirect3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                          D3DADAPTER_IDENTIFIER8* identifier) {
  const HRESULT result = m_direct3D->GetAdapterIdentifier(adapter, flags, identifier);
  if (SUCCEEDED(result)) {
    // The description is overwritten only after the forwarded call succeeds. snprintf truncates
    // the text to fit the field.
    std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                  "OpenGL Direct3D 8 layer");
  }
  return result;
}

HRESULT GLDirect3D8::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) {
  return m_direct3D->GetAdapterDisplayMode(adapter, mode);
}

HRESULT GLDirect3D8::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                                D3DFORMAT surfaceFormat, bool windowed,
                                                D3DMULTISAMPLE_TYPE multiSample) {
  // Direct3D 8 has no multisample quality levels, so nullptr is passed for that output.
  return m_direct3D->CheckDeviceMultiSampleType(adapter, type, surfaceFormat, windowed, multiSample,
                                                nullptr);
}

HRESULT GLDirect3D8::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                       uint32_t usage, D3DRESOURCETYPE resourceType,
                                       D3DFORMAT checkFormat) {
  // Direct3D 8 cannot generate mip maps.
  if (usage & D3DUSAGE_AUTOGENMIPMAP) return D3DERR_NOTAVAILABLE;
  return m_direct3D->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType,
                                       checkFormat);
}

HRESULT GLDirect3D8::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type,
                                            D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                            D3DFORMAT depthStencilFormat) {
  return m_direct3D->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                            depthStencilFormat);
}

HRESULT GLDirect3D8::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                                  uint32_t behaviourFlags, D3DPRESENT_PARAMETERS8* parameters,
                                  IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  D3DPRESENT_PARAMETERS parameters9;
  // Fails when the parameters are missing or GLDevice8::toDirect3D9 rejects them.
  if (!parameters || !GLDevice8::toDirect3D9(*parameters, parameters9)) return D3DERR_INVALIDCALL;
  IDirect3DDevice9* created = nullptr;
  const HRESULT result =
      m_direct3D->CreateDevice(adapter, type, focusWindow, behaviourFlags, &parameters9, &created);
  if (FAILED(result)) return result;
  // Copies the Direct3D 9 parameters back, so the caller sees the values the device settled on.
  // The cast relies on m_direct3D creating GLDevice9 devices.
  GLDevice8::fromDirect3D9(parameters9, *parameters);
  *device = new GLDevice8(static_cast<GLDevice9*>(created), *parameters);
  return D3D_OK;
}

IDirect3D8* glDirect3DCreate8(uint32_t sdkVersion) {
  // Only the exact Direct3D 8 SDK version is accepted; any other gives null.
  if (sdkVersion != D3D8_SDK_VERSION) return nullptr;
  return new GLDirect3D8();
}

HRESULT glD3DXAssembleShader8(const void*, uint32_t, uint32_t, ID3DXBuffer** constants,
                              ID3DXBuffer** code, ID3DXBuffer** errors) {
  if (constants) *constants = nullptr;
  if (code) *code = nullptr;
  // The caller receives the error buffer and must release it. Constants and code are left null.
  if (errors) *errors = new TextBuffer("Shader assembly is not available in the OpenGL layer.");
  return E_FAIL;
}

}  // namespace yvo
