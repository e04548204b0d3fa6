/*
 * Drives a Direct3D 9 device of the OpenGL backend in a real window and checks it through its
 * pixels, its refusals and some backend internals. For each test the fixture creates a window of
 * the suite's class and installs the backend. It then creates a device with an immediate
 * presentation interval through Direct3DCreate9 from d3d9.dll, and sets plain states and the
 * fixture's FVF. TearDown reverses these steps. Pixels come back through backBuffer and
 * readTarget, which copy a render target into a system-memory A8R8G8B8 surface with
 * GetRenderTargetData. Some tests cast to GLDevice9, GLTexture9 or GLSurface9 or call OpenGL
 * directly to check the frame-copy count, the filter set on a texture and whether a level holds a
 * copy of its pixels.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Module.h"
#include "platform/WindowSystem.h"
#include "platform/direct3d/D3D9Rules.h"
#include "platform/direct3d/Direct3DModules.h"
#include "platform/direct3d/GLDevice9.h"
#include "platform/direct3d/GLPixels9.h"
#include "platform/direct3d/GLResources9.h"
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

// A real window with a device of the OpenGL backend, reached the way the driver reaches it.
class GLDevice9DisplayTest : public ::testing::Test {
 protected:
  // Registered once per suite, before any window of the class is created.
  static void SetUpTestSuite() {
    platform::windowSystem().registerWindowClass("D3D9GL", glWindowProc);
  }

  // The backend is installed before d3d9.dll is loaded so that Direct3DCreate9 resolves to it; a
  // failing ASSERT leaves d3d or device null for TearDown to skip.
  void SetUp() override {
    window = test::createGLTestWindow("D3D9GL", u"Direct3D over OpenGL");
    ASSERT_NE(window, 0u);
    installOpenGLDirect3D9();
    auto create = reinterpret_cast<Direct3DCreate9Function>(
        platform::moduleSymbol(platform::loadModule("d3d9.dll"), "Direct3DCreate9"));
    ASSERT_NE(create, nullptr);
    d3d = create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    test::fillGLPresentParameters(parameters, window);
    // Present is asked not to wait for the vertical blank.
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &parameters, &device),
              D3D_OK);
    ASSERT_NE(device, nullptr);
    plainStates();
  }

  // Releases the device before the Direct3D object, then removes the backend and the window.
  void TearDown() override {
    if (device) device->Release();
    if (d3d) d3d->Release();
    uninstallDirect3D9();
    platform::windowSystem().destroyWindow(window);
  }

  void pixelProjection(uint32_t width = kGLWindowWidth, uint32_t height = kGLWindowHeight) {
    test::setPixelProjection(device, width, height);
  }

  void plainStates() {
    test::setPlainStates(device);
    // The layout that quad and the GLVertex arrays use; tests with other layouts call SetFVF
    // themselves.
    device->SetFVF(kGLVertexFormat);
  }

  // Two triangles covering [left, right) x [top, bottom), the texture spread over them.
  HRESULT quad(float left, float top, float right, float bottom, uint32_t colour, float z = 0.5f) {
    return test::drawQuad(device, left, top, right, bottom, colour, z);
  }

  // The current back buffer as 0xAARRGGBB words, rows top first.
  std::vector<uint32_t> backBuffer() {
    // The reference GetBackBuffer adds is released once the pixels are read.
    IDirect3DSurface9* target = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &target), D3D_OK);
    std::vector<uint32_t> pixels = readTarget(target);
    target->Release();
    return pixels;
  }

  // GetRenderTargetData needs a system-memory surface of the target's size, so the copy takes
  // desc.Width x desc.Height.
  std::vector<uint32_t> readTarget(IDirect3DSurface9* target) {
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    std::vector<uint32_t> pixels = test::surfaceWords(copy);
    copy->Release();
    return pixels;
  }

  // A texture of that format filled with one A8R8G8B8 colour (as the format holds it).
  IDirect3DTexture9* texture(D3DFORMAT format, uint32_t width, uint32_t height,
                             const std::vector<uint32_t>& argb) {
    // One-level managed texture of the given format; the caller releases it.
    IDirect3DTexture9* created = nullptr;
    EXPECT_EQ(
        device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &created, nullptr),
        D3D_OK);
    test::fillTexture(created, format, width, height, argb);
    return created;
  }

  platform::WindowId window = 0;
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS parameters;
};

TEST_F(GLDevice9DisplayTest, APresentedClearReachesTheWindowAndTheFrontBufferData) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          0xFF336699u, 1.0f, 0),
            D3D_OK);
  // A red 20x10 rectangle at the top left marks the frame's orientation.
  const D3DRECT corner{0, 0, 20, 10};
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);

  // The window shows the frame upright: the red corner is at its top left.
  auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(
      platform::windowSystem().getGLProcAddress("glBindFramebuffer"));
  ASSERT_NE(bindFramebuffer, nullptr);
  // Framebuffer 0 is the window's own, so the reads below see the window and not an offscreen
  // target.
  bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Mesa's software swap copies, so the window's back buffer still holds the presented frame
  // (its front cannot be read back under Xvfb).
  glReadBuffer(GL_BACK);
  uint8_t rgba[4] = {};
  // OpenGL rows count from the bottom, so window row 5 from the top is GL row height − 1 − 5. Red
  // there with no blue places the red corner at the top left.
  glReadPixels(5, int(kGLWindowHeight) - 1 - 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[2], 0);
  // Away from the corner the clear colour 0x336699 shows: red 0x33, blue 0x99.
  glReadPixels(100, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 0x33);
  EXPECT_EQ(rgba[2], 0x99);

  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  IDirect3DSurface9* screen = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                D3DPOOL_SYSTEMMEM, &screen, nullptr),
            D3D_OK);
  // Drawing after the present does not reach the front buffer's copy.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
  // GetFrontBufferData fills the screen-sized surface; the window's pixels start at its client
  // origin in screen coordinates.
  ASSERT_EQ(device->GetFrontBufferData(0, screen), D3D_OK);
  int32_t left = 0, top = 0;
  ASSERT_TRUE(platform::windowSystem().clientToScreen(window, left, top));
  D3DLOCKED_RECT locked;
  ASSERT_EQ(screen->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Reads one 32-bit pixel at screen (x, y) through the locked pitch.
  auto screenPixel = [&](int32_t x, int32_t y) {
    uint32_t value = 0;
    std::memcpy(
        &value,
        static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch) + size_t(x) * 4,
        4);
    return value;
  };
  EXPECT_EQ(screenPixel(left + 5, top + 5), 0xFFFF0000u);
  EXPECT_EQ(screenPixel(left + 100, top + 100), 0xFF336699u);
  // The window's last pixel shows the clear, and the pixels just left and right of the window read
  // opaque black.
  EXPECT_EQ(screenPixel(left + int32_t(kGLWindowWidth) - 1, top + int32_t(kGLWindowHeight) - 1),
            0xFF336699u);
  // The left neighbour is probed only when it exists on screen.
  if (left > 0) {
    EXPECT_EQ(screenPixel(left - 1, top + 5), 0xFF000000u);
  }
  EXPECT_EQ(screenPixel(left + int32_t(kGLWindowWidth), top + 5), 0xFF000000u);
  screen->UnlockRect();
  screen->Release();
}

// Present copies the frame once, to the window; the front buffer's data is the presented
// buffer itself, kept until the next Present, so asking for it copies no frame either.
TEST_F(GLDevice9DisplayTest, EachPresentCopiesTheFrameOnceAndTheFrontBufferDataKeepsIt) {
  // frameCopies exists only on GLDevice9, so the cast must succeed.
  auto* gl = dynamic_cast<GLDevice9*>(device);
  ASSERT_NE(gl, nullptr);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  IDirect3DSurface9* screen = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                D3DPOOL_SYSTEMMEM, &screen, nullptr),
            D3D_OK);
  int32_t left = 0, top = 0;
  ASSERT_TRUE(platform::windowSystem().clientToScreen(window, left, top));
  // Reads screen pixel (left + 50, top + 50) from fresh front-buffer data; it returns 0 if a call
  // fails, which the colour checks then catch.
  auto frontPixel = [&]() {
    uint32_t value = 0;
    D3DLOCKED_RECT locked;
    if (device->GetFrontBufferData(0, screen) != D3D_OK) return value;
    if (screen->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return value;
    std::memcpy(&value,
                static_cast<uint8_t*>(locked.pBits) + size_t(top + 50) * uint32_t(locked.Pitch) +
                    size_t(left + 50) * 4,
                4);
    screen->UnlockRect();
    return value;
  };

  const uint64_t before = gl->frameCopies();
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colours[i], 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    // Each Present adds exactly one copy.
    EXPECT_EQ(gl->frameCopies(), before + i + 1);
    // The next frame is drawn before the front is read: the front is still the presented one.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    EXPECT_EQ(frontPixel(), colours[i]);
    // Two reads in a row give the same colour and add no copy.
    EXPECT_EQ(frontPixel(), colours[i]);
    EXPECT_EQ(gl->frameCopies(), before + i + 1);
  }
  screen->Release();
}

TEST_F(GLDevice9DisplayTest, PixelCentresLieOnWholeCoordinatesAndRowsRunTopFirst) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // Edges a quarter past whole coordinates: Direct3D covers the centres 11..50 and 21..30,
  // where centres half a pixel off would give 10..49 and 20..29. (Edges on the centres
  // themselves are ties that rasterisers break differently.)
  ASSERT_EQ(quad(10.25f, 20.25f, 50.25f, 30.25f, 0xFFFFFFFFu), D3D_OK);
  const std::vector<uint32_t> pixels = backBuffer();
  // Covered centres run 11..50 across and 21..30 down; 10, 51, 20 and 31 are the first pixels
  // outside.
  EXPECT_EQ(rgbAt(pixels, 11, 21), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(pixels, 50, 30), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(pixels, 10, 21), 0u);
  EXPECT_EQ(rgbAt(pixels, 51, 21), 0u);
  EXPECT_EQ(rgbAt(pixels, 11, 20), 0u);
  EXPECT_EQ(rgbAt(pixels, 11, 31), 0u);
}

TEST_F(GLDevice9DisplayTest, ViewPortPlacesTheDrawingAndDepthRunsZeroToOne) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  // The viewport starts at (100, 50), is 100x100, and its depth range is 0..1.
  D3DVIEWPORT9 viewport{100, 50, 100, 100, 0.0f, 1.0f};
  ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
  // A projection for the viewport's size maps quad coordinates 0..100 to screen 100..200 across
  // and 50..150 down.
  pixelProjection(100, 100);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  // Near red first, then a far green quad over it: the red stays.
  quad(0, 0, 50, 50, 0xFFFF0000u, 0.2f);
  quad(0, 0, 100, 100, 0xFF00FF00u, 0.8f);
  // Depth 0 is the nearest Direct3D keeps; below it is clipped away.
  quad(60, 60, 70, 70, 0xFF0000FFu, 0.0f);
  quad(80, 80, 90, 90, 0xFF0000FFu, -0.1f);
  const std::vector<uint32_t> pixels = backBuffer();
  // Traced: red (0..50) lands at 100..150 x 50..100 and is probed at (110, 60); green covers
  // 100..200 x 50..150 and is probed at (180, 130). The depth-0 blue at 60..70 lands at 160..170 x
  // 110..120 and shows at (165, 115). The depth −0.1 blue at 180..190 x 130..140 is clipped, so
  // (185, 135) stays green. x 99 and 200 lie just outside the viewport.
  EXPECT_EQ(rgbAt(pixels, 110, 60), 0xFF0000u);
  EXPECT_EQ(rgbAt(pixels, 180, 130), 0x00FF00u);
  EXPECT_EQ(rgbAt(pixels, 165, 115), 0x0000FFu);
  EXPECT_EQ(rgbAt(pixels, 185, 135), 0x00FF00u);
  EXPECT_EQ(rgbAt(pixels, 99, 60), 0u);
  EXPECT_EQ(rgbAt(pixels, 200, 60), 0u);
  D3DVIEWPORT9 outside{300, 0, 100, 10, 0.0f, 1.0f};
  // This viewport, spanning x 300..400, is refused.
  EXPECT_EQ(device->SetViewport(&outside), D3DERR_INVALIDCALL);
}

TEST_F(GLDevice9DisplayTest, ClockwiseTrianglesAreFrontFacing) {
  struct Case {
    uint32_t cull;
    bool clockwiseDrawn;
    bool counterDrawn;
  };
  // CCW culling removes counter-clockwise triangles, so the clockwise one surviving shows
  // clockwise is front-facing; CW culling does the reverse, and NONE keeps both.
  const Case cases[] = {
      {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, c.cull);
    // On screen (y down) the first turns clockwise, the second counter-clockwise.
    const GLVertex clockwise[3] = {{10, 10, 0.5f, 0xFFFFFFFFu, 0, 0},
                                   {60, 10, 0.5f, 0xFFFFFFFFu, 0, 0},
                                   {10, 60, 0.5f, 0xFFFFFFFFu, 0, 0}};
    const GLVertex counter[3] = {{110, 10, 0.5f, 0xFFFFFFFFu, 0, 0},
                                 {110, 60, 0.5f, 0xFFFFFFFFu, 0, 0},
                                 {160, 10, 0.5f, 0xFFFFFFFFu, 0, 0}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(GLVertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(GLVertex));
    const std::vector<uint32_t> pixels = backBuffer();
    // (20, 20) lies inside the first triangle and (120, 20) inside the second.
    EXPECT_EQ(rgbAt(pixels, 20, 20) != 0, c.clockwiseDrawn) << c.cull;
    EXPECT_EQ(rgbAt(pixels, 120, 20) != 0, c.counterDrawn) << c.cull;
  }
}

TEST_F(GLDevice9DisplayTest, EveryPrimitiveTypeDrawsPlainAndIndexed) {
  struct Case {
    D3DPRIMITIVETYPE type;
    uint32_t count;
    std::vector<GLVertex> vertices;
    uint32_t probeX, probeY;
  };
  const uint32_t w = 0xFFFFFFFFu;
  // Each probe lies on what its type draws: the second point (40, 40); the line's middle at y 30;
  // the strip's second segment at x 90; inside the triangle near its right angle; the strip's
  // second triangle at (80, 80); the fan's second triangle (10,10),(90,90),(10,90) at (20, 80).
  const std::vector<Case> cases = {
      {D3DPT_POINTLIST, 2, {{30, 30, 0.5f, w, 0, 0}, {40, 40, 0.5f, w, 0, 0}}, 40, 40},
      {D3DPT_LINELIST, 1, {{10, 30, 0.5f, w, 0, 0}, {90, 30, 0.5f, w, 0, 0}}, 50, 30},
      {D3DPT_LINESTRIP,
       2,
       {{10, 30, 0.5f, w, 0, 0}, {90, 30, 0.5f, w, 0, 0}, {90, 90, 0.5f, w, 0, 0}},
       90,
       60},
      {D3DPT_TRIANGLELIST,
       1,
       {{10, 10, 0.5f, w, 0, 0}, {90, 10, 0.5f, w, 0, 0}, {10, 90, 0.5f, w, 0, 0}},
       20,
       20},
      {D3DPT_TRIANGLESTRIP,
       2,
       {{10, 10, 0.5f, w, 0, 0},
        {90, 10, 0.5f, w, 0, 0},
        {10, 90, 0.5f, w, 0, 0},
        {90, 90, 0.5f, w, 0, 0}},
       80,
       80},
      {D3DPT_TRIANGLEFAN,
       2,
       {{10, 10, 0.5f, w, 0, 0},
        {90, 10, 0.5f, w, 0, 0},
        {90, 90, 0.5f, w, 0, 0},
        {10, 90, 0.5f, w, 0, 0}},
       20,
       80},
  };
  for (const Case& c : cases) {
    for (bool indexed : {false, true}) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
      // Indices 0, 1, 2, ... make the indexed draw read the vertices in the same order, so both
      // draws must give the same pixels.
      std::vector<uint16_t> indices(c.vertices.size());
      for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint16_t(i);
      const HRESULT result =
          indexed ? device->DrawIndexedPrimitiveUP(c.type, 0, uint32_t(c.vertices.size()), c.count,
                                                   indices.data(), D3DFMT_INDEX16,
                                                   c.vertices.data(), sizeof(GLVertex))
                  : device->DrawPrimitiveUP(c.type, c.count, c.vertices.data(), sizeof(GLVertex));
      ASSERT_EQ(result, D3D_OK);
      const std::vector<uint32_t> pixels = backBuffer();
      EXPECT_EQ(rgbAt(pixels, c.probeX, c.probeY), 0xFFFFFFu) << c.type << " " << indexed;
      // (200, 200) lies outside every primitive and must stay black.
      EXPECT_EQ(rgbAt(pixels, 200, 200), 0u) << c.type;
    }
  }
}

TEST_F(GLDevice9DisplayTest, RefusesWhatDirect3DRefuses) {
  const GLVertex v[3] = {};
  const uint16_t outside[3] = {0, 1, 3};
  const uint16_t inside[3] = {0, 1, 2};
  // Traced refusals: no vertex data; no index data; index 3 with MinIndex 0 and NumVertices 3,
  // which allow only 0..2. The same call with indices 0..2 succeeds.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof(GLVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, nullptr, D3DFMT_INDEX16, v,
                                           sizeof(GLVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, outside, D3DFMT_INDEX16, v,
                                           sizeof(GLVertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, inside, D3DFMT_INDEX16, v,
                                           sizeof(GLVertex)),
            D3D_OK);
  // A stride shorter than the vertex format would read past each vertex.
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 12), D3DERR_INVALIDCALL);

  // A 4x4 texture with one level.
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 4, 4, std::vector<uint32_t>(16, 0));
  D3DLOCKED_RECT locked;
  const RECT beyond{2, 2, 5, 4};
  // A right edge of 5 passes the width 4, and level 1 does not exist.
  EXPECT_EQ(tex->LockRect(0, &locked, &beyond, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(tex->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  const RECT part{1, 2, 3, 4};
  ASSERT_EQ(tex->LockRect(0, &locked, &part, 0), D3D_OK);
  // The pitch is that of a whole row, 4 texels of 4 bytes, even for a part lock.
  EXPECT_EQ(locked.Pitch, 16);
  EXPECT_EQ(tex->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  EXPECT_EQ(tex->UnlockRect(0), D3D_OK);
  // A second unlock with nothing locked is refused.
  EXPECT_EQ(tex->UnlockRect(0), D3DERR_INVALIDCALL);
  tex->Release();

  // Read-backs need a render target and a lockable copy of the same size.
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  IDirect3DSurface9* small = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small,
                                                nullptr),
            D3D_OK);
  // Traced refusals: the 16x16 copy differs in size from the back buffer; a system-memory surface
  // as source is not a render target; there is no destination; a system-memory surface cannot
  // become a render target; render target index 1 is refused.
  EXPECT_EQ(device->GetRenderTargetData(back, small), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(small, small), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->GetRenderTargetData(back, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderTarget(0, small), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderTarget(1, back), D3DERR_INVALIDCALL);
  small->Release();
  back->Release();

  IDirect3DVertexShader9* shader = nullptr;
  const uint32_t code[2] = {0xFFFE0101u, 0x0000FFFFu};
  // Vertex shader creation is refused and leaves shader null.
  EXPECT_EQ(device->CreateVertexShader(code, &shader), D3DERR_INVALIDCALL);
  EXPECT_EQ(shader, nullptr);
  D3DCAPS9 caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.VertexShaderVersion, 0u);
  EXPECT_EQ(caps.PixelShaderVersion, 0u);
  // The caps report no shaders and no power-of-two or square-only texture rule, and the primitive
  // limit equals GLDevice9::kMaxPrimitiveCount.
  EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
  EXPECT_EQ(caps.MaxPrimitiveCount, GLDevice9::kMaxPrimitiveCount);
  EXPECT_GE(caps.MaxTextureWidth, 1024u);
  EXPECT_GE(caps.MaxSimultaneousTextures, 2u);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(GLDevice9DisplayTest, ABlendedTexturedQuadMixesWithTheBackground) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  // Left column opaque red, right column half-transparent white.
  IDirect3DTexture9* tex =
      texture(D3DFMT_A8R8G8B8, 2, 2, {0xFFFF0000u, 0x80FFFFFFu, 0xFFFF0000u, 0x80FFFFFFu});
  device->SetTexture(0, tex);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Alpha is the texture's alpha times the diffuse alpha of 1.0, so the texture's own alpha drives
  // the blend.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  ASSERT_EQ(quad(20, 20, 120, 120, 0xFFFFFFFFu), D3D_OK);
  const std::vector<uint32_t> pixels = backBuffer();
  // The 2x2 texture spread over 20..120 puts x 40 in the opaque red column and x 100 in the right
  // column, where white at alpha 0x80 over blue gives about 0x8080FF; x 150 is outside the quad
  // and keeps the blue clear.
  EXPECT_TRUE(nearColour(rgbAt(pixels, 40, 60), 0xFF0000u)) << std::hex << rgbAt(pixels, 40, 60);
  EXPECT_TRUE(nearColour(rgbAt(pixels, 100, 60), 0x8080FFu)) << std::hex << rgbAt(pixels, 100, 60);
  EXPECT_EQ(rgbAt(pixels, 150, 60), 0x0000FFu);
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice9DisplayTest, EveryTextureFormatArrivesAsItsColour) {
  struct Case {
    D3DFORMAT format;
    uint32_t value;  // the pixel as the format holds it
    uint32_t expect;
  };
  // Traced: R5G6B5 0xF800 sets all five red bits and 0x07E0 all six green bits; A1R5G5B5 0x801F
  // sets alpha and the five blue bits; A4R4G4B4 0xF0F0 is alpha 0xF, red 0, green 0xF and blue 0,
  // so green.
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 0xFF123456u, 0x123456u}, {D3DFMT_R8G8B8, 0x00ABCDEFu, 0xABCDEFu},
      {D3DFMT_R5G6B5, 0xF800u, 0xFF0000u},       {D3DFMT_R5G6B5, 0x07E0u, 0x00FF00u},
      {D3DFMT_A1R5G5B5, 0x801Fu, 0x0000FFu},     {D3DFMT_A4R4G4B4, 0xF0F0u, 0x00FF00u},
  };
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    IDirect3DTexture9* tex = texture(c.format, 2, 2, std::vector<uint32_t>(4, c.value));
    device->SetTexture(0, tex);
    quad(0, 0, 16, 16, 0xFFFFFFFFu);
    EXPECT_EQ(rgbAt(backBuffer(), 8, 8), c.expect) << c.format;
    device->SetTexture(0, nullptr);
    tex->Release();
  }
  // A1R5G5B5's and A4R4G4B4's alpha reach the alpha test.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  device->SetRenderState(D3DRS_ALPHAREF, 0);
  // 0x7FFF has all colour bits set and the alpha bit 0, so alpha GREATER than 0 discards it and
  // the pixel stays black.
  IDirect3DTexture9* clear = texture(D3DFMT_A1R5G5B5, 2, 2, std::vector<uint32_t>(4, 0x7FFFu));
  device->SetTexture(0, clear);
  quad(0, 0, 16, 16, 0xFFFFFFFFu);
  EXPECT_EQ(rgbAt(backBuffer(), 8, 8), 0u);
  device->SetTexture(0, nullptr);
  clear->Release();
}

TEST_F(GLDevice9DisplayTest, StageOperationsCombineTextureAndDiffuse) {
  struct Case {
    uint32_t op0, arg1, arg2;
    uint32_t op1;  // stage 1 with no texture, MODULATE reads white
    uint32_t expect;
  };
  // Texture 0x404040, diffuse 0x206080.
  const Case cases[] = {
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x081820u},
      {D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x103040u},
      {D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x206080u},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x404040u},
      {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x206080u},
      {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x60A0C0u},
      {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, 0x206080u},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, 0x404040u},
  };
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 2, 2, std::vector<uint32_t>(4, 0xFF404040u));
  // Traced with texture 0x40 and diffuse 0x20, 0x60, 0x80: MODULATE scales each by 0x40/0xFF,
  // about a quarter, giving 0x08, 0x18, 0x20; 2X and 4X double and quadruple that; ADD sums to
  // 0x60, 0xA0, 0xC0. With stage 0 disabled the diffuse colour stays even though stage 1 is
  // MODULATE. Stage 1 modulating an unbound texture with the current colour keeps 0x404040.
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, tex);
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.op0);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    device->SetTextureStageState(1, D3DTSS_COLOROP, c.op1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    quad(0, 0, 16, 16, 0xFF206080u);
    const uint32_t pixel = rgbAt(backBuffer(), 8, 8);
    // A tolerance of 2 per channel allows for rounding of the products.
    EXPECT_TRUE(nearColour(pixel, c.expect, 2))
        << c.op0 << "/" << c.op1 << ": " << std::hex << pixel;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice9DisplayTest, AddressModesAndFiltersSampleAsAsked) {
  // Black, white columns: wrapping repeats them, clamping stretches the edge.
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  device->SetTexture(0, tex);
  // U runs 0..2 over 80 pixels, so pixel x samples u = x / 40: x 50 gives 1.25, x 70 gives 1.75, x
  // 20 gives 0.5.
  const GLVertex v[4] = {{0, 0, 0.5f, 0xFFFFFFFFu, 0, 0},
                         {80, 0, 0.5f, 0xFFFFFFFFu, 2, 0},
                         {0, 10, 0.5f, 0xFFFFFFFFu, 0, 1},
                         {80, 10, 0.5f, 0xFFFFFFFFu, 2, 1}};
  struct Case {
    uint32_t address, filter;
    uint32_t x;
    uint32_t expect;
  };
  // Traced: wrap folds 1.25 to 0.25, the black texel, and 1.75 to 0.75, the white one; clamp holds
  // both at the last texel, white.
  const Case cases[] = {
      {D3DTADDRESS_WRAP, D3DTEXF_POINT, 50, 0x000000u},
      {D3DTADDRESS_WRAP, D3DTEXF_POINT, 70, 0xFFFFFFu},
      {D3DTADDRESS_CLAMP, D3DTEXF_POINT, 50, 0xFFFFFFu},
      {D3DTADDRESS_CLAMP, D3DTEXF_POINT, 70, 0xFFFFFFu},
      // Halfway between the two texel centres a linear filter gives grey.
      {D3DTADDRESS_CLAMP, D3DTEXF_LINEAR, 20, 0x808080u},
  };
  for (const Case& c : cases) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, c.filter);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(GLVertex));
    const uint32_t pixel = rgbAt(backBuffer(), c.x, 5);
    EXPECT_TRUE(nearColour(pixel, c.expect, 4))
        << c.address << " " << c.filter << " " << c.x << ": " << std::hex << pixel;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

// A mipmap filter picks among the levels a texture has. A texture of one level is given a plain
// filter, which reads the same pixels: Mesa's software rasteriser, asked for a mipmap filter on
// it, has drawn clamped-to-border text as solid blocks on a busy machine.
TEST_F(GLDevice9DisplayTest, AMipmapFilterPicksALevelAndOneLevelIsFilteredPlainly) {
  struct Case {
    uint32_t levels, mipFilter;
    GLint glFilter;
    uint32_t minified;  // the colour a quad a quarter of the texture's size shows
  };
  const Case cases[] = {
      {1, D3DTEXF_POINT, GL_LINEAR, 0xFF0000u},
      {1, D3DTEXF_LINEAR, GL_LINEAR, 0xFF0000u},
      {1, D3DTEXF_NONE, GL_LINEAR, 0xFF0000u},
      // Level 0 red, level 1 green, level 2 blue: a quarter-size quad reads level 2.
      {3, D3DTEXF_POINT, GL_LINEAR_MIPMAP_NEAREST, 0x0000FFu},
      {3, D3DTEXF_NONE, GL_LINEAR, 0xFF0000u},
  };
  const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (const Case& c : cases) {
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(
        device->CreateTexture(8, 8, c.levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr),
        D3D_OK);
    for (uint32_t level = 0; level < c.levels; ++level) {
      D3DLOCKED_RECT locked;
      ASSERT_EQ(tex->LockRect(level, &locked, nullptr, 0), D3D_OK);
      // Level sides are 8, 4 and 2, each filled with its own colour through the pitch.
      const uint32_t side = 8u >> level;
      for (uint32_t y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                y * uint32_t(locked.Pitch));
        for (uint32_t x = 0; x < side; ++x) row[x] = colours[level];
      }
      ASSERT_EQ(tex->UnlockRect(level), D3D_OK);
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, tex);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, c.mipFilter);
    // The 2x2 quad shows the 8x8 texture shrunk by 4, which selects level 2 (blue) when a mip
    // filter is on.
    quad(10, 10, 12, 12, 0xFFFFFFFFu);
    GLint filter = 0;
    // The OpenGL texture object is bound directly to read the minifying filter the backend set on
    // it.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLTexture9*>(tex)->name());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, c.glFilter) << c.levels << " levels, mip filter " << c.mipFilter;
    const uint32_t pixel = rgbAt(backBuffer(), 10, 10);
    EXPECT_TRUE(nearColour(pixel, c.minified, 4))
        << c.levels << " levels, mip filter " << c.mipFilter << ": " << std::hex << pixel;
    device->SetTexture(0, nullptr);
    tex->Release();
  }
}

// A level keeps no copy of its pixels once OpenGL has them; a later lock reads them back, in
// every format, also for a read-only lock and for a part of the level.
TEST_F(GLDevice9DisplayTest, ALockAfterTheUploadSeesTheTexturesPixels) {
  struct Case {
    D3DFORMAT format;
    uint32_t bytes;
  };
  for (const Case c :
       {Case{D3DFMT_A8R8G8B8, 4}, Case{D3DFMT_X8R8G8B8, 4}, Case{D3DFMT_R8G8B8, 3},
        Case{D3DFMT_R5G6B5, 2}, Case{D3DFMT_A1R5G5B5, 2}, Case{D3DFMT_A4R4G4B4, 2}}) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture9* tex = nullptr;
    ASSERT_EQ(device->CreateTexture(6, 4, 2, 0, c.format, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
    IDirect3DSurface9* first = nullptr;
    ASSERT_EQ(tex->GetSurfaceLevel(0, &first), D3D_OK);
    first->Release();  // the texture keeps its level
    auto* level = static_cast<GLSurface9*>(first);
    // A new level holds no copy of its pixels.
    EXPECT_FALSE(level->hasCopy());
    // Bytes the format holds as they are (unused bits set, as OpenGL gives them back).
    std::vector<uint8_t> written(6 * 4 * c.bytes);
    // A pattern that changes from byte to byte, so a misplaced byte shows in the compares.
    for (size_t i = 0; i < written.size(); ++i) written[i] = uint8_t(i * 37 + 11);
    for (size_t i = 0; i < written.size(); i += c.bytes) {
      d3d9WritePixel(c.format, d3d9ReadPixel(c.format, &written[i]), &written[i]);
    }
    D3DLOCKED_RECT locked;
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // written is laid out in rows of 6 × bytes, so this block copy and the compares below take the
    // pitch to be that row length.
    std::memcpy(locked.pBits, written.data(), written.size());
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    // After the unlock the pixels belong to OpenGL, and the level again holds no copy.
    EXPECT_FALSE(level->hasCopy());

    // A read-only lock reads the pixels back from OpenGL.
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(locked.pBits, written.data(), written.size()), 0);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    EXPECT_FALSE(level->hasCopy());

    // A part written over keeps the rest.
    const RECT part{2, 1, 4, 3};
    ASSERT_EQ(tex->LockRect(0, &locked, &part, 0), D3D_OK);
    // locked.pBits points at the part's first pixel, (2, 1); only that pixel is set to 0xFF bytes.
    std::memset(locked.pBits, 0xFF, c.bytes);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);
    ASSERT_EQ(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint8_t> expected = written;
    // Pixel (2, 1) of a 6-wide level starts at byte (1 × 6 + 2) × bytes, for example 32 for
    // A8R8G8B8; its 0xFF bytes are normalised like the rest.
    const size_t at = (1 * 6 + 2) * c.bytes;
    std::memset(&expected[at], 0xFF, c.bytes);
    d3d9WritePixel(c.format, d3d9ReadPixel(c.format, &expected[at]), &expected[at]);
    EXPECT_EQ(std::memcmp(locked.pBits, expected.data(), expected.size()), 0);
    ASSERT_EQ(tex->UnlockRect(0), D3D_OK);

    // A level never written reads as zeros.
    ASSERT_EQ(tex->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[0], 0);
    ASSERT_EQ(tex->UnlockRect(1), D3D_OK);
    tex->Release();
  }
}

TEST_F(GLDevice9DisplayTest, ARenderTargetIsDrawnUpright) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked;
  // A default-pool render-target surface cannot be locked.
  EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);

  ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
  pixelProjection(64, 64);
  // The target shares the back buffer's depth-stencil.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00u, 1.0f, 0),
            D3D_OK);
  quad(0, 0, 8, 8, 0xFFFF0000u);  // the marker, top left
  const std::vector<uint32_t> inTarget = readTarget(surface);
  EXPECT_EQ(rgbAt(inTarget, 2, 2, 64), 0xFF0000u);
  EXPECT_EQ(rgbAt(inTarget, 60, 60, 64), 0x00FF00u);

  ASSERT_EQ(device->SetRenderTarget(0, backBuffer), D3D_OK);
  pixelProjection();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->SetTexture(0, target);
  // Drawn one texel per pixel: (102, 52) is target (2, 2), red, and (102, 110) is target (2, 60),
  // green, which would be red if the target came out upside down.
  quad(100, 50, 164, 114, 0xFFFFFFFFu);
  device->SetTexture(0, nullptr);
  const std::vector<uint32_t> pixels = this->backBuffer();
  EXPECT_EQ(rgbAt(pixels, 102, 52), 0xFF0000u);
  EXPECT_EQ(rgbAt(pixels, 160, 110), 0x00FF00u);
  EXPECT_EQ(rgbAt(pixels, 102, 110), 0x00FF00u);

  surface->Release();
  backBuffer->Release();
  target->Release();
}

TEST_F(GLDevice9DisplayTest, AStencilOverlayDarkensOnlyTheShadowedArea) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFFFFFFFFu,
                1.0f, 0);
  // The shadow volume: counted in the stencil, nothing written to colour.
  device->SetRenderState(D3DRS_STENCILENABLE, 1);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  // INCRSAT adds one per covering pixel, so the rectangle 40..120 x 40..100 ends with a count of 1
  // and the rest keeps 0.
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  quad(40, 40, 120, 100, 0xFF000000u);
  // The overlay: half-black wherever the count is not zero.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
  device->SetRenderState(D3DRS_STENCILREF, 0);
  device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  // The full-window quad, black at alpha 0x80, passes only where the count is not 0; white blended
  // with it gives 0xFF × (1 − 0x80/0xFF), about 0x7F.
  quad(0, 0, float(kGLWindowWidth), float(kGLWindowHeight), 0x80000000u);
  const std::vector<uint32_t> pixels = backBuffer();
  EXPECT_TRUE(nearColour(rgbAt(pixels, 80, 70), 0x7F7F7Fu, 2)) << std::hex << rgbAt(pixels, 80, 70);
  // (20, 20) and (200, 70) lie outside the rectangle and stay white.
  EXPECT_EQ(rgbAt(pixels, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(pixels, 200, 70), 0xFFFFFFu);
}

TEST_F(GLDevice9DisplayTest, ClipPlanesCutInWorldSpace) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // Keep x <= 100 in the world; the quad's own space is moved 20 to the right.
  const float plane[4] = {-1.0f, 0.0f, 0.0f, 100.0f};
  // The plane −x + 100 ≥ 0 keeps world x ≤ 100.
  ASSERT_EQ(device->SetClipPlane(0, plane), D3D_OK);
  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
  D3DMATRIX world;
  for (int i = 0; i < 4; ++i) world.m[i][i] = 1.0f;
  // Row 3 of a Direct3D matrix holds the translation, so this moves x by 20.
  world.m[3][0] = 20.0f;
  device->SetTransform(D3DTS_WORLD, &world);
  // The quad's 0..200 becomes 20..220 in world space and the plane cuts it at 100: (25, 25) and
  // (98, 25) are white, (103, 25) and (150, 25) black.
  quad(0, 0, 200, 50, 0xFFFFFFFFu);
  std::vector<uint32_t> pixels = backBuffer();
  EXPECT_EQ(rgbAt(pixels, 25, 25), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(pixels, 98, 25), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(pixels, 103, 25), 0u);
  EXPECT_EQ(rgbAt(pixels, 150, 25), 0u);

  device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  // With the plane off the same quad reaches x 150; no clear is needed since only that pixel is
  // checked.
  quad(0, 0, 200, 50, 0xFFFFFFFFu);
  pixels = backBuffer();
  EXPECT_EQ(rgbAt(pixels, 150, 25), 0xFFFFFFu);
}

TEST_F(GLDevice9DisplayTest, TheScissorKeepsDrawingInsideItsRectangle) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  const RECT scissor{50, 40, 100, 80};
  ASSERT_EQ(device->SetScissorRect(&scissor), D3D_OK);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  quad(0, 0, float(kGLWindowWidth), float(kGLWindowHeight), 0xFFFF0000u);
  const std::vector<uint32_t> pixels = backBuffer();
  // RECT right and bottom are exclusive: columns 50..99 and rows 40..79 are drawn, while 49, 100,
  // 39 and 80 are not.
  EXPECT_EQ(rgbAt(pixels, 50, 40), 0xFF0000u);
  EXPECT_EQ(rgbAt(pixels, 99, 79), 0xFF0000u);
  EXPECT_EQ(rgbAt(pixels, 49, 40), 0u);
  EXPECT_EQ(rgbAt(pixels, 100, 60), 0u);
  EXPECT_EQ(rgbAt(pixels, 60, 39), 0u);
  EXPECT_EQ(rgbAt(pixels, 60, 80), 0u);
}

TEST_F(GLDevice9DisplayTest, ResetResizesRestoresStatesAndKeepsTextures) {
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 2, 2, std::vector<uint32_t>(4, 0xFF00FFFFu));
  // A cull mode other than the default, set before Reset.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DPRESENT_PARAMETERS resized = parameters;
  resized.BackBufferWidth = 200;
  resized.BackBufferHeight = 100;
  ASSERT_EQ(device->Reset(&resized), D3D_OK);
  uint32_t cull = 0;
  ASSERT_EQ(device->GetRenderState(D3DRS_CULLMODE, &cull), D3D_OK);
  // Reset returns render states to their defaults, CCW culling among them.
  EXPECT_EQ(cull, uint32_t(D3DCULL_CCW));
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 200u);
  EXPECT_EQ(desc.Height, 100u);

  // The states are therefore set again, with a projection for 200x100.
  plainStates();
  pixelProjection(200, 100);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  device->SetTexture(0, tex);
  quad(150, 50, 200, 100, 0xFFFFFFFFu);
  device->SetTexture(0, nullptr);
  const std::vector<uint32_t> pixels = readTarget(back);
  // (199, 99) lies inside the quad 150..200 x 50..100 and shows the kept cyan texture.
  EXPECT_EQ(rgbAt(pixels, 199, 99, 200), 0x00FFFFu);
  EXPECT_EQ(rgbAt(pixels, 10, 10, 200), 0u);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  back->Release();
  tex->Release();
}

TEST_F(GLDevice9DisplayTest, EveryVertexFormatFeedsItsFieldsInOrder) {
  // Left texel black, right texel white; the stage reads the format's last coordinate set,
  // which points at the white one while every other set points at the black one.
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  device->SetTexture(0, tex);
  struct Case {
    uint32_t fvf;
    uint32_t sets;
  };
  const Case cases[] = {
      {D3DFVF_XYZ | D3DFVF_DIFFUSE, 0},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 1},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 2},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) |
           D3DFVF_TEXCOORDSIZE3(2),
       3},
  };
  for (const Case& c : cases) {
    // The stride comes from the FVF. Each vertex is written field by field in FVF order: position,
    // the normal if present, diffuse, then each coordinate set as two floats, or three where
    // D3DFVF_TEXCOORDSIZE3 marks it.
    const uint32_t stride = d3d9VertexStride(c.fvf);
    std::vector<uint8_t> data(size_t(stride) * 4);
    const float corners[4][2] = {{10, 10}, {40, 10}, {10, 40}, {40, 40}};
    for (int i = 0; i < 4; ++i) {
      uint8_t* p = data.data() + size_t(i) * stride;
      auto put = [&p](const void* value, size_t size) {
        std::memcpy(p, value, size);
        p += size;
      };
      const float position[3] = {corners[i][0], corners[i][1], 0.5f};
      put(position, 12);
      if (c.fvf & D3DFVF_NORMAL) {
        const float normal[3] = {0, 0, -1};
        put(normal, 12);
      }
      const uint32_t colour = 0xFF80C0FFu;
      put(&colour, 4);
      for (uint32_t set = 0; set < c.sets; ++set) {
        // The last set gets u 0.75, inside the white texel (u 0.5..1), and earlier sets get 0.25,
        // inside the black one. Only a correctly placed last set samples white and lets the
        // diffuse 0x80C0FF through.
        const float u = set + 1 == c.sets ? 0.75f : 0.25f;
        const float coordinate[3] = {u, 0.5f, 0.0f};
        put(coordinate, (c.fvf & D3DFVF_TEXCOORDSIZE3(set)) ? 12 : 8);
      }
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetFVF(c.fvf);
    // The stage reads the last set, or index 0 when there are none.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.sets > 0 ? c.sets - 1 : 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, data.data(), stride), D3D_OK);
    // Without coordinates the stage samples the texture's first texel, black.
    EXPECT_EQ(rgbAt(backBuffer(), 25, 25), c.sets > 0 ? 0x80C0FFu : 0u) << c.fvf;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice9DisplayTest, LightsMaterialsAndFogDraw) {
  device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  struct LitVertex {
    float x, y, z, nx, ny, nz;
  };
  // Normals point along −z, against the light's +z direction, so the quad faces the light fully.
  const LitVertex v[4] = {{10, 10, 0.5f, 0, 0, -1},
                          {40, 10, 0.5f, 0, 0, -1},
                          {10, 40, 0.5f, 0, 0, -1},
                          {40, 40, 0.5f, 0, 0, -1}};
  auto draw = [&]() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
    return rgbAt(backBuffer(), 25, 25);
  };
  device->SetRenderState(D3DRS_LIGHTING, 1);
  D3DMATERIAL9 material;
  material.Diffuse = D3DCOLORVALUE{1.0f, 0.0f, 0.0f, 1.0f};
  material.Ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
  D3DLIGHT9 light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};  // into the screen, onto the quad
  ASSERT_EQ(device->SetLight(0, &light), D3D_OK);
  ASSERT_EQ(device->LightEnable(0, true), D3D_OK);
  // Full diffuse on the red material gives red; with the light off and no ambient set, black.
  EXPECT_EQ(draw(), 0xFF0000u);
  device->LightEnable(0, false);
  EXPECT_EQ(draw(), 0u);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF404040u);
  // Ambient 0x404040 times the material's white ambient gives 0x404040.
  EXPECT_TRUE(nearColour(draw(), 0x404040u, 2));
  D3DLIGHT9 unknown = light;
  unknown.Type = D3DLIGHTTYPE(4);
  // A light type value the device does not know is refused.
  EXPECT_EQ(device->SetLight(1, &unknown), D3DERR_INVALIDCALL);

  // Linear fog half way between start and end gives half the fog colour.
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetFVF(kGLVertexFormat);
  device->SetRenderState(D3DRS_FOGENABLE, 1);
  device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u);
  // Float render states take the float's bits, hence the memcpy.
  const float start = 0.0f, end = 1.0f;
  uint32_t bits = 0;
  std::memcpy(&bits, &start, 4);
  device->SetRenderState(D3DRS_FOGSTART, bits);
  std::memcpy(&bits, &end, 4);
  device->SetRenderState(D3DRS_FOGEND, bits);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  // The quad at depth 0.5 lies halfway between start 0 and end 1, so the fog factor is 0.5, and
  // white half-mixed with black fog gives 0x808080.
  quad(10, 10, 40, 40, 0xFFFFFFFFu);
  const uint32_t fogged = rgbAt(backBuffer(), 25, 25);
  EXPECT_TRUE(nearColour(fogged, 0x808080u, 4)) << std::hex << fogged;
}

TEST_F(GLDevice9DisplayTest, ATextureMatrixMovesTwoCoordinatesWithItsThirdRow) {
  IDirect3DTexture9* tex = texture(D3DFMT_A8R8G8B8, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  device->SetTexture(0, tex);
  // The quad samples u in [0, 0.5): the black texel, unless the matrix moves it.
  const GLVertex v[4] = {{10, 10, 0.5f, 0xFFFFFFFFu, 0.0f, 0.0f},
                         {40, 10, 0.5f, 0xFFFFFFFFu, 0.5f, 0.0f},
                         {10, 40, 0.5f, 0xFFFFFFFFu, 0.0f, 1.0f},
                         {40, 40, 0.5f, 0xFFFFFFFFu, 0.5f, 1.0f}};
  D3DMATRIX shift;
  for (int i = 0; i < 4; ++i) shift.m[i][i] = 1.0f;
  // Two-component coordinates (u, v) are treated as (u, v, 1), so the third row's entries are
  // added: m[2][0] = 0.5 adds 0.5 to u.
  shift.m[2][0] = 0.5f;
  ASSERT_EQ(device->SetTransform(D3DTS_TEXTURE0, &shift), D3D_OK);
  struct Case {
    uint32_t flags;
    uint32_t expect;
  };
  // DISABLE ignores the matrix; COUNT2 applies it to two coordinates.
  const Case cases[] = {{D3DTTFF_DISABLE, 0x000000u}, {D3DTTFF_COUNT2, 0xFFFFFFu}};
  for (const Case& c : cases) {
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.flags);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(GLVertex));
    // At x 20, u is (20 − 10) / 30 × 0.5, about 0.17, inside the black texel; shifted to about
    // 0.67 it lies inside the white one.
    EXPECT_EQ(rgbAt(backBuffer(), 20, 25), c.expect) << c.flags;
  }
  device->SetTexture(0, nullptr);
  tex->Release();
}

TEST_F(GLDevice9DisplayTest, StatesWithoutACounterpartAreStoredAndReadBack) {
  struct Case {
    D3DRENDERSTATETYPE state;
    uint32_t value;
  };
  // None of these states changes the drawing checked here, yet each must read back as set.
  const Case cases[] = {{D3DRS_RANGEFOGENABLE, 1},
                        {D3DRS_POINTSPRITEENABLE, 1},
                        {D3DRS_POINTSCALEENABLE, 1},
                        {D3DRS_ADAPTIVETESS_Y, D3DFOURCC_A2M1},
                        {D3DRS_MULTISAMPLEANTIALIAS, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(device->SetRenderState(c.state, c.value), D3D_OK);
    uint32_t value = 0;
    ASSERT_EQ(device->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.value) << c.state;
  }
  // D3DRS_COUNT lies past the last state and is refused.
  EXPECT_EQ(device->SetRenderState(D3DRENDERSTATETYPE(D3DRS_COUNT), 1), D3DERR_INVALIDCALL);
  // Drawing with them set still draws.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  quad(10, 10, 40, 40, 0xFFFFFFFFu);
  EXPECT_EQ(rgbAt(backBuffer(), 25, 25), 0xFFFFFFu);
}

}  // namespace
}  // namespace yvo
