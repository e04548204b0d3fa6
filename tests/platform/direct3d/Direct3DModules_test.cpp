/*
 * Checks that installing Direct3D entry points makes them reachable by library name through
 * platform::loadModule and moduleSymbol, and that uninstalling removes them again. The installed
 * functions do nothing; only the identity of the pointers, and what the forwarded assembler
 * returns, is compared.
 */
#include "platform/direct3d/Direct3DModules.h"

#include <gtest/gtest.h>

#include "platform/Module.h"

namespace yvo {
namespace {

IDirect3D9* createNothing(uint32_t) {
  return nullptr;
}
HRESULT assembleNothing(const char*, uint32_t, const void*, void*, uint32_t, ID3DXBuffer**,
                        ID3DXBuffer**) {
  return E_FAIL;
}

TEST(Direct3DModulesTest, InstallRegistersTheLibrariesByTheirNames) {
  // Installing with only a create function registers d3d9.dll and no D3DX library.
  installDirect3D9(createNothing);
  platform::ModuleHandle d3d9 = platform::loadModule("d3d9.dll");
  ASSERT_NE(d3d9, nullptr);
  EXPECT_EQ(
      reinterpret_cast<Direct3DCreate9Function>(platform::moduleSymbol(d3d9, "Direct3DCreate9")),
      &createNothing);
  // Without D3DX functions no "d3dx9_30.dll" is known.
  EXPECT_EQ(platform::loadModule("d3dx9_30.dll"), nullptr);

  D3DX9Functions d3dx;
  // Only the assembler is filled in, so D3DXCompileShader is looked up as null.
  d3dx.assembleShader = assembleNothing;
  installDirect3D9(createNothing, &d3dx);
  platform::ModuleHandle library = platform::loadModule("d3dx9_30.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(platform::moduleSymbol(library, "D3DXAssembleShader"), nullptr);
  EXPECT_EQ(platform::moduleSymbol(library, "D3DXCompileShader"), nullptr);

  // Uninstalling removes both libraries together.
  uninstallDirect3D9();
  EXPECT_EQ(platform::loadModule("d3d9.dll"), nullptr);
  EXPECT_EQ(platform::loadModule("d3dx9_30.dll"), nullptr);
}

IDirect3D8* createNothing8(uint32_t) {
  return nullptr;
}
HRESULT assembleFails8(const void*, uint32_t, uint32_t, ID3DXBuffer**, ID3DXBuffer**,
                       ID3DXBuffer**) {
  return D3DERR_DRIVERINTERNALERROR;
}

TEST(Direct3DModulesTest, InstallDirect3D8RegistersTheLibraryAndAnswersTheAssembler) {
  ID3DXBuffer* code = nullptr;
  // Before installation, the global assembler answers D3DERR_NOTAVAILABLE.
  EXPECT_EQ(D3DXAssembleShader("vs.1.1", 6, 0, nullptr, &code, nullptr), D3DERR_NOTAVAILABLE);
  installDirect3D8(createNothing8, assembleFails8);
  platform::ModuleHandle d3d8 = platform::loadModule("d3d8.dll");
  ASSERT_NE(d3d8, nullptr);
  EXPECT_EQ(
      reinterpret_cast<Direct3DCreate8Function>(platform::moduleSymbol(d3d8, "Direct3DCreate8")),
      &createNothing8);
  // After installation, the call reaches assembleFails8 and returns its error.
  EXPECT_EQ(D3DXAssembleShader("vs.1.1", 6, 0, nullptr, &code, nullptr),
            D3DERR_DRIVERINTERNALERROR);
  // Direct3D 9 is a library of its own.
  EXPECT_EQ(platform::loadModule("d3d9.dll"), nullptr);

  // After uninstalling, the assembler answers D3DERR_NOTAVAILABLE again.
  uninstallDirect3D8();
  EXPECT_EQ(platform::loadModule("d3d8.dll"), nullptr);
  EXPECT_EQ(D3DXAssembleShader("vs.1.1", 6, 0, nullptr, &code, nullptr), D3DERR_NOTAVAILABLE);
}

}  // namespace
}  // namespace yvo
