#pragma once

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3DX8.h"
#include "platform/direct3d/D3DX9.h"

namespace yvo {

inline constexpr char kD3D9ModuleName[] = "d3d9.dll";
inline constexpr char kD3DX9ModuleName[] = "d3dx9_30.dll";
inline constexpr char kD3D8ModuleName[] = "d3d8.dll";

// The shader tools a backend offers as "d3dx9_30.dll".
struct D3DX9Functions {
  D3DXAssembleShaderFunction assembleShader = nullptr;
  D3DXCompileShaderFunction compileShader = nullptr;
};

// Makes a backend the one the loader answers: "d3d9.dll" with "Direct3DCreate9", and
// "d3dx9_30.dll" with "D3DXAssembleShader" and "D3DXCompileShader" when d3dx is given (without
// it no such module is known, as on a machine that lacks the library).
void installDirect3D9(Direct3DCreate9Function create, const D3DX9Functions* d3dx = nullptr);
// Makes the OpenGL backend the one the loader answers, without "d3dx9_30.dll".
void installOpenGLDirect3D9();
// Forgets both modules again.
void uninstallDirect3D9();

// Makes a backend the one the loader answers as "d3d8.dll" with "Direct3DCreate8", and the one
// D3DXAssembleShader (D3DX8.h) calls.
void installDirect3D8(Direct3DCreate8Function create, D3DXAssembleShader8Function assemble);
// Forgets the module and the assembler again.
void uninstallDirect3D8();
// The assembler installDirect3D8 gave, or null.
D3DXAssembleShader8Function installedD3DXAssembleShader8();

}  // namespace yvo
