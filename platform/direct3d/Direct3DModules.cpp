/*
 * Registers Direct3D backends with the platform module registry under the DLL names, so the loader
 * can find Direct3DCreate9, Direct3DCreate8 and the D3DX 9 tools by symbol name. The Direct3D 8
 * assembler is not a module symbol. It lives in one static slot that the install and uninstall
 * calls overwrite and installedD3DXAssembleShader8 reads.
 */
#include "platform/direct3d/Direct3DModules.h"

#include "platform/Module.h"
#include "platform/direct3d/GLDirect3D9.h"

namespace yvo {

namespace {

D3DXAssembleShader8Function& assembler8() {
  // A function-local static is set to null before any install call can reach it.
  static D3DXAssembleShader8Function function = nullptr;
  return function;
}

template <typename F>
platform::ModuleProc asProc(F function) {
  return reinterpret_cast<platform::ModuleProc>(function);
}

}  // namespace

void installDirect3D9(Direct3DCreate9Function create, const D3DX9Functions* d3dx) {
  platform::registerModule(kD3D9ModuleName, {{"Direct3DCreate9", asProc(create)}});
  if (d3dx) {
    platform::ModuleSymbols symbols;
    if (d3dx->assembleShader)
      symbols.emplace_back("D3DXAssembleShader", asProc(d3dx->assembleShader));
    if (d3dx->compileShader) symbols.emplace_back("D3DXCompileShader", asProc(d3dx->compileShader));
    platform::registerModule(kD3DX9ModuleName, std::move(symbols));
  } else {
    // Without d3dx, any D3DX 9 module from an earlier install is removed.
    platform::unregisterModule(kD3DX9ModuleName);
  }
}

void installOpenGLDirect3D9() {
  installDirect3D9(&glDirect3DCreate9);
}

void uninstallDirect3D9() {
  platform::unregisterModule(kD3D9ModuleName);
  platform::unregisterModule(kD3DX9ModuleName);
}

void installDirect3D8(Direct3DCreate8Function create, D3DXAssembleShader8Function assemble) {
  platform::registerModule(kD3D8ModuleName, {{"Direct3DCreate8", asProc(create)}});
  assembler8() = assemble;
}

void uninstallDirect3D8() {
  platform::unregisterModule(kD3D8ModuleName);
  assembler8() = nullptr;
}

D3DXAssembleShader8Function installedD3DXAssembleShader8() {
  return assembler8();
}

}  // namespace yvo
