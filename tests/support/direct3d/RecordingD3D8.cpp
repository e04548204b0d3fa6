/*
 * Stands in for the Direct3D 8 module while a RecordingD3D8 lives: its constructor installs two
 * entry points, one creating Direct3D 8 and one assembling shaders, and both log to and answer
 * from the shared recording. The entry points find that recording through a file-scoped pointer to
 * the one live instance, and they fail when no instance is alive. A script set at construction
 * decides what the entry points answer. Tests then read the logged calls back by name or in order.
 */
#include "tests/support/direct3d/RecordingD3D8.h"

#include <cstdio>
#include <cstdlib>

#include "platform/direct3d/Direct3DModules.h"
#include "tests/support/direct3d/RecordingD3DX9.h"
#include "tests/support/direct3d/RecordingDirect3D8.h"

namespace yvo {

namespace {

// The one live instance. Both entry points read it and fail while it is null.
RecordingD3D8* g_current = nullptr;

// Every call is logged, including one with the wrong SDK version. A version mismatch or a scripted
// creation failure gives null. Otherwise the result is a new Direct3D 8 object sharing this
// recording.
IDirect3D8* recordingCreate8(uint32_t sdkVersion) {
  if (!g_current) return nullptr;
  const D3D8RecordingPtr& recording = g_current->recording();
  recording->record(d3dCall("Direct3DCreate8", sdkVersion));
  if (sdkVersion != D3D8_SDK_VERSION || recording->script.createFails) return nullptr;
  return new RecordingDirect3D8(recording);
}

// The script's error text, or 16 bytes of "code": the drivers look at nothing but its presence.
HRESULT recordingAssemble8(const void* source, uint32_t sourceLength, uint32_t flags,
                           ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors) {
  if (!g_current) return E_FAIL;
  const D3D8RecordingPtr& recording = g_current->recording();
  // The call is logged before any argument check, so a refused call still shows up. The third
  // value notes whether a constants buffer was asked for, and text holds the source when one is
  // given.
  D3D9Call call = d3dCall("D3DXAssembleShader", sourceLength, flags, constants != nullptr);
  if (source) call.text.assign(static_cast<const char*>(source), sourceLength);
  recording->record(call);
  if (!source || !code) return D3DERR_INVALIDCALL;
  const std::string& text = recording->script.shaderErrors;
  // A non-empty shaderErrors always fails the call. The error buffer, when the caller asks for
  // one, holds the text plus a trailing NUL so it reads as a C string.
  if (!text.empty()) {
    if (errors) {
      std::vector<uint8_t> bytes(text.begin(), text.end());
      bytes.push_back(0);
      *errors = new RecordingBuffer(recording, std::move(bytes));
    }
    return E_FAIL;
  }
  *code = new RecordingBuffer(recording, std::vector<uint8_t>(16, 0xAB));
  return D3D_OK;
}

}  // namespace

// Shader versions are set here because the device refuses to create shaders when the script's caps
// report version 0.
D3DCAPS8 D3D8Script::defaultCaps() {
  D3DCAPS8 caps;
  caps.Caps = D3DCAPS_READ_SCANLINE;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
  caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps.StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT;
  caps.MaxTextureWidth = 4096;
  caps.MaxTextureHeight = 4096;
  caps.MaxAnisotropy = 8;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = 6;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxPrimitiveCount = 0xFFFFF;
  caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
  caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
  return caps;
}

RecordingD3D8::RecordingD3D8() : RecordingD3D8(D3D8Script()) {}

// A second live instance aborts the process. The script is stored and g_current set before the
// modules are installed, so the entry points see both from their first call.
RecordingD3D8::RecordingD3D8(const D3D8Script& script)
    : m_recording(std::make_shared<D3D8Recording>()) {
  if (g_current) {
    std::fprintf(stderr, "Only one RecordingD3D8 may live at a time.\n");
    std::abort();
  }
  m_recording->script = script;
  g_current = this;
  reinstall();
}

void RecordingD3D8::reinstall() {
  installDirect3D8(recordingCreate8, recordingAssemble8);
}

// The modules are uninstalled before g_current is cleared. Objects still alive keep the shared
// recording alive, but later entry-point calls fail.
RecordingD3D8::~RecordingD3D8() {
  uninstallDirect3D8();
  g_current = nullptr;
}

std::vector<D3D9Call> RecordingD3D8::callsNamed(const std::string& name) const {
  return m_recording->callsNamed(name);
}

// Builds the filtered copy and counts it.
size_t RecordingD3D8::countOf(const std::string& name) const {
  return callsNamed(name).size();
}

std::vector<std::string> RecordingD3D8::callNames() const {
  return m_recording->callNames();
}

RecordingD3D8* RecordingD3D8::current() {
  return g_current;
}

}  // namespace yvo
