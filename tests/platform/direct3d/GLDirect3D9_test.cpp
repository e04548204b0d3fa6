/*
 * Checks the OpenGL-backed Direct3D 9 layer before any device exists, so every answer comes from
 * the fake window system and not from a GL context. SetUp installs the fake platform and its
 * display mode first, then the layer, then looks up Direct3DCreate9 through the platform module
 * table and makes one IDirect3D9. TearDown undoes these steps in reverse. The tests cover the
 * SDK-version gate, adapter identity and display mode, multisample and format queries, and the
 * CreateDevice paths that must fail, including the one that must hand its GL context back.
 */
#include "platform/direct3d/GLDirect3D9.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FakeWindowSystem.h"
#include "platform/Module.h"
#include "platform/direct3d/Direct3DModules.h"

namespace yvo {
namespace {

// Window procedure for the test's window class; it forwards every message to whatever window
// system is installed, here the fake.
intptr_t defaultProc(platform::WindowId window, platform::WindowMessage id, uintptr_t wParam,
                     intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Before a device there is no OpenGL context: every answer comes from the platform.
class GLDirect3D9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake must be installed before the layer so that everything the layer asks of the
    // platform reaches it.
    platform::installWindowSystem(&fake);
    // The display-mode test reads these values back: 1280 by 1024, 32 bits and 75 Hz, which the
    // layer reports as X8R8G8B8.
    fake.setCurrentDisplayMode({1280, 1024, 32, 75});
    installOpenGLDirect3D9();
    auto create = reinterpret_cast<Direct3DCreate9Function>(
        platform::moduleSymbol(platform::loadModule("d3d9.dll"), "Direct3DCreate9"));
    // An ASSERT in SetUp ends the test before its body runs; d3d then stays null, which TearDown
    // checks for.
    ASSERT_NE(create, nullptr);
    d3d = create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
  }

  // Releases the object while the layer is still installed, then removes the layer, then the fake,
  // in the reverse of SetUp's order.
  void TearDown() override {
    if (d3d) d3d->Release();
    uninstallDirect3D9();
    platform::installWindowSystem(nullptr);
  }

  platform::FakeWindowSystem fake;
  IDirect3D9* d3d = nullptr;
};

TEST_F(GLDirect3D9Test, OnlyTheLayersSdkVersionGetsAnObject) {
  // Any version other than D3D_SDK_VERSION, including zero, yields no object.
  EXPECT_EQ(glDirect3DCreate9(D3D_SDK_VERSION + 1), nullptr);
  EXPECT_EQ(glDirect3DCreate9(0), nullptr);
}

TEST_F(GLDirect3D9Test, TheAdapterHasNoVendorAndTheDisplayModeIsThePlatforms) {
  D3DADAPTER_IDENTIFIER9 identifier;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  EXPECT_EQ(identifier.VendorId, 0u);
  EXPECT_EQ(identifier.DeviceId, 0u);
  EXPECT_NE(std::string(identifier.Description), "");
  // Only adapter 0 exists, and a null output pointer is refused instead of being written through.
  EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);

  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1280u);
  EXPECT_EQ(mode.Height, 1024u);
  EXPECT_EQ(mode.RefreshRate, 75u);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  // Dropping to 16 bits per pixel changes the reported format: 32 bits gave X8R8G8B8, and 16 gives
  // R5G6B5.
  fake.setCurrentDisplayMode({800, 600, 16, 60});
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(d3d->GetAdapterDisplayMode(0, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(GLDirect3D9Test, OnlySingleSampledBackBuffersAreOffered) {
  uint32_t quality = 0;
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                            D3DMULTISAMPLE_NONE, &quality),
            D3D_OK);
  // With no multisampling, the single quality level is reported.
  EXPECT_EQ(quality, 1u);
  // Four samples are refused; the null quality pointer is accepted on this failing path.
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                            D3DMULTISAMPLE_TYPE(4), nullptr),
            D3DERR_NOTAVAILABLE);
}

TEST_F(GLDirect3D9Test, FormatChecksFollowWhatTheBackendCanHold) {
  struct Case {
    uint32_t usage;
    D3DFORMAT format;
    HRESULT expect;
  };
  // Plain textures accept the 8-bit and 16-bit colour formats listed but not the float or ATOC
  // ones. Of those tried, only A8R8G8B8 may be a render target. Of the depth formats, D24S8 and
  // D16 pass while D15S1 does not.
  const Case cases[] = {
      {0, D3DFMT_A8R8G8B8, D3D_OK},
      {0, D3DFMT_R8G8B8, D3D_OK},
      {0, D3DFMT_R5G6B5, D3D_OK},
      {0, D3DFMT_A1R5G5B5, D3D_OK},
      {0, D3DFMT_A4R4G4B4, D3D_OK},
      {0, D3DFMT_A16B16G16R16F, D3DERR_NOTAVAILABLE},
      {0, D3DFMT_ATOC, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3D_OK},
      {D3DUSAGE_RENDERTARGET, D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE},
      {D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3D_OK},
      {D3DUSAGE_DEPTHSTENCIL, D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, D3DRTYPE_TEXTURE,
                                     c.format),
              c.expect)
        << c.usage << " " << c.format;
  }
  // A depth-stencil match follows the same depth rule: D24S8 passes, and D24X4S4 is not available.
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                        D3DFMT_D24S8),
            D3D_OK);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8,
                                        D3DFMT_D24X4S4),
            D3DERR_NOTAVAILABLE);
}

TEST_F(GLDirect3D9Test, CreateDeviceRefusesBadInputAndGivesBackAContextWithoutOpenGL) {
  ASSERT_TRUE(fake.registerWindowClass("Test", defaultProc));
  const platform::WindowId window =
      fake.createWindow("Test", u"Test", platform::kStylePopup, 0, 0, 64, 48);
  D3DPRESENT_PARAMETERS parameters;
  parameters.Windowed = true;
  parameters.hDeviceWindow = window;
  // Seeds the out-pointer with a non-null value so the next check proves that a failed
  // CreateDevice writes null.
  IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(this);
  // Null present parameters are refused.
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, nullptr, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  D3DPRESENT_PARAMETERS noWindow = parameters;
  // An id 100 past the created window names no window, so no device can be made for it.
  noWindow.hDeviceWindow = window + 100;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window + 100, 0, &noWindow, &device),
            D3DERR_INVALIDCALL);
  D3DPRESENT_PARAMETERS badDepth = parameters;
  badDepth.EnableAutoDepthStencil = true;
  // D15S1 is refused here, as it was by the depth-stencil format check.
  badDepth.AutoDepthStencilFormat = D3DFMT_D15S1;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &badDepth, &device),
            D3DERR_INVALIDCALL);

  // The fake's context offers no framebuffer objects: no device, and the context goes back.
  fake.clearCalls();
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &parameters, &device),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  bool deleted = false;
  // rfind with position 0 can match only at the start, so this is a prefix test for any
  // deleteGLContext call.
  for (const std::string& call : fake.calls()) deleted |= call.rfind("deleteGLContext", 0) == 0;
  EXPECT_TRUE(deleted);
  fake.destroyWindow(window);
}

}  // namespace
}  // namespace yvo
