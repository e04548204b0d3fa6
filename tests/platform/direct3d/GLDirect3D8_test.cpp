/*
 * Tests the OpenGL-backed Direct3D 8 layer: object creation through the module loader, adapter and
 * capability queries, translation of Direct3D 8 present parameters into Direct3D 9 ones, device
 * creation, and the shader assembler. The fixture installs a fake window system with a 1280x1024
 * 32-bit mode, installs the OpenGL Direct3D 8 module and resolves Direct3DCreate8 from "d3d8.dll"
 * before each test. TearDown undoes these steps in reverse order. The GLDevice8 and assembler
 * tests call their functions directly and need no fixture.
 */
#include "platform/direct3d/GLDirect3D8.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FakeWindowSystem.h"
#include "platform/Module.h"
#include "platform/direct3d/Direct3DModules.h"
#include "platform/direct3d/GLDevice8.h"

namespace yvo {
namespace {
// Apart from the Direct3D 9 test's names, which share the unity source.
namespace gl8 {

// Hands every message to whichever window system is installed, here the fake, so the test window
// class needs no handling of its own.
intptr_t defaultProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                     intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Before a device there is no OpenGL context: the Direct3D 9 object's platform answers serve.
class GLDirect3D8Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before anything else so the display mode set next, and every later platform query,
    // go to the fake.
    platform::installWindowSystem(&fake);
    fake.setCurrentDisplayMode({1280, 1024, 32, 75});
    installOpenGLDirect3D8();
    // Going through loadModule and moduleSymbol rather than glDirect3DCreate8 checks that
    // installOpenGLDirect3D8 made the export reachable by name.
    auto create = reinterpret_cast<Direct3DCreate8Function>(
        platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
    ASSERT_NE(create, nullptr);
    d3d = create(D3D8_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
  }

  void TearDown() override {
    // d3d stays null when a SetUp assertion fails, hence the guard; the object is released before
    // its module is uninstalled.
    if (d3d) d3d->Release();
    uninstallDirect3D8();
    platform::installWindowSystem(nullptr);
  }

  platform::FakeWindowSystem fake;
  IDirect3D8* d3d = nullptr;
};

TEST_F(GLDirect3D8Test, OnlyDirect3D8sSdkVersionGetsAnObjectAndTheAssemblerIsInstalled) {
  // Both the Direct3D 9 version and 0 yield null; only D3D8_SDK_VERSION, used in SetUp, produces
  // an object.
  EXPECT_EQ(glDirect3DCreate8(D3D_SDK_VERSION), nullptr);
  EXPECT_EQ(glDirect3DCreate8(0), nullptr);
  EXPECT_EQ(installedD3DXAssembleShader8(), &glD3DXAssembleShader8);
}

TEST_F(GLDirect3D8Test, TheAdapterHasNoVendorAndTheDisplayModeIsThePlatforms) {
  D3DADAPTER_IDENTIFIER8 identifier;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier), D3D_OK);
  EXPECT_EQ(identifier.VendorId, 0u);
  EXPECT_NE(std::string(identifier.Description).find("Direct3D 8"), std::string::npos);
  // Ordinal 1 and a null output pointer are both refused.
  EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);

  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1280u);
  // The fake's 32-bit mode from SetUp is reported as X8R8G8B8.
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(GLDirect3D8Test, OnlySingleSampledBackBuffersAndNoGeneratedMipMaps) {
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                            D3DMULTISAMPLE_NONE),
            D3D_OK);
  // Type 2 is refused where NONE is accepted.
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                            D3DMULTISAMPLE_TYPE(2)),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                   D3DFMT_R8G8B8),
            D3D_OK);
  // Generated mipmaps are refused on a texture format, while the plain R8G8B8 texture above is
  // accepted.
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_AUTOGENMIPMAP,
                                   D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                        D3DFMT_D24S8),
            D3D_OK);
}

TEST(GLDevice8Test, WindowedDevicesNeverWaitAndFullScreenOnesWaitUnlessToldNot) {
  struct Case {
    bool windowed;
    uint32_t interval;
    bool accepted;
    uint32_t expect;
  };
  // Windowed devices accept only interval 0, which becomes IMMEDIATE. Full-screen devices keep ONE
  // or IMMEDIATE, and 0 becomes ONE.
  const Case cases[] = {
      {true, 0, true, D3DPRESENT_INTERVAL_IMMEDIATE},
      {true, D3DPRESENT_INTERVAL_ONE, false, 0},
      {true, D3DPRESENT_INTERVAL_IMMEDIATE, false, 0},
      {false, D3DPRESENT_INTERVAL_ONE, true, D3DPRESENT_INTERVAL_ONE},
      {false, D3DPRESENT_INTERVAL_IMMEDIATE, true, D3DPRESENT_INTERVAL_IMMEDIATE},
      {false, 0, true, D3DPRESENT_INTERVAL_ONE},
  };
  for (const Case& c : cases) {
    D3DPRESENT_PARAMETERS8 parameters;
    parameters.BackBufferWidth = 640;
    parameters.BackBufferHeight = 480;
    parameters.BackBufferFormat = D3DFMT_R5G6B5;
    parameters.hDeviceWindow = 7;
    parameters.Windowed = c.windowed;
    parameters.EnableAutoDepthStencil = true;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    parameters.FullScreen_RefreshRateInHz = 60;
    parameters.FullScreen_PresentationInterval = c.interval;
    D3DPRESENT_PARAMETERS out;
    // The streamed values label whichever case fails.
    ASSERT_EQ(GLDevice8::toDirect3D9(parameters, out), c.accepted) << c.windowed << c.interval;
    // A rejected case leaves nothing in out worth checking.
    if (!c.accepted) continue;
    EXPECT_EQ(out.PresentationInterval, c.expect) << c.windowed << c.interval;
    // Every field other than the interval must come across unchanged.
    EXPECT_EQ(out.BackBufferWidth, 640u);
    EXPECT_EQ(out.BackBufferHeight, 480u);
    EXPECT_EQ(out.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(out.hDeviceWindow, 7u);
    EXPECT_EQ(out.Windowed, c.windowed);
    EXPECT_TRUE(out.EnableAutoDepthStencil);
    EXPECT_EQ(out.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(out.FullScreen_RefreshRateInHz, 60u);
  }
}

TEST_F(GLDirect3D8Test, CreateDeviceRefusesBadInputAndGivesBackAContextWithoutOpenGL) {
  ASSERT_TRUE(fake.registerWindowClass("Test8", defaultProc));
  const platform::WindowId window =
      fake.createWindow("Test8", u"Test", platform::kStylePopup, 0, 0, 64, 48);
  D3DPRESENT_PARAMETERS8 parameters;
  parameters.Windowed = true;
  parameters.hDeviceWindow = window;
  // Seeded with a non-null value that is never dereferenced, so the check after the first call
  // shows a failed CreateDevice writes null.
  IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(this);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, nullptr, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  D3DPRESENT_PARAMETERS8 waiting = parameters;
  // A windowed device asking to wait is refused, matching the rejected windowed cases in the table
  // above.
  waiting.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &waiting, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &parameters, nullptr),
            D3DERR_INVALIDCALL);

  // The fake's context offers no framebuffer objects: no device, and the context goes back.
  fake.clearCalls();
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &parameters, &device),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  bool deleted = false;
  // rfind from position 0 is a prefix test: any recorded call beginning with "deleteGLContext"
  // counts.
  for (const std::string& call : fake.calls()) deleted |= call.rfind("deleteGLContext", 0) == 0;
  EXPECT_TRUE(deleted);
  fake.destroyWindow(window);
}

TEST(GLD3DXAssembleShader8Test, EveryProgramGivesAnErrorBufferAndNoCode) {
  // The empty string is included, so even no text fails.
  const char* programs[] = {"vs.1.1\nmov oPos, v0\n", "ps.1.1\ntex t0\nmov r0, t0\n", ""};
  for (const char* program : programs) {
    ID3DXBuffer* constants = nullptr;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The length comes from the string itself, 0 for the empty program.
    EXPECT_TRUE(FAILED(glD3DXAssembleShader8(program, uint32_t(std::string(program).size()), 0,
                                             &constants, &code, &errors)));
    EXPECT_EQ(constants, nullptr);
    EXPECT_EQ(code, nullptr);
    ASSERT_NE(errors, nullptr);
    // The error buffer is read as NUL-terminated text.
    const std::string text(static_cast<const char*>(errors->GetBufferPointer()));
    EXPECT_NE(text.find("assembly is not available"), std::string::npos) << text;
    // The caller owns the returned error buffer and releases it on each pass.
    errors->Release();
  }
  // Callers that want no errors back get none.
  EXPECT_TRUE(FAILED(glD3DXAssembleShader8("", 0, 0, nullptr, nullptr, nullptr)));
}

}  // namespace gl8
}  // namespace
}  // namespace yvo
