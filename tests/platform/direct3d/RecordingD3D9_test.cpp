/*
 * Checks that the recording Direct3D 9 backend answers as the driver expects, reached through the
 * "d3d9.dll" entry in the platform module table. Each test makes a factory with create() and a
 * windowed device with createDevice(). It steers the answers through m_d3d.script(), reads what
 * was recorded through m_d3d.device(), and releases the device and then the factory. Several tests
 * then check that no object is left live.
 */
#include "tests/support/direct3d/RecordingD3D9.h"

#include <gtest/gtest.h>

#include "platform/Module.h"

namespace yvo {
namespace {

// The recording backend serves the driver's unit tests; these cases prove it answers as the
// driver expects Direct3D to.
class RecordingD3D9Test : public ::testing::Test {
 protected:
  // Returns null when the module or symbol is not found, so callers can assert on the result.
  IDirect3D9* create() {
    auto create = reinterpret_cast<Direct3DCreate9Function>(
        platform::moduleSymbol(platform::loadModule("d3d9.dll"), "Direct3DCreate9"));
    return create ? create(D3D_SDK_VERSION) : nullptr;
  }
  // Requests a windowed X8R8G8B8 device on window 7. The HRESULT is dropped, so a failure shows
  // only as null.
  IDirect3DDevice9* createDevice(IDirect3D9* d3d, uint32_t flags) {
    D3DPRESENT_PARAMETERS parameters;
    parameters.Windowed = true;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    IDirect3DDevice9* device = nullptr;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, 7, flags, &parameters, &device);
    return device;
  }

  // Built with each fixture, so each test starts with its own backend and script.
  RecordingD3D9 m_d3d;
};

TEST_F(RecordingD3D9Test, CreatesDevicesUnlessTheBehaviourIsScriptedToFail) {
  // Scripting this flag as failing makes only the devices that ask for hardware vertex processing
  // fail.
  m_d3d.script().failingBehaviours = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  IDirect3D9* d3d = create();
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(createDevice(d3d, D3DCREATE_HARDWARE_VERTEXPROCESSING), nullptr);
  IDirect3DDevice9* device = createDevice(d3d, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(m_d3d.device(), device);
  // The windowed back buffer takes the client size.
  EXPECT_EQ(m_d3d.device()->backBuffer()->desc().Width, 800u);
  // The record keeps the adapter, device type, window and flags of the last CreateDevice call.
  EXPECT_EQ(m_d3d.callsNamed("CreateDevice").back(),
            d3dCall("CreateDevice", 0, D3DDEVTYPE_HAL, 7, D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  device->Release();
  d3d->Release();
  // Releasing both objects leaves no live object and clears the backend's device.
  EXPECT_EQ(m_d3d.liveObjects(), 0);
  EXPECT_EQ(m_d3d.device(), nullptr);
}

TEST_F(RecordingD3D9Test, QueuedResultsAreTakenInOrderThenCallsSucceed) {
  // Queued results are used up in order, and once they run out the call succeeds.
  m_d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
  m_d3d.script().queueResult("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
  IDirect3D9* d3d = create();
  IDirect3DDevice9* device = createDevice(d3d, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
  // A failed state call keeps the old state.
  device->SetRenderState(D3DRS_ZENABLE, 1);
  // The queued failure answers the next SetRenderState, and the recorded state keeps the 1 set
  // before it.
  m_d3d.script().queueResult("SetRenderState", D3DERR_INVALIDCALL);
  EXPECT_EQ(device->SetRenderState(D3DRS_ZENABLE, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_d3d.device()->renderState(D3DRS_ZENABLE), 1u);
  device->Release();
  d3d->Release();
}

TEST_F(RecordingD3D9Test, RefusesWhatDirect3DRefuses) {
  IDirect3D9* d3d = create();
  IDirect3DDevice9* device = createDevice(d3d, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  const float vertices[4 * 6] = {};
  const uint16_t indices[] = {0, 1, 4};
  // MinIndex 0 and NumVertices 4 allow indices 0 to 3, so index 4 is refused; null index data or
  // null vertex data is refused too.
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, indices, D3DFMT_INDEX16,
                                           vertices, 24),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_POINTLIST, 0, 4, 1, nullptr, D3DFMT_INDEX16,
                                           vertices, 24),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, nullptr, 24), D3DERR_INVALIDCALL);
  // Refused draws record nothing.
  EXPECT_TRUE(m_d3d.device()->draws().empty());
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, 24), D3D_OK);
  ASSERT_EQ(m_d3d.device()->draws().size(), 1u);
  // One line is two vertices of 24 bytes each, 48 bytes in all.
  EXPECT_EQ(m_d3d.device()->draws()[0].vertices.size(), 48u);

  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked;
  // The right edge of 5 passes the surface width of 4.
  RECT outside{0, 0, 5, 2};
  EXPECT_EQ(surface->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL);
  RECT inside{1, 1, 4, 2};
  ASSERT_EQ(surface->LockRect(&locked, &inside, D3DLOCK_READONLY), D3D_OK);
  // Four A8R8G8B8 pixels of 4 bytes each make a 16-byte row.
  EXPECT_EQ(locked.Pitch, 16);
  // Zero-filled.
  EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits), 0u);
  // The surface is still locked from the call above, so another lock is refused until UnlockRect.
  EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(surface->UnlockRect(), D3D_OK);
  surface->Release();
  device->Release();
  d3d->Release();
  EXPECT_EQ(m_d3d.liveObjects(), 0);
}

TEST_F(RecordingD3D9Test, ResetBringsBackTheDefaultStatesAndTheNewSize) {
  IDirect3D9* d3d = create();
  IDirect3DDevice9* device = createDevice(d3d, D3DCREATE_HARDWARE_VERTEXPROCESSING);
  device->SetRenderState(D3DRS_LIGHTING, 1);
  // Starts from the parameters the device kept, so only the size changes.
  D3DPRESENT_PARAMETERS parameters = m_d3d.device()->presentParameters();
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  ASSERT_EQ(device->Reset(&parameters), D3D_OK);
  // Reset drops the states set before it and resizes both the back buffer and the viewport to 640
  // by 480.
  EXPECT_FALSE(m_d3d.device()->hasRenderState(D3DRS_LIGHTING));
  EXPECT_EQ(m_d3d.device()->backBuffer()->desc().Width, 640u);
  EXPECT_EQ(m_d3d.device()->viewport().Height, 480u);
  device->Release();
  d3d->Release();
}

TEST_F(RecordingD3D9Test, WithoutD3DXNoLibraryIsKnownWithItShadersAssemble) {
  EXPECT_EQ(platform::loadModule("d3dx9_30.dll"), nullptr);
  // The flag is set and reinstall is called before the lookup; after that, the module exposes
  // D3DXAssembleShader.
  m_d3d.script().withD3DX = true;
  m_d3d.reinstall();
  auto assemble = reinterpret_cast<D3DXAssembleShaderFunction>(
      platform::moduleSymbol(platform::loadModule("d3dx9_30.dll"), "D3DXAssembleShader"));
  ASSERT_NE(assemble, nullptr);
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* errors = nullptr;
  // 6 is the length of "vs.1.1". Without scripted errors, the code buffer comes back and errors
  // stays null.
  ASSERT_EQ(assemble("vs.1.1", 6, nullptr, nullptr, 0, &code, &errors), D3D_OK);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(errors, nullptr);
  code->Release();
  m_d3d.script().shaderErrors = "line 1: bad";
  // Scripted error text makes assembly fail and returns that text in the errors buffer.
  EXPECT_LT(assemble("vs.1.1", 6, nullptr, nullptr, 0, &code, &errors), 0);
  ASSERT_NE(errors, nullptr);
  EXPECT_STREQ(static_cast<const char*>(errors->GetBufferPointer()), "line 1: bad");
  errors->Release();
  // Once both buffers are released, no object is left live.
  EXPECT_EQ(m_d3d.liveObjects(), 0);
}

}  // namespace
}  // namespace yvo
