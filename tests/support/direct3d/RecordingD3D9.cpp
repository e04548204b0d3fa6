/*
 * Stands in for the Direct3D 9 module, and optionally the D3DX module, while a RecordingD3D9
 * lives. The creation entry point logs to the one live instance's recording and answers from its
 * script. The D3DX entry points are registered only when the script's withD3DX is set at install
 * time.
 */
#include "tests/support/direct3d/RecordingD3D9.h"

#include <cstdio>
#include <cstdlib>

#include "platform/direct3d/Direct3DModules.h"
#include "tests/support/direct3d/RecordingD3DX9.h"
#include "tests/support/direct3d/RecordingDirect3D9.h"

namespace yvo {

namespace {

RecordingD3D9* g_current = nullptr;

// The call is logged before checking. A wrong SDK version or a scripted creation failure gives
// null. Otherwise the result is a new Direct3D 9 object over the shared recording.
IDirect3D9* recordingCreate9(uint32_t sdkVersion) {
  if (!g_current) return nullptr;
  const D3D9RecordingPtr& recording = g_current->recording();
  recording->record(d3dCall("Direct3DCreate9", sdkVersion));
  if (sdkVersion != D3D_SDK_VERSION || recording->script.createFails) return nullptr;
  return new RecordingDirect3D9(recording);
}

}  // namespace

// Reports a single simultaneous render target and version 2.0 shaders.
D3DCAPS9 D3D9Script::defaultCaps() {
  D3DCAPS9 caps;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE;
  caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP;
  caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps.StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT;
  caps.MaxTextureWidth = 4096;
  caps.MaxTextureHeight = 4096;
  caps.MaxAnisotropy = 16;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = 6;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxPrimitiveCount = 0xFFFFF;
  caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
  caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
  caps.NumSimultaneousRTs = 1;
  return caps;
}

RecordingD3D9::RecordingD3D9() : RecordingD3D9(D3D9Script()) {}

// A second live instance aborts. The script is in place before reinstall runs, so withD3DX is read
// from it.
RecordingD3D9::RecordingD3D9(const D3D9Script& script)
    : m_recording(std::make_shared<D3D9Recording>()) {
  if (g_current) {
    std::fprintf(stderr, "Only one RecordingD3D9 may live at a time.\n");
    std::abort();
  }
  m_recording->script = script;
  g_current = this;
  reinstall();
}

// The modules are uninstalled first, so no entry point runs while g_current is already null.
RecordingD3D9::~RecordingD3D9() {
  uninstallDirect3D9();
  g_current = nullptr;
}

// The function table is static so the pointer handed to installDirect3D9 stays valid after return.
// When withD3DX is false, null is passed instead. A change to withD3DX takes effect only through
// this call.
void RecordingD3D9::reinstall() {
  static const D3DX9Functions d3dx{recordingAssembleShader, recordingCompileShader};
  installDirect3D9(recordingCreate9, m_recording->script.withD3DX ? &d3dx : nullptr);
}

std::vector<D3D9Call> RecordingD3D9::callsNamed(const std::string& name) const {
  return m_recording->callsNamed(name);
}

size_t RecordingD3D9::countOf(const std::string& name) const {
  return callsNamed(name).size();
}

std::vector<std::string> RecordingD3D9::callNames() const {
  return m_recording->callNames();
}

RecordingD3D9* RecordingD3D9::current() {
  return g_current;
}

}  // namespace yvo
