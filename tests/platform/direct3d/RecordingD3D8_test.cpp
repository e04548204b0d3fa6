/*
 * Checks that the recording Direct3D 8 backend answers as the driver expects Direct3D 8 to,
 * reached only through the platform module table as a driver would reach it. The fixture's
 * RecordingD3D8 member is built first. The constructor then makes the IDirect3D8 from the
 * "d3d8.dll" module, and device() lazily makes one hardware-vertex-processing device. Tests change
 * m_d3d.script() to steer the answers and read the backend's own objects through m_d3d.device() to
 * see what was recorded. The last test, outside the fixture, checks that everything made is
 * released and that the module disappears with the backend.
 */
#include "tests/support/direct3d/RecordingD3D8.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Module.h"
#include "platform/direct3d/D3DX8.h"

namespace yvo {
namespace {

// The recording backend serves the Direct3D 8 driver's unit tests; these cases prove it answers
// as the driver expects Direct3D 8 to.
class RecordingD3D8Test : public ::testing::Test {
 protected:
  // Members are constructed before this body in declaration order, so the backend in m_d3d already
  // exists when the module is looked up. A missing symbol leaves m_direct3D null, which the first
  // test asserts against.
  RecordingD3D8Test() {
    auto create = reinterpret_cast<Direct3DCreate8Function>(
        platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
    m_direct3D = create ? create(D3D8_SDK_VERSION) : nullptr;
  }
  // This body runs before m_d3d is destroyed, so the device and then the factory are released
  // while the backend is still there.
  ~RecordingD3D8Test() override {
    if (m_device) m_device->Release();
    if (m_direct3D) m_direct3D->Release();
  }
  // Asks for a device on window 7 with an X8R8G8B8 back buffer and a D24S8 auto depth-stencil. The
  // HRESULT is dropped, so a failure shows only as the null that device started with.
  IDirect3DDevice8* createDevice(uint32_t flags, bool windowed = true, uint32_t interval = 0) {
    D3DPRESENT_PARAMETERS8 parameters;
    parameters.Windowed = windowed;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.EnableAutoDepthStencil = true;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.FullScreen_PresentationInterval = interval;
    IDirect3DDevice8* device = nullptr;
    m_direct3D->CreateDevice(0, D3DDEVTYPE_HAL, 7, flags, &parameters, &device);
    return device;
  }
  // Makes the shared device on first use and keeps it for the destructor to release, so any script
  // settings made before the first call are already set when the device is created.
  IDirect3DDevice8* device() {
    if (!m_device) m_device = createDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING);
    return m_device;
  }

  // Declared before the interface pointers, so it is built before them and destroyed after them.
  RecordingD3D8 m_d3d;
  IDirect3D8* m_direct3D = nullptr;
  IDirect3DDevice8* m_device = nullptr;
};

TEST_F(RecordingD3D8Test, CreatesDevicesOnlyForTheSdkVersionAndAcceptedParameters) {
  ASSERT_NE(m_direct3D, nullptr);
  auto create = reinterpret_cast<Direct3DCreate8Function>(
      platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
  // Version 32 is refused. The log then holds two Direct3DCreate8 calls, the fixture constructor's
  // first and this one second, each with its version argument.
  EXPECT_EQ(create(32), nullptr);
  EXPECT_EQ(
      m_d3d.callsNamed("Direct3DCreate8"),
      (std::vector<D3D9Call>{d3dCall("Direct3DCreate8", 120), d3dCall("Direct3DCreate8", 32)}));

  // Scripting hardware vertex processing as failing makes any device that asks for it come back
  // null.
  m_d3d.script().failingBehaviours = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  EXPECT_EQ(createDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING), nullptr);
  // A windowed device may not ask for a presentation interval.
  EXPECT_EQ(createDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, true, D3DPRESENT_INTERVAL_ONE),
            nullptr);
  // The same interval is accepted for a full-screen device.
  IDirect3DDevice8* made =
      createDevice(D3DCREATE_SOFTWARE_VERTEXPROCESSING, false, D3DPRESENT_INTERVAL_ONE);
  ASSERT_NE(made, nullptr);
  // m_d3d.device() is the recording object behind the live device, and it goes back to null once
  // its last reference is released.
  EXPECT_EQ(m_d3d.device(), made);
  made->Release();
  EXPECT_EQ(m_d3d.device(), nullptr);
}

TEST_F(RecordingD3D8Test, MultisampleLevelsAndCapsComeFromTheScript) {
  // Only two samples are scripted, so type 2 passes and type 4 is not available.
  m_d3d.script().multiSampleLevels = {2};
  EXPECT_EQ(m_direct3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                                   D3DMULTISAMPLE_TYPE(2)),
            D3D_OK);
  EXPECT_EQ(m_direct3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, true,
                                                   D3DMULTISAMPLE_TYPE(4)),
            D3DERR_NOTAVAILABLE);
  // GetDeviceCaps hands back the scripted caps: with no Caps bits there is no READ_SCANLINE, and
  // MaxAnisotropy is 32.
  m_d3d.script().caps.Caps = 0;
  m_d3d.script().caps.MaxAnisotropy = 32;
  D3DCAPS8 caps;
  ASSERT_EQ(device()->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_EQ(caps.Caps & D3DCAPS_READ_SCANLINE, 0u);
  EXPECT_EQ(caps.MaxAnisotropy, 32u);
}

TEST_F(RecordingD3D8Test, QueuedResultsAndRasterStatusesAreTakenInOrder) {
  // Each queued result answers one call of that name and is then used up, so the second Present
  // succeeds.
  m_d3d.script().queueResult("Present", D3DERR_DEVICELOST);
  m_d3d.script().queueResult("GetRasterStatus", E_FAIL);
  m_d3d.script().verticalBlanks = {false, false};
  EXPECT_EQ(device()->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device()->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
  D3DRASTER_STATUS status;
  EXPECT_EQ(device()->GetRasterStatus(&status), E_FAIL);
  // The test expects the E_FAIL call not to consume a scripted blank. The two scripted false
  // values come next, and once they run out every call reports a vertical blank.
  const bool expected[] = {false, false, true, true};
  for (bool blank : expected) {
    ASSERT_EQ(device()->GetRasterStatus(&status), D3D_OK);
    EXPECT_EQ(status.InVBlank, blank);
  }
  // A null status pointer is refused.
  EXPECT_EQ(device()->GetRasterStatus(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(RecordingD3D8Test, VertexShadersAreFormatsOrDeclaredHandles) {
  // A format needs no creation; a handle must exist.
  EXPECT_EQ(device()->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
  // 3 is neither a created handle nor an accepted format, so it is refused and the earlier format
  // stays current.
  EXPECT_EQ(device()->SetVertexShader(3), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_d3d.device()->vertexShader(), uint32_t(D3DFVF_XYZ | D3DFVF_DIFFUSE));

  const uint32_t code[4] = {};
  const uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                  D3DVSD_REG(2, D3DVSDT_D3DCOLOR), D3DVSD_END()};
  // A declaration holding a token the backend does not accept is refused, as is a null
  // declaration.
  const uint32_t unknownToken[] = {D3DVSD_STREAM(0), 0x70000000, D3DVSD_END()};
  uint32_t handle = 0;
  EXPECT_EQ(device()->CreateVertexShader(unknownToken, code, &handle, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->CreateVertexShader(nullptr, code, &handle, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(device()->CreateVertexShader(declaration, code, &handle, 0), D3D_OK);
  // Created handles carry D3DVS_SHADER_HANDLE_BIT, which keeps them apart from FVF codes. The
  // backend stores the declaration tokens under the handle, END token included.
  EXPECT_EQ(handle & D3DVS_SHADER_HANDLE_BIT, D3DVS_SHADER_HANDLE_BIT);
  EXPECT_EQ(m_d3d.device()->vertexShaders().at(handle),
            std::vector<uint32_t>(std::begin(declaration), std::end(declaration)));
  ASSERT_EQ(device()->SetVertexShader(handle), D3D_OK);
  ASSERT_EQ(device()->DeleteVertexShader(handle), D3D_OK);
  // Deleting the current shader resets the current one to 0, and deleting it a second time is
  // refused.
  EXPECT_EQ(m_d3d.device()->vertexShader(), 0u);
  EXPECT_EQ(device()->DeleteVertexShader(handle), D3DERR_INVALIDCALL);

  uint32_t pixel = 0;
  ASSERT_EQ(device()->CreatePixelShader(code, &pixel), D3D_OK);
  EXPECT_EQ(device()->SetPixelShader(pixel), D3D_OK);
  // pixel + 2 was never created, so it is refused; 0 unsets the pixel shader and is accepted.
  EXPECT_EQ(device()->SetPixelShader(pixel + 2), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->SetPixelShader(0), D3D_OK);
  EXPECT_EQ(device()->DeletePixelShader(pixel), D3D_OK);
  // After the one pixel shader is deleted, none are stored.
  EXPECT_TRUE(m_d3d.device()->pixelShaders().empty());
}

TEST_F(RecordingD3D8Test, RefusesWhatDirect3D8Refuses) {
  const float vertices[4 * 6] = {};
  // Nothing draws before a vertex shader or format is set.
  EXPECT_EQ(device()->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 24), D3DERR_INVALIDCALL);
  device()->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL);
  const uint16_t outside[] = {0, 1, 4};
  // MinIndex 0 and NumVertices 4 allow indices 0 to 3, so index 4 makes the call invalid.
  EXPECT_EQ(device()->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, outside, D3DFMT_INDEX16,
                                             vertices, 24),
            D3DERR_INVALIDCALL);
  // One line-list primitive with a 24-byte stride is recorded together with the FVF that was
  // current.
  ASSERT_EQ(device()->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 24), D3D_OK);
  ASSERT_EQ(m_d3d.device()->draws().size(), 1u);
  EXPECT_EQ(m_d3d.device()->draws()[0].fvf, uint32_t(D3DFVF_XYZ | D3DFVF_NORMAL));
  // States Direct3D 8 does not have.
  EXPECT_EQ(device()->SetRenderState(D3DRS_SCISSORTESTENABLE, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 1), D3DERR_INVALIDCALL);
  // A refused state is not stored.
  EXPECT_FALSE(m_d3d.device()->hasRenderState(D3DRS_SCISSORTESTENABLE));
  // A plain texture is no render target.
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // A managed texture made without render-target usage cannot be a render target.
  EXPECT_EQ(device()->SetRenderTarget(level, nullptr), D3DERR_INVALIDCALL);
  level->Release();
  texture->Release();
  // Render-target usage is refused in the managed pool; the next test gets it in the default pool.
  EXPECT_EQ(device()->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
}

TEST_F(RecordingD3D8Test, RenderTargetsTakeTheDepthStencilGiven) {
  IDirect3DSurface8* depth = nullptr;
  ASSERT_EQ(device()->GetDepthStencilSurface(&depth), D3D_OK);
  // Before any change, the device reports the auto depth-stencil it was created with.
  EXPECT_EQ(depth, m_d3d.device()->ownDepthStencil());
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device()->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_DEFAULT, &target),
            D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
  ASSERT_EQ(device()->SetRenderTarget(level, depth), D3D_OK);
  EXPECT_EQ(m_d3d.device()->renderTarget(), level);
  EXPECT_EQ(m_d3d.device()->depthStencil(), depth);
  // Setting a target also resizes the viewport to match it, 64 wide here.
  EXPECT_EQ(m_d3d.device()->viewport().Width, 64u);
  // Without a depth-stencil only the target can be cleared.
  ASSERT_EQ(device()->SetRenderTarget(nullptr, nullptr), D3D_OK);
  EXPECT_EQ(m_d3d.device()->renderTarget(), level);
  EXPECT_EQ(device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  // Puts the back buffer and depth-stencil back before the references are dropped.
  ASSERT_EQ(device()->SetRenderTarget(back, depth), D3D_OK);
  back->Release();
  level->Release();
  target->Release();
  depth->Release();
}

TEST_F(RecordingD3D8Test, CopyRectsCopiesWholeSurfacesOfOneFormatAndRefusesTheRest) {
  IDirect3DSurface8* source = nullptr;
  IDirect3DSurface8* copy = nullptr;
  IDirect3DSurface8* small = nullptr;
  IDirect3DSurface8* other = nullptr;
  ASSERT_EQ(device()->CreateImageSurface(4, 2, D3DFMT_A8R8G8B8, &source), D3D_OK);
  ASSERT_EQ(device()->CreateImageSurface(4, 2, D3DFMT_A8R8G8B8, &copy), D3D_OK);
  ASSERT_EQ(device()->CreateImageSurface(2, 2, D3DFMT_A8R8G8B8, &small), D3D_OK);
  ASSERT_EQ(device()->CreateImageSurface(4, 2, D3DFMT_R5G6B5, &other), D3D_OK);
  // Writes one known pixel at x 3, y 1 so that each copy can be traced.
  static_cast<RecordingSurface8*>(source)->setPixel32(3, 1, 0xFF102030u);

  // A null rect list copies the whole surface, so the destination must match in size and format
  // and must not be null.
  EXPECT_EQ(device()->CopyRects(source, nullptr, 0, small, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->CopyRects(source, nullptr, 0, other, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device()->CopyRects(source, nullptr, 0, nullptr, nullptr), D3DERR_INVALIDCALL);
  ASSERT_EQ(device()->CopyRects(source, nullptr, 0, copy, nullptr), D3D_OK);
  EXPECT_EQ(static_cast<RecordingSurface8*>(copy)->pixel32(3, 1), 0xFF102030u);
  // One rectangle to a point of the smaller surface.
  RECT corner{2, 0, 4, 2};
  POINT origin{0, 0};
  ASSERT_EQ(device()->CopyRects(source, &corner, 1, small, &origin), D3D_OK);
  EXPECT_EQ(static_cast<RecordingSurface8*>(small)->pixel32(1, 1), 0xFF102030u);
  for (IDirect3DSurface8* surface : {source, copy, small, other}) surface->Release();
}

TEST_F(RecordingD3D8Test, TheFrontBufferFillsADisplaySizedA8R8G8B8Surface) {
  m_d3d.script().displayMode = D3DDISPLAYMODE{4, 2, 60, D3DFMT_X8R8G8B8};
  m_d3d.script().frontBuffer = {1, 2, 3, 4, 5};
  IDirect3DSurface8* surface = nullptr;
  ASSERT_EQ(device()->CreateImageSurface(4, 2, D3DFMT_A8R8G8B8, &surface), D3D_OK);
  ASSERT_EQ(device()->GetFrontBuffer(surface), D3D_OK);
  auto* recorded = static_cast<RecordingSurface8*>(surface);
  // In a 4 by 2 mode the fifth value lands at x 0, y 1, so the values fill the rows in order.
  // Position x 3, y 1 lies past the five values given and reads 0.
  EXPECT_EQ(recorded->pixel32(0, 1), 5u);
  EXPECT_EQ(recorded->pixel32(3, 1), 0u);
  surface->Release();
  ASSERT_EQ(device()->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &surface), D3D_OK);
  // A surface whose size differs from the display mode is refused.
  EXPECT_EQ(device()->GetFrontBuffer(surface), D3DERR_INVALIDCALL);
  surface->Release();
}

TEST_F(RecordingD3D8Test, TheAssemblerAnswersScriptedCodeOrErrors) {
  const char program[] = "vs.1.1";
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  // 6 is the length of "vs.1.1". With no scripted errors, the backend returns a code buffer and
  // leaves errors null.
  ASSERT_EQ(D3DXAssembleShader(program, 6, 0, nullptr, &code, &errors), D3D_OK);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(errors, nullptr);
  code->Release();
  m_d3d.script().shaderErrors = "(1): bad opcode";
  // Scripted error text makes assembly fail with a negative HRESULT, a null code buffer and an
  // errors buffer holding that text.
  EXPECT_LT(D3DXAssembleShader(program, 6, 0, nullptr, &code, &errors), 0);
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  EXPECT_STREQ(static_cast<const char*>(errors->GetBufferPointer()), "(1): bad opcode");
  errors->Release();
  // The call record keeps the source text that was passed in.
  EXPECT_EQ(m_d3d.callsNamed("D3DXAssembleShader").front().text, "vs.1.1");
}

// A plain TEST with its own RecordingD3D8 in an inner scope, so the checks after that scope run
// with the backend gone.
TEST(RecordingD3D8LifetimeTest, EverythingMadeIsReleasedAndTheLayerForgetsTheBackend) {
  {
    RecordingD3D8 d3d;
    auto create = reinterpret_cast<Direct3DCreate8Function>(
        platform::moduleSymbol(platform::loadModule("d3d8.dll"), "Direct3DCreate8"));
    IDirect3D8* direct3D = create(D3D8_SDK_VERSION);
    D3DPRESENT_PARAMETERS8 parameters;
    parameters.Windowed = true;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, 7, 0, &parameters, &device), D3D_OK);
    IDirect3DTexture8* texture = nullptr;
    device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    // The texture is released while still set on stage 0, yet no object is left live once the
    // device goes, so the device's hold on the texture ends with the device.
    device->SetTexture(0, texture);
    texture->Release();
    device->Release();
    direct3D->Release();
    EXPECT_EQ(d3d.liveObjects(), 0);
  }
  // With the backend destroyed, the module is unknown and the D3DX entry point reports
  // D3DERR_NOTAVAILABLE, leaving code null.
  EXPECT_EQ(platform::loadModule("d3d8.dll"), nullptr);
  ID3DXBuffer* code = nullptr;
  EXPECT_EQ(D3DXAssembleShader("vs.1.1", 6, 0, nullptr, &code, nullptr), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(code, nullptr);
}

}  // namespace
}  // namespace yvo
