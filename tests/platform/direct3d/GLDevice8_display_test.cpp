/*
 * Drives a Direct3D 8 device of the OpenGL backend in a real window and checks what it draws by
 * reading its pixels back. For each test the fixture creates a window of the suite's class and
 * installs the backend. It then gets Direct3DCreate8 from the loaded d3d8.dll, creates a device
 * with one back buffer and sets plain states. TearDown undoes these steps in reverse. Tests draw
 * through the quad helper or DrawPrimitiveUP and read pixels through backBuffer or readTarget,
 * which copy a target with CopyRects into an image surface and turn it into 0xAARRGGBB words. The
 * cases cover the presented front buffer, texture sampling and mip levels, render targets with the
 * depth-stencil, clip planes, CopyRects refusals, Reset and the absence of shaders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "platform/WindowSystem.h"
#include "platform/direct3d/D3DX8.h"
#include "platform/direct3d/Direct3DModules.h"
#include "tests/support/direct3d/GLDisplayKit.h"

namespace yvo {
namespace {

using test::GLVertex;
using test::glWindowProc;
using test::kGLVertexFormat;
using test::kGLWindowHeight;
using test::kGLWindowWidth;
using test::nearColour;
using test::rgbAt;
using test::surfaceWords;

// A real window away from the screen's corner with a Direct3D 8 device of the OpenGL backend,
// reached the way the driver reaches it.
class GLDevice8DisplayTest : public ::testing::Test {
 protected:
  // The class is registered once for the whole suite, before any SetUp creates a window of it.
  static void SetUpTestSuite() {
    platform::windowSystem().registerWindowClass("D3D8GL", glWindowProc);
  }

  // Order matters: the window must exist before a device is created on it, and the backend must be
  // installed before d3d8.dll is loaded so that Direct3DCreate8 resolves to it. A failing ASSERT
  // ends SetUp early and leaves the later members null, which TearDown checks.
  void SetUp() override {
    window = test::createGLTestWindow("D3D8GL", u"Direct3D 8 over OpenGL");
    ASSERT_NE(window, 0u);
    installOpenGLDirect3D8();
    auto create = reinterpret_cast<Direct3DCreate8Function>(
        platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
    ASSERT_NE(create, nullptr);
    d3d = create(D3D8_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    test::fillGLPresentParameters(parameters, window);
    // One back buffer is asked for; GetBackBuffer(0, ...) in the tests reads that one.
    parameters.BackBufferCount = 1;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &parameters, &device),
              D3D_OK);
    ASSERT_NE(device, nullptr);
    // Every test starts from the plain states and the fixture's vertex format, so each sets only
    // what it examines.
    plainStates();
  }

  // The device is released before the Direct3D object that created it, then the backend and the
  // window are removed; members left null by a failed SetUp are skipped.
  void TearDown() override {
    if (device) device->Release();
    if (d3d) d3d->Release();
    uninstallDirect3D8();
    platform::windowSystem().destroyWindow(window);
  }

  // Defaults to the window's size; tests pass the size of a smaller target or of a resized back
  // buffer.
  void pixelProjection(uint32_t width = kGLWindowWidth, uint32_t height = kGLWindowHeight) {
    test::setPixelProjection(device, width, height);
  }

  void plainStates() {
    test::setPlainStates(device);
    ASSERT_EQ(device->SetVertexShader(kGLVertexFormat), D3D_OK);
  }

  // Two triangles covering [left, right) x [top, bottom), the texture spread over them.
  HRESULT quad(float left, float top, float right, float bottom, uint32_t colour, float z = 0.5f) {
    return test::drawQuad(device, left, top, right, bottom, colour, z);
  }

  // Reads back buffer 0 through readTarget and releases the reference GetBackBuffer added.
  std::vector<uint32_t> backBuffer() {
    IDirect3DSurface8* target = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &target), D3D_OK);
    std::vector<uint32_t> pixels = readTarget(target);
    target->Release();
    return pixels;
  }

  // A target's pixels as 0xAARRGGBB words, rows top first, read the way the driver reads a
  // render-target texture: CopyRects into an image surface of its size and format.
  std::vector<uint32_t> readTarget(IDirect3DSurface8* target) {
    // The copy takes the target's width, height and format, because CopyRects with no rectangles
    // copies the whole surface and refuses a destination of another format.
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface8* copy = nullptr;
    EXPECT_EQ(device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy), D3D_OK);
    EXPECT_EQ(device->CopyRects(target, nullptr, 0, copy, nullptr), D3D_OK);
    std::vector<uint32_t> pixels = surfaceWords(copy);
    copy->Release();
    return pixels;
  }

  // Creates a one-level managed A8R8G8B8 texture and hands argb to test::fillTexture; the caller
  // releases it.
  IDirect3DTexture8* texture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    IDirect3DTexture8* created = nullptr;
    EXPECT_EQ(
        device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &created),
        D3D_OK);
    test::fillTexture(created, D3DFMT_A8R8G8B8, width, height, argb);
    return created;
  }

  platform::WindowId window = 0;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  // Filled by fillGLPresentParameters in SetUp and kept so a Reset test can copy and change it.
  D3DPRESENT_PARAMETERS8 parameters;
};

// Composes a frame from a blue-grey clear, a red 20x10 corner and a green quad, keeps the back
// buffer as read before Present, and compares the window's area of the front buffer with it pixel
// by pixel.
TEST_F(GLDevice8DisplayTest, TheFrontBufferHoldsThePresentedFrameAtTheWindowsPlace) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF336699u, 1.0f, 0),
            D3D_OK);
  const D3DRECT corner{0, 0, 20, 10};
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(quad(100, 50, 180, 120, 0xFF20C040u), D3D_OK);
  // Read before Present, since the clear after Present overwrites the back buffer.
  const std::vector<uint32_t> frame = backBuffer();
  ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  // Drawing after the present does not reach the front buffer.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);

  D3DDISPLAYMODE mode;
  ASSERT_EQ(device->GetDisplayMode(&mode), D3D_OK);
  IDirect3DSurface8* screen = nullptr;
  // GetFrontBuffer fills a screen-sized A8R8G8B8 surface, so the window's pixels start at its
  // client origin within it.
  ASSERT_EQ(device->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &screen), D3D_OK);
  ASSERT_EQ(device->GetFrontBuffer(screen), D3D_OK);
  const std::vector<uint32_t> shown = surfaceWords(screen);
  screen->Release();

  int32_t left = 0, top = 0;
  ASSERT_TRUE(platform::windowSystem().clientToScreen(window, left, top));
  // A window at the screen's corner would hide a wrong offset; left + top > 0 makes at least one
  // offset non-zero. The next two asserts keep every compared pixel inside the screen copy.
  ASSERT_GT(left + top, 0);
  ASSERT_LE(uint32_t(left) + kGLWindowWidth, mode.Width);
  ASSERT_LE(uint32_t(top) + kGLWindowHeight, mode.Height);
  size_t differing = 0;
  for (uint32_t y = 0; y < kGLWindowHeight; ++y) {
    for (uint32_t x = 0; x < kGLWindowWidth; ++x) {
      // The screen copy is indexed with mode.Width as its row width, the frame with rgbAt's
      // default.
      if (rgbAt(shown, uint32_t(left) + x, uint32_t(top) + y, mode.Width) != rgbAt(frame, x, y))
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0u);
  // Pixel (5, 5) lies in the red corner and (140, 80) in the quad spanning 100..180 x 50..120; the
  // first column right of the window must read black.
  EXPECT_EQ(rgbAt(shown, uint32_t(left) + 5, uint32_t(top) + 5, mode.Width), 0xFF0000u);
  EXPECT_EQ(rgbAt(shown, uint32_t(left) + 140, uint32_t(top) + 80, mode.Width), 0x20C040u);
  EXPECT_EQ(rgbAt(shown, uint32_t(left) + kGLWindowWidth, uint32_t(top) + 5, mode.Width), 0u);
}

TEST_F(GLDevice8DisplayTest, ABlendedTexturedQuadSamplesAsItsStageStatesSay) {
  // Two half-transparent texels, black then white, spread twice over the quad.
  IDirect3DTexture8* tex = texture(2, 1, {0x80000000u, 0x80FFFFFFu});
  device->SetTexture(0, tex);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // U runs 0..2 over 80 pixels, so with pixel centres on whole coordinates pixel x samples u = x /
  // 40: x 50 gives 1.25, x 70 gives 1.75, x 20 gives 0.5.
  const GLVertex v[4] = {{0, 0, 0.5f, 0xFFFFFFFFu, 0, 0},
                         {80, 0, 0.5f, 0xFFFFFFFFu, 2, 0},
                         {0, 10, 0.5f, 0xFFFFFFFFu, 0, 1},
                         {80, 10, 0.5f, 0xFFFFFFFFu, 2, 1}};
  struct Case {
    uint32_t address, filter;
    uint32_t x;
    uint32_t expect;
  };
  // Over blue: black gives half blue, white a light blue, the linear middle of the two between.
  const Case cases[] = {
      {D3DTADDRESS_WRAP, D3DTEXF_POINT, 50, 0x000080u},
      {D3DTADDRESS_WRAP, D3DTEXF_POINT, 70, 0x8080FFu},
      {D3DTADDRESS_CLAMP, D3DTEXF_POINT, 50, 0x8080FFu},
      {D3DTADDRESS_CLAMP, D3DTEXF_LINEAR, 20, 0x4040C0u},
  };
  // Traced: wrap folds u 1.25 to 0.25, the black texel, and black at alpha 0x80 over blue leaves
  // about 0x80 of blue (0x000080); u 1.75 reads white, half white plus half blue (0x8080FF). Clamp
  // holds 1.25 at the last texel, white. Linear at u 0.5 falls on texel coordinate 1.0, halfway
  // between the centres 0.5 and 1.5, so grey 0x80 half-blended over blue gives 0x4040C0.
  for (const Case& c : cases) {
    // Each case clears first, so no case sees the previous one's pixels.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MAGFILTER, c.filter), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MINFILTER, c.filter), D3D_OK);
    // Mip filtering is off, so the single level is sampled by the filter under test alone.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(GLVertex)), D3D_OK);
    const uint32_t pixel = rgbAt(backBuffer(), c.x, 5);
    // A tolerance of 4 per channel allows for rounding of the half alpha and the linear weights.
    EXPECT_TRUE(nearColour(pixel, c.expect, 4))
        << c.address << " " << c.filter << " " << c.x << ": " << std::hex << pixel;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice8DisplayTest, MipLevelsAreLockedOneByOneAndChosenByTheMipFilterStageState) {
  IDirect3DTexture8* tex = nullptr;
  // Zero levels asks for the full chain: 4x4, 2x2 and 1x1, three levels.
  ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex), D3D_OK);
  ASSERT_EQ(tex->GetLevelCount(), 3u);
  const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (uint32_t level = 0; level < 3; ++level) {
    D3DSURFACE_DESC desc;
    ASSERT_EQ(tex->GetLevelDesc(level, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 4u >> level);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(tex->GetSurfaceLevel(level, &surface), D3D_OK);
    // A second GetSurfaceLevel for the same level returns the same surface, and each call adds a
    // reference that is released.
    IDirect3DSurface8* again = nullptr;
    ASSERT_EQ(tex->GetSurfaceLevel(level, &again), D3D_OK);
    EXPECT_EQ(again, surface);
    again->Release();
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < desc.Height; ++y) {
      for (uint32_t x = 0; x < desc.Width; ++x) {
        // Each level is filled with its own colour (red, green, blue) row by row through the
        // pitch, so the drawn colour tells which level was sampled.
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * uint32_t(locked.Pitch) + x * 4,
                    &colours[level], 4);
      }
    }
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    surface->Release();
  }
  // Level 3 lies past the chain and is refused.
  EXPECT_EQ(tex->GetLevelDesc(3, nullptr), D3DERR_INVALIDCALL);
  device->SetTexture(0, tex);
  // The whole texture on one pixel reads its smallest level, unless mip maps are off.
  struct Case {
    uint32_t mipFilter;
    uint32_t expect;
  };
  const Case cases[] = {{D3DTEXF_NONE, 0xFF0000u}, {D3DTEXF_POINT, 0x0000FFu}};
  for (const Case& c : cases) {
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_MIPFILTER, c.mipFilter), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The quad from 9.75 to 10.75 covers only the pixel centre (10, 10) and maps the whole 4x4
    // texture onto it, a shrink by 4 that selects the 1x1 level 2 (blue) when mip filtering is on;
    // with D3DTEXF_NONE level 0 (red) is read.
    quad(9.75f, 9.75f, 10.75f, 10.75f, 0xFFFFFFFFu);
    EXPECT_EQ(rgbAt(backBuffer(), 10, 10), c.expect) << c.mipFilter;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice8DisplayTest, ARenderTargetTakesTheDepthStencilAndIsDrawnUpright) {
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &target),
            D3D_OK);
  IDirect3DSurface8* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(device->GetRenderTarget(&backBuffer), D3D_OK);
  IDirect3DSurface8* depthStencil = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depthStencil), D3D_OK);
  D3DSURFACE_DESC desc;
  depthStencil->GetDesc(&desc);
  // The automatic depth-stencil is D24S8 at the window's width, larger than the 64x64 target it is
  // paired with below.
  EXPECT_EQ(desc.Format, D3DFMT_D24S8);
  EXPECT_EQ(desc.Width, kGLWindowWidth);
  D3DLOCKED_RECT locked;
  // This depth-stencil cannot be locked.
  EXPECT_EQ(depthStencil->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);

  // The window-sized depth-stencil is accepted with the 64x64 target, and depth testing works
  // inside it.
  ASSERT_EQ(device->SetRenderTarget(surface, depthStencil), D3D_OK);
  pixelProjection(64, 64);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0),
            D3D_OK);
  quad(0, 0, 8, 8, 0xFFFF0000u, 0.2f);  // the marker, top left, in front
  // Blue at depth 0.8 is drawn after the red at 0.2; with depth the red stays at (2, 2), and blue
  // shows only beyond it, at (12, 12).
  quad(0, 0, 16, 16, 0xFF0000FFu, 0.8f);
  const std::vector<uint32_t> inTarget = readTarget(surface);
  EXPECT_EQ(rgbAt(inTarget, 2, 2, 64), 0xFF0000u);
  EXPECT_EQ(rgbAt(inTarget, 12, 12, 64), 0x0000FFu);
  EXPECT_EQ(rgbAt(inTarget, 60, 60, 64), 0x00FF00u);

  ASSERT_EQ(device->SetRenderTarget(backBuffer, depthStencil), D3D_OK);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  pixelProjection();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->SetTexture(0, target);
  // The 64x64 texture is drawn one texel per pixel at (100, 50): (102, 52) is target (2, 2), red,
  // and (102, 110) is target (2, 60), green. A target read upside down would put red at (102,
  // 110).
  quad(100, 50, 164, 114, 0xFFFFFFFFu);
  device->SetTexture(0, nullptr);
  const std::vector<uint32_t> pixels = this->backBuffer();
  EXPECT_EQ(rgbAt(pixels, 102, 52), 0xFF0000u);
  EXPECT_EQ(rgbAt(pixels, 160, 110), 0x00FF00u);
  EXPECT_EQ(rgbAt(pixels, 102, 110), 0x00FF00u);

  // Each Get call above added a reference, released here.
  depthStencil->Release();
  surface->Release();
  backBuffer->Release();
  target->Release();
}

TEST_F(GLDevice8DisplayTest, ATargetWithoutTheDepthStencilDrawsWithoutDepth) {
  IDirect3DSurface8* depthStencil = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depthStencil), D3D_OK);
  IDirect3DSurface8* foreign = nullptr;
  ASSERT_EQ(device->CreateImageSurface(kGLWindowWidth, kGLWindowHeight, D3DFMT_A8R8G8B8, &foreign),
            D3D_OK);
  // An image surface is refused as depth-stencil.
  EXPECT_EQ(device->SetRenderTarget(nullptr, foreign), D3DERR_INVALIDCALL);

  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  // A null render target keeps the current one; a null depth-stencil detaches it.
  ASSERT_EQ(device->SetRenderTarget(nullptr, nullptr), D3D_OK);
  // none starts non-null so the test can see the failing call set it to null.
  IDirect3DSurface8* none = foreign;
  EXPECT_EQ(device->GetDepthStencilSurface(&none), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
  // Clearing depth without a depth-stencil is refused.
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // Without depth the far quad drawn last covers the near one.
  device->SetRenderState(D3DRS_ZENABLE, 1);
  quad(10, 10, 50, 50, 0xFFFF0000u, 0.2f);
  quad(10, 10, 50, 50, 0xFF0000FFu, 0.8f);
  EXPECT_EQ(rgbAt(backBuffer(), 30, 30), 0x0000FFu);

  // With the depth-stencil attached again and cleared, the near red quad wins over the later far
  // blue one.
  ASSERT_EQ(device->SetRenderTarget(nullptr, depthStencil), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  quad(10, 10, 50, 50, 0xFFFF0000u, 0.2f);
  quad(10, 10, 50, 50, 0xFF0000FFu, 0.8f);
  EXPECT_EQ(rgbAt(backBuffer(), 30, 30), 0xFF0000u);
  foreign->Release();
  depthStencil->Release();
}

TEST_F(GLDevice8DisplayTest, ClipPlanesZeroToThreeEmulateTheScissor) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // The rectangle (10, 20, 110, 220) as the driver's four planes.
  const float planes[4][4] = {{0, 1, 0, -20}, {-1, 0, 0, 110}, {0, -1, 0, 220}, {1, 0, 0, -10}};
  // Each plane keeps points where a·x + b·y + c·z + d ≥ 0: the first keeps y ≥ 20, the second x ≤
  // 110, the third y ≤ 220, the fourth x ≥ 10.
  for (uint32_t i = 0; i < 4; ++i) ASSERT_EQ(device->SetClipPlane(i, planes[i]), D3D_OK);
  // Mask 0xF enables planes 0 to 3.
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0xF);
  quad(0, 0, float(kGLWindowWidth), float(kGLWindowHeight), 0xFFFF0000u);
  const std::vector<uint32_t> pixels = backBuffer();
  struct Probe {
    uint32_t x, y;
    bool inside;
  };
  // Probes lie two or three pixels inside or outside each edge; (200, 230) lies outside two of
  // them.
  const Probe probes[] = {{12, 22, true},    {108, 218, true}, {60, 120, true},  {7, 120, false},
                          {113, 120, false}, {60, 17, false},  {60, 223, false}, {200, 230, false}};
  for (const Probe& p : probes) {
    EXPECT_EQ(rgbAt(pixels, p.x, p.y), p.inside ? 0xFF0000u : 0u) << p.x << "," << p.y;
  }
}

TEST_F(GLDevice8DisplayTest, CopyRectsCopiesAreasToPointsAndRefusesWhatDoesNotFit) {
  IDirect3DSurface8* source = nullptr;
  IDirect3DSurface8* destination = nullptr;
  ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &source), D3D_OK);
  ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &destination), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(source->LockRect(&locked, nullptr, 0), D3D_OK);
  // Texel i sits at column i % 4, row i / 4 and holds 0xFF000000 | i, so every copied value tells
  // where it came from.
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t value = 0xFF000000u | i;
    std::memcpy(
        static_cast<uint8_t*>(locked.pBits) + (i / 4) * uint32_t(locked.Pitch) + (i % 4) * 4,
        &value, 4);
  }
  source->UnlockRect();

  const RECT area{1, 1, 3, 2};  // texels 5 and 6
  const POINT to{2, 3};
  // The area covers row 1, columns 1 and 2; placed at (2, 3) they land at destination row 3,
  // columns 2 and 3, indices 14 and 15.
  ASSERT_EQ(device->CopyRects(source, &area, 1, destination, &to), D3D_OK);
  std::vector<uint32_t> copied = surfaceWords(destination);
  EXPECT_EQ(copied[3 * 4 + 2], 0xFF000005u);
  EXPECT_EQ(copied[3 * 4 + 3], 0xFF000006u);
  // Destination pixels outside the copied area stay zero.
  EXPECT_EQ(copied[0], 0u);

  IDirect3DSurface8* narrow = nullptr;
  ASSERT_EQ(device->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &narrow), D3D_OK);
  const POINT outside{3, 3};
  const POINT farAway{INT32_MAX, INT32_MAX};
  const RECT beyond{2, 2, 5, 4};
  struct Case {
    const char* what;
    IDirect3DSurface8* to;
    const RECT* rects;
    uint32_t count;
    const POINT* points;
  };
  // Traced: a 2-wide area placed at x 3 would end at 5, past the width 4; INT32_MAX points would
  // overflow once the area's size is added; a right edge of 5 passes the source; count 1 comes
  // with no rectangles; R5G6B5 differs in format; source and destination are the same; there is no
  // destination.
  const Case refused[] = {{"past the destination", destination, &area, 1, &outside},
                          {"far past the destination", destination, &area, 1, &farAway},
                          {"past the source", destination, &beyond, 1, nullptr},
                          {"rectangles missing", destination, nullptr, 1, nullptr},
                          {"another format", narrow, nullptr, 0, nullptr},
                          {"onto itself", source, nullptr, 0, nullptr},
                          {"no destination", nullptr, nullptr, 0, nullptr}};
  for (const Case& c : refused) {
    EXPECT_EQ(device->CopyRects(source, c.rects, c.count, c.to, c.points), D3DERR_INVALIDCALL)
        << c.what;
  }
  // A refused copy writes nothing: the destination still equals what the one accepted copy left.
  EXPECT_EQ(surfaceWords(destination), copied);
  narrow->Release();
  destination->Release();
  source->Release();
}

TEST_F(GLDevice8DisplayTest, ResetResizesAndKeepsATexturesContents) {
  IDirect3DTexture8* tex = texture(2, 2, std::vector<uint32_t>(4, 0xFF00FFFFu));
  D3DPRESENT_PARAMETERS8 resized = parameters;
  resized.BackBufferWidth = 200;
  resized.BackBufferHeight = 100;
  // Reset replaces the back buffer and automatic depth-stencil with 200x100 ones, while the
  // managed texture is kept.
  ASSERT_EQ(device->Reset(&resized), D3D_OK);
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  IDirect3DSurface8* current = nullptr;
  ASSERT_EQ(device->GetRenderTarget(&current), D3D_OK);
  // After Reset the render target is the new back buffer.
  EXPECT_EQ(current, back);
  current->Release();
  IDirect3DSurface8* depthStencil = nullptr;
  ASSERT_EQ(device->GetDepthStencilSurface(&depthStencil), D3D_OK);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 200u);
  EXPECT_EQ(desc.Height, 100u);
  depthStencil->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 200u);
  depthStencil->Release();

  // The states and a projection for the new size are set again before drawing.
  plainStates();
  pixelProjection(200, 100);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  device->SetTexture(0, tex);
  quad(150, 50, 200, 100, 0xFFFFFFFFu);
  device->SetTexture(0, nullptr);
  const std::vector<uint32_t> pixels = readTarget(back);
  // Pixel (199, 99) lies in the quad 150..200 x 50..100 and shows the kept cyan texture; (10, 10)
  // keeps the black clear.
  EXPECT_EQ(rgbAt(pixels, 199, 99, 200), 0x00FFFFu);
  EXPECT_EQ(rgbAt(pixels, 10, 10, 200), 0u);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  back->Release();
  tex->Release();
}

TEST_F(GLDevice8DisplayTest, NothingIsDrawnWithShaders) {
  const char program[] = "vs.1.1\nmov oPos, v0\n";
  ID3DXBuffer* constants = nullptr;
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  EXPECT_TRUE(
      FAILED(D3DXAssembleShader(program, sizeof(program) - 1, 0, &constants, &code, &errors)));
  EXPECT_EQ(constants, nullptr);
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  const std::string text(static_cast<const char*>(errors->GetBufferPointer()));
  // The error buffer holds NUL-terminated text, so its size is the text's length plus one.
  EXPECT_EQ(errors->GetBufferSize(), text.size() + 1);
  EXPECT_NE(text.find("not available"), std::string::npos) << text;
  errors->Release();

  D3DCAPS8 caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  // The caps report no shader versions and no scan-line reading.
  EXPECT_EQ(caps.VertexShaderVersion, 0u);
  EXPECT_EQ(caps.PixelShaderVersion, 0u);
  EXPECT_EQ(caps.Caps & D3DCAPS_READ_SCANLINE, 0u);
  EXPECT_GE(caps.MaxSimultaneousTextures, 1u);
  const uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  const uint32_t noCode[] = {0};
  // handle starts at 7 so the test sees the refused call set it to 0.
  uint32_t handle = 7;
  EXPECT_EQ(device->CreateVertexShader(declaration, noCode, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(device->CreatePixelShader(noCode, &handle), D3DERR_INVALIDCALL);
  // A value with D3DVS_SHADER_HANDLE_BIT names a shader, and none can exist; a pixel-shader handle
  // of 0 means none and is accepted.
  EXPECT_EQ(device->SetVertexShader(kGLVertexFormat | D3DVS_SHADER_HANDLE_BIT), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetPixelShader(1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetPixelShader(0), D3D_OK);
  // A vertex format is a handle of its own and draws.
  ASSERT_EQ(device->SetVertexShader(kGLVertexFormat), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  quad(10, 10, 40, 40, 0xFFFFFFFFu);
  EXPECT_EQ(rgbAt(backBuffer(), 25, 25), 0xFFFFFFu);

  // With no scan line to read, the raster is always in the blank.
  D3DRASTER_STATUS raster;
  ASSERT_EQ(device->GetRasterStatus(&raster), D3D_OK);
  EXPECT_TRUE(raster.InVBlank);
}

}  // namespace
}  // namespace yvo
